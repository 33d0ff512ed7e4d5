/*
 * Works out where letter ink and scene nodes lie, so that tests can check that one box fits in
 * another. LetterInkBox gives the ink as fractions of a picture, CanvasBounds takes such fractions
 * and maps them through a node onto the canvas, and Inside compares two of the resulting boxes.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace TestSupport {

// The box every letter picture's ink fits in, read from the pictures' path coordinates, as
// fractions of the picture from its lower-left corner (the pictures draw in a 100-unit square, y down).
inline Engine::Rect LetterInkBox() {
    // Starts inside out, so that the first point sets both corners.
    Engine::Vec2 lo{1.0f, 1.0f}, hi{0.0f, 0.0f};
    const std::filesystem::path folder = VK_SOURCE_DIR "/assets/Sprites/LetterBox/Letters";
    // The leading space keeps id="..." from matching as path data.
    const std::regex path(R"re( d="([^"]*)")re"), number(R"(-?\d+(\.\d+)?)");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream svg;
        svg << in.rdbuf();
        const std::string text = svg.str();
        for (std::sregex_iterator p(text.begin(), text.end(), path), end; p != end; ++p) {
            const std::string d = (*p)[1];
            // Numbers are taken in turn as x and y, so the paths must consist of absolute
            // coordinate pairs. Curve control points count too, which can make the box larger than
            // the ink.
            bool isX = true;
            float x = 0.0f;
            for (std::sregex_iterator n(d.begin(), d.end(), number); n != end; ++n, isX = !isX) {
                const float v = std::stof(n->str()) / 100.0f;
                if (isX) {
                    x = v;
                    continue;
                }
                // Flips y to point up: a y of 20 in the picture becomes 1 - 0.2 = 0.8.
                lo = {std::min(lo.x, x), std::min(lo.y, 1.0f - v)};
                hi = {std::max(hi.x, x), std::max(hi.y, 1.0f - v)};
            }
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The canvas box of a node's rectangle (scale and rotation included).
inline Engine::Rect CanvasBounds(const Engine::Node* node, Engine::Rect fraction = {0, 0, 1, 1}) {
    const Engine::Rect local = node->LocalRect();
    const Engine::Rect part{local.x + fraction.x * local.w, local.y + fraction.y * local.h, fraction.w * local.w,
                            fraction.h * local.h};
    const Engine::Affine m = node->CanvasMatrix();
    Engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    // All four corners are needed, because under rotation any of them can be the outermost.
    for (Engine::Vec2 c :
         {part.Min(), part.Max(), Engine::Vec2{part.x, part.y + part.h}, Engine::Vec2{part.x + part.w, part.y}}) {
        const Engine::Vec2 p = m.Apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// With the default slack, an inner edge may stick out by up to half a unit.
inline bool Inside(const Engine::Rect& inner, const Engine::Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

}  // namespace TestSupport

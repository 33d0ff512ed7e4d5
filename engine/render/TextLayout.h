#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontMetrics.h"

namespace Engine {

enum class HorizontalAlignment : uint8_t { Left, Center, Right };
enum class VerticalAlignment : uint8_t { Top, Middle, Bottom };

struct TextAlignment {
    HorizontalAlignment horizontal = HorizontalAlignment::Center;
    VerticalAlignment vertical = VerticalAlignment::Middle;
    constexpr bool operator==(const TextAlignment&) const = default;
};

// A stretch of text in one font and colour, as it comes out of the rich-text markup.
struct TextSpan {
    std::string text;
    bool bold = false;
    bool hasColor = false;  // false: the label's own colour
    Color color;
    bool operator==(const TextSpan&) const = default;
};

// One positioned run of a line: the renderer draws its text with its left edge at x and its
// baseline at the line's baseline.
struct TextRun {
    std::string text;
    FontStyle font = FontStyle::Regular;
    bool hasColor = false;  // false: the label's own colour
    Color color;            // from a colour tag; its alpha multiplies the label's alpha
    float x = 0.0f;         // left edge, node local units
    float width = 0.0f;
};

struct TextLine {
    std::vector<TextRun> runs;
    float x = 0.0f;         // left edge of the first run
    float width = 0.0f;     // sum of the runs, trailing spaces dropped at wraps
    float baseline = 0.0f;  // local y (y up)
};

// Laid-out text in the node's local units.
struct TextLayout {
    std::vector<TextLine> lines;
    float fontSize = 0.0f;    // the size actually used (best fit may have shrunk it)
    float ascent = 0.0f;      // of the label's font at fontSize
    float lineHeight = 0.0f;  // single-spaced line box
    Rect bounds;              // around all lines
    bool fits = true;         // every line inside the rectangle, no word split between letters
};

struct TextLayoutSettings {
    FontStyle font = FontStyle::Regular;
    float fontSize = 40.0f;
    TextAlignment alignment;
    bool wrap = false;     // break lines at the rectangle's width; otherwise they overflow
    bool richText = true;  // read <b> and <color> tags; otherwise every character is shown
    float lineSpacing = 1.0f;
    bool bestFit = false;  // shrink (never grow) until the text fits the rectangle
    float minFontSize = 10.0f;
};

// Splits markup into spans. Known tags: <b>...</b> and <color=#rrggbb>, <color=#rrggbbaa> or
// <color=name>...</color>, nested. Anything else that looks like a tag, and a closing tag with
// nothing open, stays in the text as written.
std::vector<TextSpan> ParseRichText(std::string_view utf8);

// Lays text out inside rect (node local units).
TextLayout LayoutText(std::string_view utf8, const Rect& rect, const TextLayoutSettings& settings,
                      const FontMetrics& metrics = FontMetrics::Instance());

}  // namespace Engine

/*
 * Turns SVG files into ARGB8888 surfaces ready for upload, on worker threads or on the calling
 * thread. A job goes through RasteriseSvgFile, which first rewrites the root tag in memory if a
 * height was asked for, then lets SDL_image rasterise it and hands the surface to PreparePicture.
 * That step settles the pixel format, finds out whether the picture is opaque and may keep a
 * premultiplied copy. A failure along the way comes out as a PreparedPicture with a null surface.
 */
#include "engine/sdl/SdlRasterWorkers.h"

#include <SDL2/SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/render/PixelBlend.h"

namespace Engine {

PreparedPicture::PreparedPicture(PreparedPicture&& o) noexcept
    : surface(o.surface), premultiplied(std::move(o.premultiplied)), opaque(o.opaque) {
    // Both objects would otherwise free the same surface in their destructors.
    o.surface = nullptr;
}

PreparedPicture& PreparedPicture::operator=(PreparedPicture&& o) noexcept {
    if (this != &o) {
        if (surface) SDL_FreeSurface(surface);
        surface = o.surface;
        o.surface = nullptr;
        premultiplied = std::move(o.premultiplied);
        opaque = o.opaque;
    }
    return *this;
}

PreparedPicture::~PreparedPicture() {
    if (surface) SDL_FreeSurface(surface);
}

// Owns the surface from the call on, so the caller must not free it, even when the result is
// empty.
PreparedPicture PreparePicture(SDL_Surface* surface, bool keepPremultiplied) {
    PreparedPicture out;
    if (!surface) return out;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Runs before the null check so that the source is also freed when the conversion failed.
    if (argb != surface) SDL_FreeSurface(surface);
    if (!argb || SDL_LockSurface(argb) != 0) {
        if (argb) SDL_FreeSurface(argb);
        return out;
    }
    // Rows are packed without gaps here, while a surface's pitch may exceed w * 4 bytes, hence the
    // copy row by row.
    auto pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(pixels->data() + static_cast<size_t>(y) * argb->w,
                    static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    // Premultiplying also finds out whether any pixel lets the background through.
    out.opaque = PixelBlend::Premultiply(pixels->data(), argb->w, argb->h, argb->w);
    if (keepPremultiplied) out.premultiplied = std::move(pixels);
    out.surface = argb;
    return out;
}

namespace {

// The value of attribute name in one tag, and where it sits (from the space before it to
// past its closing quote); npos when absent.
std::string Attribute(const std::string& tag, const std::string& name, size_t* from, size_t* to) {
    // A match counts only after whitespace and before '=', so looking for "width" passes over
    // "stroke-width".
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t eq = at + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (eq >= tag.size() || tag[eq] != '=') continue;
        size_t open = eq + 1;
        while (open < tag.size() && std::isspace(static_cast<unsigned char>(tag[open]))) ++open;
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) continue;
        const size_t close = tag.find(tag[open], open + 1);
        // With an unclosed quote from and to stay untouched; StretchedSvg starts them at 0, so its
        // erase then removes nothing.
        if (close == std::string::npos) return {};
        if (from) *from = at - 1;
        if (to) *to = close + 1;
        return tag.substr(open + 1, close - open - 1);
    }
    if (from) *from = std::string::npos;
    return {};
}

}  // namespace

std::string StretchedSvg(const std::string& svg, int width, int height) {
    const size_t start = svg.find("<svg");
    if (start == std::string::npos || width <= 0 || height <= 0) return {};
    const size_t end = svg.find('>', start);
    if (end == std::string::npos) return {};
    std::string tag = svg.substr(start, end - start);
    std::string viewBox = Attribute(tag, "viewBox", nullptr, nullptr);
    if (viewBox.empty()) {
        // Without a view box the root's own size is the drawing's extent.
        const double w = std::atof(Attribute(tag, "width", nullptr, nullptr).c_str());
        const double h = std::atof(Attribute(tag, "height", nullptr, nullptr).c_str());
        if (w <= 0 || h <= 0) return {};
        std::ostringstream box;
        box << "0 0 " << w << ' ' << h;
        viewBox = box.str();
    }
    // The old values must go first, as XML forbids the same attribute twice in a tag.
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
        size_t from = 0, to = 0;
        Attribute(tag, name, &from, &to);
        if (from != std::string::npos) tag.erase(from, to - from);
    }
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"" + viewBox +
           "\" preserveAspectRatio=\"none\"";
    // The tag was cut just before its '>', which svg.substr(end) brings back.
    return svg.substr(0, start) + tag + svg.substr(end);
}

PreparedPicture RasteriseSvgFile(const std::filesystem::path& file, int width, int height, bool keepPremultiplied) {
    SDL_Surface* s = nullptr;
    if (height > 0) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string stretched = StretchedSvg(text.str(), width, height);
        // SDL_RWFromConstMem does not copy, so stretched has to outlive rw.
        if (!stretched.empty())
            if (SDL_RWops* rw = SDL_RWFromConstMem(stretched.data(), static_cast<int>(stretched.size()))) {
                // Height 0 follows the root's proportions, which are now width to height: a root
                // rewritten to 100 x 40 comes out 40 high.
                s = IMG_LoadSizedSVG_RW(rw, width, 0);
                SDL_RWclose(rw);
            }
    }
    // Reached for height 0 and also when stretching failed; the picture then keeps its own
    // proportions, whatever height was asked for.
    if (!s) {
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        s = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
    }
    return PreparePicture(s, keepPremultiplied);
}

SdlRasterWorkers::SdlRasterWorkers(int count)
    : jobs(
          count, [](Job& job) { return RasteriseSvgFile(job.file, job.width, job.height, job.keep); },
          // SDL keeps a per-thread error text that only its own threads free when they end; the
          // rasteriser may have set one on this thread.
          [] { SDL_TLSCleanup(); }) {}

}  // namespace Engine

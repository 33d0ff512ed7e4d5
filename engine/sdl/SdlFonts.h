#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontMetrics.h"

namespace Engine {

class SdlTextWorker;

// The game's typeface files and the open SDL_ttf fonts made from them. Each weight has a main
// face and a chain of fallback faces for characters the main one lacks (Noto Sans for letters,
// then symbol faces); a run of text is split into pieces by which face draws them, measured
// piece by piece and drawn onto one surface.
class SdlFontLibrary {
public:
    // Size the metrics are measured at; layout scales from it, so it is big enough that
    // whole-pixel rounding does not show.
    static constexpr int kMeasureSize = 128;

    SdlFontLibrary();
    ~SdlFontLibrary();
    SdlFontLibrary(const SdlFontLibrary&) = delete;
    SdlFontLibrary& operator=(const SdlFontLibrary&) = delete;

    // False when no usable font file was found at all.
    bool HasFonts();

    struct Piece {
        std::string_view text;
        int face = 0;  // 0: the main face; then the fallbacks in order
    };
    void Split(std::string_view utf8, FontStyle style, std::vector<Piece>& out);

    // Advance width in pixels at pixelSize.
    float MeasurePixels(std::string_view utf8, FontStyle style, int pixelSize);
    int AscentPixels(FontStyle style, int pixelSize);
    int LineSkipPixels(FontStyle style, int pixelSize);

    // White text with alpha, ARGB8888; baseline gets the baseline's distance from the top.
    // Null for text with nothing to draw. The caller frees the surface.
    SDL_Surface* RenderRun(std::string_view utf8, FontStyle style, int pixelSize, int* baseline);

    // Stops the background worker and closes every font; required before TTF_Quit.
    void CloseAll();

    // Takes the face files another library resolved (for a library used on another thread).
    void UseFacesOf(SdlFontLibrary& other);
    // The worker that sets text runs in the background with faces of its own, made on first use.
    SdlTextWorker& Background();
    // Gives the background worker until the deadline to finish; true when nothing is left.
    bool WaitForBackground(std::chrono::steady_clock::time_point deadline);

    // Font files for a weight, main face first; empty when none was found.
    const std::vector<std::filesystem::path>& Faces(FontStyle style);

private:
    void Resolve();
    TTF_Font* Font(FontStyle style, int face, int pixelSize);

    struct OpenFont {
        std::string file;
        int size = 0;
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    bool resolved = false;
    std::array<std::vector<std::filesystem::path>, 4> faces;
    std::vector<OpenFont> open;
    uint64_t useCounter = 0;
    std::vector<Piece> scratch;
    std::unique_ptr<SdlTextWorker> background;
};

}  // namespace Engine

#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// The four weights of the game's rounded typeface.
enum class FontStyle : uint8_t { Light, Regular, Medium, Bold };

// "Light", "Regular", "Medium", "Bold" (case-insensitive); anything else reads as Regular.
FontStyle FontStyleFromName(std::string_view name);
const char* FontStyleName(FontStyle style);

// How wide and tall text is, in the same units as the size asked for. Layout measures through
// this so it can run (and be tested) without a font library; the SDL backend installs one
// backed by the real font files when it opens.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // Advance width of a run of UTF-8 text set in one style.
    virtual float Measure(std::string_view utf8, FontStyle style, float size) const = 0;
    // Baseline-to-baseline distance of single-spaced lines.
    virtual float LineHeight(FontStyle style, float size) const = 0;
    // Distance from the top of a line box down to its baseline.
    virtual float Ascent(FontStyle style, float size) const = 0;

    // The installed metrics, or the built-in approximation when none is installed.
    static const FontMetrics& Instance();
    // Not owned: the installer keeps it alive and installs nullptr before it goes away.
    static void SetInstance(const FontMetrics* metrics);
    // Grows every time the instance changes, so cached layouts know to redo themselves.
    static uint32_t Generation();
};

// Deterministic stand-in metrics: every code point is half an em wide (a space a third, bold a
// little wider), lines are 1.25 em apart and the ascent is 0.95 em. Headless logic and tests
// get stable numbers without any font file.
class FallbackFontMetrics final : public FontMetrics {
public:
    static constexpr float kGlyphAdvance = 0.5f;
    static constexpr float kBoldGlyphAdvance = 0.55f;
    static constexpr float kSpaceAdvance = 1.0f / 3.0f;
    static constexpr float kLineHeight = 1.25f;
    static constexpr float kAscent = 0.95f;

    float Measure(std::string_view utf8, FontStyle style, float size) const override;
    float LineHeight(FontStyle style, float size) const override;
    float Ascent(FontStyle style, float size) const override;
};

}  // namespace Engine

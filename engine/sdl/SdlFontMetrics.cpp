/*
 * Answers layout's text measurements by asking the shared font library at its one measuring size
 * and scaling the pixel result to the size wanted.
 */
#include "engine/sdl/SdlFontMetrics.h"

#include "engine/sdl/SdlFonts.h"

namespace Engine {

namespace {
constexpr float kMeasure = static_cast<float>(SdlFontLibrary::kMeasureSize);
}

SdlFontMetrics::SdlFontMetrics(std::shared_ptr<SdlFontLibrary> fontsIn) : fonts(std::move(fontsIn)) {}
SdlFontMetrics::~SdlFontMetrics() = default;

float SdlFontMetrics::Measure(std::string_view utf8, FontStyle style, float size) const {
    if (!fonts || !fonts->HasFonts()) return fallback.Measure(utf8, style, size);
    // A run 320 pixels wide at 128 gives 320 * 16 / 128 = 40 at size 16.
    return fonts->MeasurePixels(utf8, style, SdlFontLibrary::kMeasureSize) * size / kMeasure;
}

// Line height and ascent come from the style's main face alone; fallback faces do not change them.
float SdlFontMetrics::LineHeight(FontStyle style, float size) const {
    if (!fonts || !fonts->HasFonts()) return fallback.LineHeight(style, size);
    return static_cast<float>(fonts->LineSkipPixels(style, SdlFontLibrary::kMeasureSize)) * size / kMeasure;
}

float SdlFontMetrics::Ascent(FontStyle style, float size) const {
    if (!fonts || !fonts->HasFonts()) return fallback.Ascent(style, size);
    return static_cast<float>(fonts->AscentPixels(style, SdlFontLibrary::kMeasureSize)) * size / kMeasure;
}

}  // namespace Engine

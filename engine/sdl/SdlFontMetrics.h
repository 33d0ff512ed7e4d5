#pragma once

#include <memory>
#include <string_view>

#include "engine/render/FontMetrics.h"

namespace Engine {

class SdlFontLibrary;

// Metrics from the real font files: measured at one large size and scaled, so layout in
// reference units matches what the renderer draws at any window size. Falls back to the
// built-in approximation when no font file could be found.
class SdlFontMetrics final : public FontMetrics {
public:
    explicit SdlFontMetrics(std::shared_ptr<SdlFontLibrary> fonts);
    ~SdlFontMetrics() override;

    float Measure(std::string_view utf8, FontStyle style, float size) const override;
    float LineHeight(FontStyle style, float size) const override;
    float Ascent(FontStyle style, float size) const override;

private:
    std::shared_ptr<SdlFontLibrary> fonts;
    FallbackFontMetrics fallback;
};

}  // namespace Engine

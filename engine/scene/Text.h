#pragma once

#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/scene/Graphic.h"

namespace Engine {

// A text label laid out inside its node's rectangle. The font is the game's rounded typeface in
// one of four weights; characters it lacks come from the fallback face. Markup: <b>...</b> and
// <color=#rrggbb>...</color>, nested; "\n" breaks a line.
class Text : public Graphic {
public:
    std::string text;  // UTF-8
    FontStyle font = FontStyle::Regular;
    float fontSize = 40.0f;   // reference units (em size)
    TextAlignment alignment;  // centred both ways unless set
    bool wrap = false;        // wrap at the rectangle's width; otherwise overflow sideways
    bool richText = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;  // shrink down to minFontSize until the text fits
    float minFontSize = 10.0f;

    Text() = default;
    explicit Text(std::string content, float size = 40.0f, FontStyle style = FontStyle::Regular)
        : text(std::move(content)), font(style), fontSize(size) {}

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    void SetFont(std::string_view name) { font = FontStyleFromName(name); }

    // The current layout in the node's rectangle, redone only when something it depends on changed.
    const TextLayout& Layout();
    // Size the text takes on one line per "\n", unwrapped, at fontSize.
    Vec2 PreferredSize() const;

    void Draw(const DrawContext& context) override;

    // Every label's size is multiplied by this (the player's text-size setting); labels that
    // shrink to fit still fit their rectangles.
    static void SetSizeScale(float scale);
    static float SizeScale();

private:
    struct LayoutKey {
        std::string text;
        TextLayoutSettings settings;
        Rect rect;
        uint32_t metricsGeneration = 0;
        bool operator==(const LayoutKey& o) const;
    };
    TextLayoutSettings Settings() const;

    LayoutKey cachedKey;
    std::shared_ptr<const TextLayout> cachedLayout;
};

}  // namespace Engine

#include "engine/scene/Text.h"

#include "engine/scene/Node.h"

namespace Engine {

bool Text::LayoutKey::operator==(const LayoutKey& o) const {
    const TextLayoutSettings& a = settings;
    const TextLayoutSettings& b = o.settings;
    return metricsGeneration == o.metricsGeneration && rect == o.rect && text == o.text && a.font == b.font &&
           a.fontSize == b.fontSize && a.alignment == b.alignment && a.wrap == b.wrap && a.richText == b.richText &&
           a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit && a.minFontSize == b.minFontSize;
}

namespace {
float sizeScale = 1.0f;
}  // namespace

void Text::SetSizeScale(float scale) {
    sizeScale = scale > 0.1f ? scale : 1.0f;
}
float Text::SizeScale() {
    return sizeScale;
}

TextLayoutSettings Text::Settings() const {
    TextLayoutSettings s;
    s.font = font;
    s.fontSize = fontSize * sizeScale;
    s.alignment = alignment;
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minFontSize = minFontSize * sizeScale;
    return s;
}

const TextLayout& Text::Layout() {
    LayoutKey key{text, Settings(), GetNode() ? GetNode()->LocalRect() : Rect{}, FontMetrics::Generation()};
    if (!cachedLayout || !(key == cachedKey)) {
        // A new object each time: the previous frame's draw list may still hold the old one.
        cachedLayout = std::make_shared<const TextLayout>(LayoutText(key.text, key.rect, key.settings));
        cachedKey = std::move(key);
    }
    return *cachedLayout;
}

Vec2 Text::PreferredSize() const {
    TextLayoutSettings s = Settings();
    s.wrap = false;
    s.bestFit = false;
    TextLayout layout = LayoutText(text, Rect{}, s);
    return layout.lines.empty() ? Vec2{} : layout.bounds.Size();
}

void Text::Draw(const DrawContext& context) {
    if (!GetNode() || text.empty()) return;
    Layout();
    DrawCommand command;
    command.kind = DrawKind::Text;
    command.localRect = GetNode()->LocalRect();
    command.color = color;
    command.text = cachedLayout;
    context.Emit(std::move(command));
}

}  // namespace Engine

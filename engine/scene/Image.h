#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/scene/Graphic.h"

namespace Engine {

enum class ImageType : uint8_t { Simple, Filled };

// A picture, or a plain (rounded) rectangle when it has no sprite, tinted by its colour and
// filling its node's rectangle. A filled image shows only part of itself: a bar that grows
// from one side, or a pie that sweeps around the centre.
class Image : public Graphic {
public:
    std::string sprite;         // resource path ("Sprites/Coin"); empty draws a plain rectangle
    float cornerRadius = 0.0f;  // local units; plain rectangles only
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // [0, 1]
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    Image() = default;
    explicit Image(std::string spritePath, Color tint = Color::White()) : sprite(std::move(spritePath)) {
        color = tint;
    }

    const std::string& GetSprite() const { return sprite; }
    void SetSprite(std::string path) { sprite = std::move(path); }
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

    // Sizes the node to the sprite's own size (one picture pixel per reference unit). False when
    // there is no sprite or its file cannot be found or read.
    bool SetNativeSize();

    void Draw(const DrawContext& context) override;

    // Width and height a PNG or SVG file declares, without decoding it.
    static std::optional<Vec2> ReadPictureSize(const std::filesystem::path& file);
};

}  // namespace Engine

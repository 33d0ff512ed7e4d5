#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

// Width and height a PNG or SVG file declares, read from the head of the file without decoding
// it. The renderer asks for every new sprite while a frame is being drawn, so this reads only
// as far as the SVG's root element and parses it by hand.
std::optional<Vec2> ReadPictureSize(const std::filesystem::path& file);

// The size an SVG root element declares: width and height in px or pt, or where one or both are
// missing (or in units without a fixed size, such as percentages) the view box's shape.
std::optional<Vec2> SvgRootSize(std::string_view svgText);

}  // namespace Engine

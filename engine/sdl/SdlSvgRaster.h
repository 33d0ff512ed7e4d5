#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Draws an SVG picture at size x size pixels and writes it as a PNG: the desktop icons of the
// installed game are made this way from the same SVG the window uses.
bool RenderSvgToPng(const std::filesystem::path& svg, int size, const std::filesystem::path& png,
                    std::string* error = nullptr);

}  // namespace Engine

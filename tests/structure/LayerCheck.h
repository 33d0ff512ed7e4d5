#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Structure {

// One include that points at a layer its file may not use.
struct LayerViolation {
    std::string file;  // relative to the checked root
    int line = 0;
    std::string include;
    std::string Describe() const;
};

// The layer a source path belongs to ("engine/sdl", "engine", "core", "game", "device", "ui", "app"),
// or empty for folders the layering does not cover (tests, tools, bench, fuzz).
std::string LayerOf(const std::string& relativePath);

// Whether a file of layer `from` may include a header of layer `to`.
bool MayInclude(const std::string& from, const std::string& to);

// Every quoted include under root that points up or across the layers, and every SDL header
// included outside engine/sdl and app, in file order.
std::vector<LayerViolation> FindLayerViolations(const std::filesystem::path& root);

}  // namespace Structure

#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/WindowFit.h"

namespace App {

// The window's place, size and full-screen state, kept between runs in "window.json" in the data
// folder. A missing or unreadable file means "first run": the window fits the screen.
struct WindowMemory {
    Engine::WindowRect placement;
    bool fullscreen = false;

    static std::optional<WindowMemory> Load(const std::filesystem::path& dataFolder);
    // Failures only cost the memory of the window; they are logged.
    static void Save(const std::filesystem::path& dataFolder, const WindowMemory& memory);
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);
};

}  // namespace App

#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/WindowFit.h"

namespace Engine {
class Input;
class SdlPlatform;
struct PlatformOptions;
}  // namespace Engine

namespace App {

// The desktop window around the game: the first window fits the screen, later runs open where
// the player left it, F11 and Alt+Enter switch full screen.
struct DesktopWindow {
    // Fills in the window's size, place and full screen from the command line and the memory.
    static void Prepare(const CommandLine& options, const std::filesystem::path& dataFolder,
                        Engine::PlatformOptions& platform);
    // Once a frame, after the game has read its keys.
    static void HandleKeys(const Engine::Input& input, Engine::SdlPlatform& platform);
    // At the end of a windowed run.
    static void Remember(const CommandLine& options, const std::filesystem::path& dataFolder,
                         const Engine::SdlPlatform& platform);
    // "WxH" from VOKARIN_DISPLAY_SIZE: a screen of that usable size at 0,0 (tests, trying the fit).
    static std::optional<Engine::WindowRect> FakeDisplay(const char* value);
};

}  // namespace App

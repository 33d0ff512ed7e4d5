/*
 * Decides how the window opens and records how it was left. Prepare must run before the platform
 * opens; Remember later saves the state that the next run's Prepare loads from the same data
 * folder. Headless runs do neither.
 */
#include "app/DesktopWindow.h"

#include <cstdlib>

#include "app/WindowMemory.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlPlatform.h"

namespace App {

std::optional<Engine::WindowRect> DesktopWindow::FakeDisplay(const char* value) {
    if (!value) return std::nullopt;
    int w = 0, h = 0;
    char x = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "1280x720" converts three fields, "1280x720p" converts
    // four and is refused.
    if (std::sscanf(value, "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 64 || h < 64) return std::nullopt;
    return Engine::WindowRect{0, 0, w, h};
}

void DesktopWindow::Prepare(const CommandLine& options, const std::filesystem::path& dataFolder,
                            Engine::PlatformOptions& platform) {
    if (options.headless) return;
    platform.usableArea = FakeDisplay(std::getenv("VOKARIN_DISPLAY_SIZE"));
    // A size asked for on the command line is taken as it is.
    if (options.windowGiven) return;
    platform.fitToScreen = true;
    if (auto remembered = WindowMemory::Load(dataFolder)) {
        platform.placement = remembered->placement;
        // Either source can turn full screen on, so a run without --fullscreen still opens that
        // way if it was left so.
        platform.fullscreen = platform.fullscreen || remembered->fullscreen;
    }
}

void DesktopWindow::HandleKeys(const Engine::Input& input, Engine::SdlPlatform& platform) {
    if (input.KeyPressed(Engine::Key::F11) || input.KeyPressedWith(Engine::Key::Enter, Engine::kModAlt))
        platform.SetFullscreen(!platform.IsFullscreen());
}

void DesktopWindow::Remember(const CommandLine& options, const std::filesystem::path& dataFolder,
                             const Engine::SdlPlatform& platform) {
    if (options.headless || !platform.IsOpen()) return;
    WindowMemory memory;
    memory.placement = platform.WindowedPlacement();
    memory.fullscreen = platform.IsFullscreen();
    WindowMemory::Save(dataFolder, memory);
}

}  // namespace App

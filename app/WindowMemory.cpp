#include "app/WindowMemory.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Json.h"

namespace App {

namespace {
struct WindowRecord {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};
VK_JSON_FIELDS(WindowRecord, x, y, width, height, fullscreen)
}  // namespace

std::filesystem::path WindowMemory::FileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "window.json";
}

std::optional<WindowMemory> WindowMemory::Load(const std::filesystem::path& dataFolder) {
    auto text = Engine::AtomicFile::ReadAll(FileIn(dataFolder));
    if (!text) return std::nullopt;
    auto record = Engine::ParseRecord<WindowRecord>(*text);
    if (!record || record->width < 64 || record->height < 64) return std::nullopt;
    return WindowMemory{{record->x, record->y, record->width, record->height}, record->fullscreen};
}

void WindowMemory::Save(const std::filesystem::path& dataFolder, const WindowMemory& memory) {
    WindowRecord record{memory.placement.x, memory.placement.y, memory.placement.width, memory.placement.height,
                        memory.fullscreen};
    std::string error;
    if (!Engine::AtomicFile::Write(FileIn(dataFolder), Engine::WriteJson(record).dump(2) + "\n", &error))
        Engine::Log::Warn("cannot remember the window: " + error);
}

}  // namespace App

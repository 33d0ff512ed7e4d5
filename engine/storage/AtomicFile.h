#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Whole-file writes that survive a crash or power cut: the file holds either its old or its new
// content, never a mix. Every file the game writes outside the preferences store goes through here.
class AtomicFile {
public:
    // Writes bytes to a temporary file in the same folder, flushes it to the disk, renames it over
    // path and flushes the folder. On failure the old file is untouched, the temporary is removed
    // and *error says what went wrong.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

    // The whole file, or nullopt with *error when it cannot be read (missing, a folder, no access).
    static std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);

    // fsync of a folder, so a rename or a new file in it is on the disk too.
    static bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);
};

}  // namespace Engine

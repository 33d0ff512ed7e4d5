#pragma once

#include <filesystem>
#include <functional>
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

    // As ReadAll, but a symbolic link at path is refused instead of followed: for the files of the
    // player's data folder, where a planted link must not make the game read or write elsewhere.
    static std::optional<std::string> ReadOwnFile(const std::filesystem::path& path, std::string* error = nullptr);

    // Appends bytes to path (created 0600 if missing) for logs that only grow; a link at path is
    // refused. Not atomic: a crash can cut the last append short.
    static bool AppendOwnFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

    // fsync of a folder, so a rename or a new file in it is on the disk too.
    static bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);

    // Removes the temporaries Write leaves behind when the process dies mid-write (a name ending in
    // ".tmp-<pid>-<n>" made by another process than this one) from folder; returns how many went.
    // Call it only while holding the folder's lock, so no live writer owns them.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    // The steps of one Write, in the order it takes them, for tests that check a file is on the disk
    // before its new name is: "create", "write", "sync", "close", "rename", "sync-folder".
    using StepObserver = std::function<void(std::string_view step, const std::filesystem::path& path)>;
    // Installs an observer (empty to remove it); returns the previous one.
    static StepObserver SetStepObserver(StepObserver observer);
};

}  // namespace Engine

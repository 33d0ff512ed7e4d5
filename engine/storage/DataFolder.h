#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The folder where the game keeps the player's data (preferences store, legacy save files).
class DataFolder {
public:
    // $XDG_DATA_HOME/vokarin when XDG_DATA_HOME is an absolute path, else ~/.local/share/vokarin.
    static std::filesystem::path DefaultPath();

    // The folder given on the command line (--data-dir) if any, else DefaultPath().
    static std::filesystem::path Resolve(std::string_view overrideFolder);

    // Makes sure the folder exists, creating it and any missing parents with permissions 0700 (the
    // saves are nobody else's business). An existing folder is left as it is, but refused (false,
    // *error) by CheckOwnership.
    static bool Ensure(const std::filesystem::path& folder, std::string* error = nullptr);

    // False, with a message for the player, when folder belongs to another user or every user may
    // write into it.
    static bool CheckOwnership(const std::filesystem::path& folder, std::string* error = nullptr);
};

}  // namespace Engine

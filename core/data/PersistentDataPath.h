#pragma once

#include <filesystem>

namespace Core::Data {

// The folder of the player's data outside the preferences store (the legacy save files, the
// analytics log). Set by the app from --data-dir; unset, it is the folder of the installed on-disk
// preferences store, or the user's default data folder when none is installed.
class PersistentDataPath {
public:
    static std::filesystem::path Get();
    // An empty path goes back to the automatic choice.
    static void Set(std::filesystem::path folder);
};

}  // namespace Core::Data

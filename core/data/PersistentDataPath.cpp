/*
 * Picks the folder for player data: the path given to Set, else the folder of an on-disk
 * preferences store, else the default. The chosen path is shared by the whole process behind a
 * mutex.
 */
#include "core/data/PersistentDataPath.h"

#include <mutex>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"

namespace Core::Data {

namespace {

struct PathState {
    std::mutex mutex;
    std::filesystem::path folder;
};

PathState& State() {
    static PathState state;
    return state;
}

}  // namespace

std::filesystem::path PersistentDataPath::Get() {
    {
        std::lock_guard lock(State().mutex);
        if (!State().folder.empty()) return State().folder;
    }
    // Looked up on each call and outside the lock, so a store installed later is still found.
    if (Engine::Preferences::IsInstalled()) {
        if (const auto* store = dynamic_cast<const Engine::SqlitePreferences*>(&Engine::Preferences::Instance()))
            return store->Folder();
    }
    return Engine::DataFolder::DefaultPath();
}

void PersistentDataPath::Set(std::filesystem::path folder) {
    std::lock_guard lock(State().mutex);
    State().folder = std::move(folder);
}

}  // namespace Core::Data

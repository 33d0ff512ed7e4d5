// Runs the game's data manager against a data folder and saves the player record as fast as the
// disk allows, one coin at a time, printing the coin balance after every save has returned. The
// tests kill it mid-burst and check what the folder holds.
//
//   save_burst <data folder> <count>
// Prints "ready <coins>" once the record is loaded, then one balance per finished save, then "done".
// Exit codes: 0 done, 2 bad arguments or a failed save, 3 the folder is locked by another copy.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/data/DataManager.h"
#include "core/data/PersistentDataPath.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "tests/bin/ChildOutput.h"

using ChildOutput::Say;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_burst <data folder> <count>\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    int exitStatus = 0;
    std::shared_ptr<Engine::SqlitePreferences> store = ChildOutput::OpenStore(argv[1], &exitStatus);
    if (!store) return exitStatus;
    Engine::Preferences::Install(store);
    Core::Data::PersistentDataPath::Set(argv[1]);

    Engine::Runtime runtime;
    Engine::Node::Create("GameEventPublisher", runtime.SceneRoot())->AddComponent<Core::Logic::GameEventPublisher>();
    auto* manager = Engine::Node::Create("DataManager", runtime.SceneRoot())->AddComponent<Core::Data::DataManager>();
    Say("ready " + std::to_string(manager->GetCoins()));
    for (int i = 0; i < count; ++i) {
        manager->AddCoins(1);
        if (manager->HasUnsavedChanges()) {
            Say("failed " + store->LastError());
            return 2;
        }
        Say(std::to_string(manager->GetCoins()));
    }
    Say("done");
    return 0;
}

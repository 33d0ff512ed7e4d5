#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "engine/storage/SqlitePreferences.h"

// What the kill-test child programs share: lines written straight to the pipe, and the store
// opened with the same answers when it cannot be.
namespace ChildOutput {

// Straight to the pipe: the reader must see each line as soon as the write behind it returned.
inline void Say(const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The store in folder, or null after saying "locked" (exit status 3) or "failed <why>" (2).
inline std::shared_ptr<Engine::SqlitePreferences> OpenStore(const char* folder, int* exitStatus) {
    std::shared_ptr<Engine::SqlitePreferences> store = Engine::SqlitePreferences::Open(folder);
    if (store->State() == Engine::PrefsStoreState::Locked) {
        Say("locked");
        *exitStatus = 3;
        return nullptr;
    }
    if (store->State() != Engine::PrefsStoreState::Ready) {
        Say("failed " + store->OpenError());
        *exitStatus = 2;
        return nullptr;
    }
    return store;
}

}  // namespace ChildOutput

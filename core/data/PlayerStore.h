#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/data/Player.h"

namespace Core::Data {

// The player record in memory and on disk: read once at start-up (stored record, else the migrated
// legacy file, else a new player), written in full after every change, and written again on a timer
// while a save failed, so progress reaches the disk as soon as the disk allows.
class PlayerStore {
public:
    // The player for this run: the stored record, else the migrated legacy one, else a new player.
    static Player Load();
    // Writes data under "AnalyticUserId"; on failure logs, reports "JsonSaveError" and leaves both
    // the record in memory and the stored value as they were.
    static bool Save(const Player& data, std::string_view source);
    // The default record with the ticket maximum of the user's variant.
    static Player GenerateNewPlayer();
    // The stored record as JSON text, if it decrypts; for diagnostics (nothing is written).
    static std::optional<std::string> ReadStoredRecordJson(std::string* error);

    const Player& Record() const { return player; }
    // Takes the stored record as the live one (at start-up and after an import wrote a new one).
    void Reload();
    // Applies edit to the live record, then saves it under source.
    template <class Edit>
    void Change(std::string_view source, Edit&& edit) {
        edit(player);
        SaveLive(source);
    }
    // Saves the live record; false while it is not on disk.
    bool SaveLive(std::string_view source);
    bool HasUnsavedChanges() const { return unsavedChanges; }
    // Counts dt towards the next retry of a failed save and retries once interval has passed.
    void RetryAfter(float dt, float interval);

private:
    Player player;
    bool unsavedChanges = false;
    float saveRetryTimer = 0.0f;
};

}  // namespace Core::Data

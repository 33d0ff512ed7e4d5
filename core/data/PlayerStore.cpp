/*
 * Moves the player record between memory and the preferences as encrypted JSON. Loading decrypts,
 * parses and repairs the stored text, falling back to the legacy file only when nothing is stored,
 * and to a new player when neither yields a record. Text that cannot be read, or had to be
 * repaired, is first copied under a backup key. If that copy fails, the text waits in a
 * process-wide slot, and Save must copy it before it may overwrite the original. The live record
 * remembers a failed save, and RetryAfter tries again on a timer.
 */
#include "core/data/PlayerStore.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/data/ExperimentVariants.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "core/data/Hasher.h"
#include "core/data/SaveSources.h"
#include "core/data/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

namespace {

using AbTesting::ExperimentVariants;
using Analytics::AnalyticsFields;
using Analytics::AnalyticsSink;
using TARVO::Utils::Hasher;

constexpr std::string_view kUnreadableBackupPrefix = "AnalyticUserId.unreadable-";
// Names the newest backup, so a record that stays unreadable over several starts is kept only once.
constexpr std::string_view kUnreadableBackupLatest = "AnalyticUserId.unreadable-latest";

Engine::IPreferences& Prefs() {
    return Engine::Preferences::Instance();
}

// One "JsonSaveError" / "JsonLoadError" report.
void SendErrorLogForSaveLoadSystem(std::string_view eventName, const std::string& message) {
    // Filled either by Report or by a caught exception. Both end in a log line, so a failed report
    // does not disturb the load or save that sent it.
    std::string error;
    try {
        AnalyticsFields fields{
            {"errorMessage", message},
            {"isTestUser", ExperimentVariants::Current().IsThisTestUser()},
            {"currentAppVersion", GameContext::AppVersion()},
            {"initialInstallAppVersion", Prefs().GetString(PrefKeys::InitialInstallAppVersion, "0.0")},
        };
        if (AnalyticsSink::Instance().Report(eventName, std::move(fields), &error)) return;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Engine::Log::Warn("Save-load error logging failed: " + error);
}

// A stored record that could not be read and has not yet been copied aside. Until it is, no save
// may overwrite it: it may hold everything the player earned.
std::optional<std::string>& PendingUnreadableRecord() {
    // One slot for the whole process, because the static Load fills it and the static Save empties
    // it.
    static std::optional<std::string> pending;
    return pending;
}

// Floors to whole days, then to seconds within the day: 86461000 ms is one day and 61 seconds,
// which gives "19700102T000101Z".
std::string UtcStamp(int64_t unixMilliseconds) {
    const auto time = std::chrono::sys_time<std::chrono::milliseconds>{std::chrono::milliseconds{unixMilliseconds}};
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::seconds>(time - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

bool KeepUnreadableRecordAside(const std::string& stored, std::string* error) {
    Engine::IPreferences& prefs = Prefs();
    const std::string latest = prefs.GetString(kUnreadableBackupLatest);
    // The same text is already kept under the newest backup key, so there is nothing to copy and
    // the caller may go on to overwrite.
    if (!latest.empty() && prefs.GetString(latest) == stored) return true;
    const std::string base = std::string(kUnreadableBackupPrefix) + UtcStamp(GameClock::NowUnixMilliseconds());
    std::string key = base;
    // Two different records kept within the same second must not share a key; the second gets
    // "-2", the next "-3".
    for (int n = 2; prefs.HasKey(key); ++n) key = base + "-" + std::to_string(n);
    if (!prefs.SetString(key, stored)) {
        if (error) *error = prefs.LastError();
        return false;
    }
    // Written after the copy, so it does not name a key that was never stored. Its result is not
    // checked: if it fails, the copy still exists, and the same text may just be copied once more
    // later.
    prefs.SetString(kUnreadableBackupLatest, key);
    Engine::Log::Warn("the unreadable player record was kept under \"" + key + "\"");
    return true;
}

// Has three outcomes: a player; nothing with wasNull set, for the JSON value null; or nothing with
// error filled in. Load treats null as a new player, without a report or a backup.
std::optional<Player> ParsePlayerJson(const std::string& json, bool& wasNull, std::string& error) {
    wasNull = false;
    try {
        const Engine::OrderedJson j = Engine::OrderedJson::parse(json);
        if (j.is_null()) {
            wasNull = true;
            return std::nullopt;
        }
        return Engine::ReadJson<Player>(j);
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

// The record with impossible values read as 0; the stored original is kept aside first, so nothing
// the player had is lost to the repair.
Player KeepPlausible(Player player, const std::string& stored) {
    const std::vector<std::string> changed = player.ClampImplausibleValues();
    if (changed.empty()) return player;
    std::string list;
    for (const std::string& item : changed) list += (list.empty() ? "" : ", ") + item;
    Engine::Log::Warn("the stored player record held impossible values (" + list + "); they are read as 0");
    std::string backupError;
    if (!KeepUnreadableRecordAside(stored, &backupError)) {
        Engine::Log::Error("the original player record could not be kept aside yet: " + backupError);
        // The repaired player is still returned and played with; Save tries the copy again before
        // it replaces the original.
        PendingUnreadableRecord() = stored;
    }
    return player;
}

}  // namespace

Player PlayerStore::GenerateNewPlayer() {
    Player player;
    player.SetInitialTickets(Constants::MaxTicketsCount());
    return player;
}

Player PlayerStore::Load() {
    Engine::IPreferences& prefs = Prefs();
    // Drops what an earlier load left waiting, since this load judges the stored text afresh and
    // fills the slot again if needed.
    PendingUnreadableRecord().reset();
    if (prefs.HasKey(PrefKeys::AnalyticUserId)) {
        const std::string stored = prefs.GetString(PrefKeys::AnalyticUserId);
        // An empty value holds nothing worth keeping, so it makes a new player without a backup or
        // an error report.
        if (stored.empty()) return GenerateNewPlayer();
        std::string error;
        bool wasNull = false;
        std::optional<Player> loaded;
        // Text that does not decrypt leaves loaded empty just as a failed parse does, so both
        // reach the error path below with error saying why.
        if (const std::optional<std::string> json = Hasher::ThankYou(stored, &error))
            loaded = ParsePlayerJson(*json, wasNull, error);
        if (loaded) return KeepPlausible(*loaded, stored);
        if (wasNull) return GenerateNewPlayer();

        const std::string message = "Decrypted player JSON mapping failed: " + error;
        Engine::Log::Error(message);
        SendErrorLogForSaveLoadSystem("JsonLoadError", message);
        std::string backupError;
        if (!KeepUnreadableRecordAside(stored, &backupError)) {
            Engine::Log::Error("the unreadable player record could not be kept aside yet: " + backupError);
            PendingUnreadableRecord() = stored;
        }
        // The new player is not saved here, so the unreadable text stays in place until the first
        // save replaces it.
        return GenerateNewPlayer();
    }
    // Reached only when the key is absent. Once the save below succeeds the key exists, and later
    // loads no longer look at the old file.
    if (std::optional<Player> legacy = TARVO::Utils::SaveSystem::LoadPlayerData()) {
        // The old file stays where it is, so it is the kept original of anything repaired here.
        for (const std::string& item : legacy->ClampImplausibleValues())
            Engine::Log::Warn("the old save file held an impossible value, read as 0: " + item);
        Save(*legacy, SaveSource::Migration);
        return *legacy;
    }
    return GenerateNewPlayer();
}

bool PlayerStore::Save(const Player& data, std::string_view source) {
    Engine::IPreferences& prefs = Prefs();
    std::string error;
    bool saved = false;
    try {
        std::optional<std::string>& pending = PendingUnreadableRecord();
        // The waiting text is copied before anything is written. If the copy fails again, this
        // save counts as failed and the stored text stays as it is.
        if (pending && !KeepUnreadableRecordAside(*pending, &error)) {
            error = "the unreadable stored record could not be kept aside, so it is not overwritten: " + error;
        } else {
            // Cleared only once the copy is made, so later saves go straight to writing.
            pending.reset();
            const std::string json = Engine::DumpCompact(data);
            if (const std::optional<std::string> cipher = Hasher::DoMeFavor(json, &error)) {
                saved = prefs.SetString(PrefKeys::AnalyticUserId, *cipher);
                if (!saved) error = prefs.LastError();
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    // A failed copy, encryption or write and a caught exception all meet here, so each is logged
    // and reported once with the source of the save.
    if (!saved) {
        const std::string message =
            "Encrypted player JSON saving failed: + " + error + " | Source: " + std::string(source);
        Engine::Log::Error(message);
        SendErrorLogForSaveLoadSystem("JsonSaveError", message);
    }
    return saved;
}

// Stops after decryption, so it can also show text that Load would refuse to parse. The error
// pointer may be null.
std::optional<std::string> PlayerStore::ReadStoredRecordJson(std::string* error) {
    const Engine::IPreferences& prefs = Prefs();
    if (!prefs.HasKey(PrefKeys::AnalyticUserId)) {
        if (error) *error = "nothing is stored under \"AnalyticUserId\"";
        return std::nullopt;
    }
    return Hasher::ThankYou(prefs.GetString(PrefKeys::AnalyticUserId), error);
}

bool PlayerStore::SaveLive(std::string_view source) {
    // Each save writes the whole record, so one success also covers every earlier failure, and
    // only the last result needs keeping.
    unsavedChanges = !Save(player, source);
    return !unsavedChanges;
}

void PlayerStore::Reload() {
    // Replaces the live record, so edits that never reached the disk are lost. A newly generated
    // player counts as unchanged and is first written by the next Change.
    player = Load();
    unsavedChanges = false;
}

// With an interval of 5 and steps of 2, the timer reads 2, 4, 6 and the third call retries. It
// then restarts from 0, not from the 1 left over, so another failure waits a full interval again.
void PlayerStore::RetryAfter(float dt, float interval) {
    if (!unsavedChanges) {
        // A save made elsewhere may have succeeded meanwhile; clearing the timer gives the next
        // failure its full wait.
        saveRetryTimer = 0.0f;
        return;
    }
    saveRetryTimer += dt;
    if (saveRetryTimer < interval) return;
    saveRetryTimer = 0.0f;
    if (SaveLive(SaveSource::Retry)) Engine::Log::Info("the player record is saved again");
}

}  // namespace Core::Data

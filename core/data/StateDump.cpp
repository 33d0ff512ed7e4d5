/*
 * Renders the game's state as one indented JSON text: the player record, where it came from,
 * selected preferences and a small themes summary. DumpState() without arguments picks the source,
 * asking a live DataManager first, then the stored record, then the legacy save file; unless the
 * manager answers, the result comes from Render(). When no record can be shown, the player is null
 * and playerSource says whether the state is new or unreadable.
 */
#include "core/data/StateDump.h"

#include <optional>

#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/data/SaveSystem.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

namespace {

enum class KeyType { Int, Float, String };

struct DumpedKey {
    std::string_view key;
    KeyType type;
};

// The store's main values. The encrypted record itself is left out: the "player" object is its content.
constexpr DumpedKey kDumpedKeys[] = {
    {PrefKeys::CurrentLanguage, KeyType::Int},
    {PrefKeys::GameMechanics, KeyType::Int},
    {PrefKeys::CurrentThemeId, KeyType::Int},
    {PrefKeys::CurrentLevelIdForTest, KeyType::Int},
    {PrefKeys::InitialInstallAppVersion, KeyType::String},
    {PrefKeys::AppInstallTimeStamp, KeyType::String},
    {PrefKeys::Uuid, KeyType::String},
    {PrefKeys::DailyPuzzleLastPlayedDate, KeyType::String},
    {PrefKeys::LastAppOpenedDate, KeyType::String},
    {PrefKeys::LastLevelFoundWords, KeyType::String},
    {PrefKeys::ComboCount, KeyType::Int},
    {PrefKeys::LargeText, KeyType::Int},
    {PrefKeys::HighContrast, KeyType::Int},
    {PrefKeys::IsBrainSystemAvailable, KeyType::Int},
    {PrefKeys::BrainSystemLastFoundWordCount, KeyType::Int},
    {PrefKeys::IsTicketSystemAvailable, KeyType::Int},
    {PrefKeys::TicketsConsumeTimestamp, KeyType::String},
    {PrefKeys::CollectedChestCount, KeyType::Int},
    {PrefKeys::DictionaryMasterTotalWordCount, KeyType::Int},
    {PrefKeys::InterstitialUnseenLevelCounter, KeyType::Int},
    {PrefKeys::InterstitialInterval, KeyType::Int},
    {PrefKeys::IsMissingThemesRestoredForV1100, KeyType::Int},
    {PrefKeys::IsInitialResourceEventSent, KeyType::Int},
    {PrefKeys::SaveSystemLoadingErrorLog, KeyType::String},
    {PrefKeys::MuteMusic, KeyType::Int},
    {PrefKeys::MuteSounds, KeyType::Int},
    {PrefKeys::MuteHaptics, KeyType::Int},
    {PrefKeys::IsLightTutorialSeen, KeyType::Int},
    {PrefKeys::IsDictionaryInstructionSeen, KeyType::Int},
    {PrefKeys::IsRewardedReminderDialogSeen, KeyType::Int},
    {PrefKeys::IsReviewDialogClicked, KeyType::Int},
    {PrefKeys::LevelStartTime, KeyType::Float},
    {PrefKeys::IsThisTestUser, KeyType::Int},
    {PrefKeys::CurrentAbTest, KeyType::Int},
    {PrefKeys::UserSegmentForThemeOrder, KeyType::Int},
    {PrefKeys::UserSegmentForFallingWords, KeyType::Int},
    {PrefKeys::UserSegmentForFallingWords2, KeyType::Int},
    {PrefKeys::UserSegmentForFallingWords3, KeyType::Int},
    {PrefKeys::UserSegmentForInterstitialTime, KeyType::Int},
    {PrefKeys::UserSegmentForInterstitialPeriod2, KeyType::Int},
    {PrefKeys::UserSegmentForCoinRewardAmount, KeyType::Int},
    {PrefKeys::UserSegmentForRewardedAdCoinMultiplier, KeyType::Int},
    {PrefKeys::UserSegmentForAutoLoadNextLevel, KeyType::Int},
    {PrefKeys::DummyExperiment1, KeyType::String},
    {PrefKeys::DummyExperiment2, KeyType::String},
    {PrefKeys::FooterButtonUiType, KeyType::String},
    {PrefKeys::RewardDialogUiType, KeyType::String},
    {PrefKeys::PuzzleGenerationType, KeyType::String},
    {PrefKeys::PointSystemType, KeyType::String},
    {PrefKeys::ChestRewardType, KeyType::String},
    {PrefKeys::TicketSystemExp, KeyType::String},
};

Engine::OrderedJson PreferencesJson() {
    const Engine::IPreferences& prefs = Engine::Preferences::Instance();
    Engine::OrderedJson out = Engine::OrderedJson::object();
    for (const DumpedKey& entry : kDumpedKeys) {
        // Keys that were never set are left out, so a reader can tell an unset value from a stored
        // 0.
        if (!prefs.HasKey(entry.key)) continue;
        const std::string key(entry.key);
        switch (entry.type) {
            case KeyType::Int:
                out[key] = prefs.GetInt(entry.key);
                break;
            case KeyType::Float:
                out[key] = prefs.GetFloat(entry.key);
                break;
            case KeyType::String:
                out[key] = prefs.GetString(entry.key);
                break;
        }
    }
    return out;
}

// player may be null, which is how the callers below say that no record is available; playerError
// appears only when error has text.
std::string Render(Engine::OrderedJson player, std::string_view source, const std::string& error) {
    Engine::OrderedJson state = Engine::OrderedJson::object();
    state["player"] = std::move(player);
    state["playerSource"] = std::string(source);
    if (!error.empty()) state["playerError"] = error;
    state["preferences"] = PreferencesJson();
    // The theme in use and the ones owned, side by side.
    Engine::OrderedJson themes = Engine::OrderedJson::object();
    // Written even if the key is unset, with 0 as the fallback, unlike the preferences section,
    // which leaves such a key out.
    themes["currentThemeId"] = Engine::Preferences::Instance().GetInt(PrefKeys::CurrentThemeId, 0);
    // A reference into state, so it must be used up before the themes member is added: ordered
    // JSON objects keep their members in a vector, and an insertion can move them.
    const Engine::OrderedJson& stored = state["player"];
    // Without a record, or with one lacking the list, the owned themes are shown as [0].
    themes["availableThemeIds"] = stored.is_object() && stored.contains("availableThemeIds")
                                      ? stored["availableThemeIds"]
                                      : Engine::OrderedJson::array({0});
    state["themes"] = std::move(themes);
    // Two-space indentation. The replace handler turns invalid UTF-8 in a stored string into the
    // replacement character, where the default handler would throw.
    return state.dump(2, ' ', false, Engine::OrderedJson::error_handler_t::replace);
}

}  // namespace

std::string DumpState(const Player& player, std::string_view playerSource) {
    return Render(Engine::WriteJson(player), playerSource, {});
}

std::string DumpState() {
    // Answers alone when it exists; the rest of the function reads storage directly and is for
    // when there is none.
    if (const DataManager* manager = DataManager::Instance()) return manager->DumpState();
    const Engine::IPreferences& prefs = Engine::Preferences::Instance();
    std::string error;
    // The presence of this key decides between the stored record and the legacy file: once it
    // exists, the legacy file is not consulted, even if the record proves unreadable.
    if (prefs.HasKey(PrefKeys::AnalyticUserId)) {
        // A key holding empty text counts as a new player, not as a damaged record.
        if (prefs.GetString(PrefKeys::AnalyticUserId).empty()) return Render(nullptr, "new", {});
        if (std::optional<std::string> json = DataManager::ReadStoredRecordJson(&error)) {
            if (std::optional<Player> player = Engine::ParseRecord<Player>(*json, &error))
                return DumpState(*player, "stored");
        }
        return Render(nullptr, "unreadable", error);
    }
    // The legacy file is decoded directly, not through LoadPlayerData(), which on failure would
    // log and overwrite the stored load-error text that this dump itself shows.
    if (std::optional<std::string> bytes =
            Engine::AtomicFile::ReadAll(TARVO::Utils::SaveSystem::PlayerFilePath(), &error)) {
        if (std::optional<Player> legacy = TARVO::Utils::SaveSystem::DecodePlayer(*bytes, &error))
            return DumpState(*legacy, "legacy");
        return Render(nullptr, "unreadable", error);
    }
    return Render(nullptr, "new", {});
}

}  // namespace Core::Data

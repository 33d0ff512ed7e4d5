#include "core/data/DataManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <random>
#include <set>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/ExperimentVariants.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "core/data/Hasher.h"
#include "core/data/SaveSystem.h"
#include "core/data/StateDump.h"
#include "core/logic/GameEventPublisher.h"
#include "core/models/FileReader.h"
#include "core/models/LevelCheck.h"
#include "core/models/LevelData.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"

namespace Core::Data {

namespace {

using AbTesting::Experiment;
using AbTesting::ExperimentVariants;
using Analytics::AnalyticsField;
using Analytics::AnalyticsFields;
using Analytics::AnalyticsSink;
using TARVO::Utils::Hasher;

constexpr Engine::Color kErrorColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr std::string_view kUnreadableBackupPrefix = "AnalyticUserId.unreadable-";
// Names the newest backup, so a record that stays unreadable over several starts is kept only once.
constexpr std::string_view kUnreadableBackupLatest = "AnalyticUserId.unreadable-latest";

Engine::IPreferences& Prefs() { return Engine::Preferences::Instance(); }

Engine::Resources& CurrentResources() {
    if (Engine::Runtime* runtime = Engine::Runtime::Current()) {
        if (Engine::Resources* resources = runtime->GetResources()) return *resources;
    }
    return Engine::Resources::Instance();
}

// One "JsonSaveError" / "JsonLoadError" report.
void SendErrorLogForSaveLoadSystem(std::string_view eventName, const std::string& message) {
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
    static std::optional<std::string> pending;
    return pending;
}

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
    if (!latest.empty() && prefs.GetString(latest) == stored) return true;
    const std::string base = std::string(kUnreadableBackupPrefix) + UtcStamp(GameClock::NowUnixMilliseconds());
    std::string key = base;
    for (int n = 2; prefs.HasKey(key); ++n) key = base + "-" + std::to_string(n);
    if (!prefs.SetString(key, stored)) {
        if (error) *error = prefs.LastError();
        return false;
    }
    prefs.SetString(kUnreadableBackupLatest, key);
    Engine::Log::Warn("the unreadable player record was kept under \"" + key + "\"");
    return true;
}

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
        PendingUnreadableRecord() = stored;
    }
    return player;
}

// The level when it can be played; otherwise nothing, as for a level whose file cannot be read,
// and one error line per level and run naming the file and the level.
std::optional<Models::Level> Playable(std::optional<Models::Level> level, std::string_view folder,
                                      const std::string& file, int position) {
    if (!level) return level;
    const std::string problem = Models::LevelCheck::Problem(*level);
    if (problem.empty()) return level;
    static std::set<std::string> reported;
    const std::string message = Models::LevelCheck::Describe(std::string(folder) + "/" + file, position, problem);
    if (reported.insert(message).second) Engine::Log::Error(message);
    return std::nullopt;
}

std::string TodayText() { return GameClock::ShortDateText(GameClock::LocalToday()); }

std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

DataManager* DataManager::Instance() { return Engine::SingleInstance<DataManager>::Instance(); }

// ---------------------------------------------------------------- lifecycle

void DataManager::Awake() {
    if (!Engine::SingleInstance<DataManager>::Claim(this)) return;
    GetNode()->DontDestroyOnLoad();
    player = Load();
    unsavedChanges = false;
    if (player.GetCurrentLevelId() == 0) BrainSystem::SetBrainSystemAvailable();
    brainSystem = std::make_unique<BrainSystem>(*this);
    gameMechanics = GetUsersGameMechanics();
    LoadLevels();
    LoadThemeCatalogue();
    if (ExperimentVariants::Current().GetChestRewardType() == Enums::ChestRewardType::B) SetChestUnlockLevel(6);
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->PlayerDataIsSet();
}

void DataManager::Start() {
    if (Instance() != this) return;
    Engine::IPreferences& prefs = Prefs();
    const std::string version = GameContext::AppVersion();
    if (!prefs.HasKey(PrefKeys::InitialInstallAppVersion)) prefs.SetString(PrefKeys::InitialInstallAppVersion, version);
    if (!prefs.HasKey(PrefKeys::AppInstallTimeStamp))
        prefs.SetString(PrefKeys::AppInstallTimeStamp, std::to_string(GameClock::NowUnixMilliseconds()));
    prefs.SetInt(version, 1);
    RestoreMissingThemes();
    if (prefs.GetInt(PrefKeys::IsInitialResourceEventSent) != 1) StartRoutine(ReportInitialResources());
    if (ExperimentVariants::Current().IsThisTestUser() && shouldSendCustomDimensionEvent) {
        const int segment = ExperimentVariants::Current().GetUserSegment();
        AnalyticsSink::Instance().Report("customDimension", {{"userSegment", static_cast<int64_t>(segment)}});
    }
    ReportFailedLegacyRead();
}

void DataManager::OnApplicationPause(bool paused) {
    // The last change may not have reached the disk; give it another chance before the OS can kill us.
    if (paused && unsavedChanges && Instance() == this) SaveChange(SourceRetry);
}

void DataManager::OnApplicationQuit() {
    if (unsavedChanges && Instance() == this) SaveChange(SourceRetry);
}

void DataManager::Update(float dt) {
    if (!unsavedChanges || Instance() != this) {
        saveRetryTimer = 0.0f;
        return;
    }
    saveRetryTimer += dt;
    if (saveRetryTimer < SaveRetryInterval) return;
    saveRetryTimer = 0.0f;
    SaveChange(SourceRetry);
    if (!unsavedChanges) Engine::Log::Info("the player record is saved again");
}

Engine::Routine DataManager::ReportInitialResources() {
    co_await Engine::Wait(1.5f);
    AnalyticsSink::Instance().Report("initialResources", {
                                                             {"coins", static_cast<int64_t>(player.GetCoins())},
                                                             {"hints", static_cast<int64_t>(player.GetHintCount())},
                                                             {"shuffles", static_cast<int64_t>(player.GetShuffleCount())},
                                                             {"reveals", static_cast<int64_t>(player.GetRevealCount())},
                                                             {"tickets", static_cast<int64_t>(player.GetTickets())},
                                                         });
    Prefs().SetInt(PrefKeys::IsInitialResourceEventSent, 1);
}

void DataManager::ReportFailedLegacyRead() {
    Engine::IPreferences& prefs = Prefs();
    if (!prefs.HasKey(PrefKeys::SaveSystemLoadingErrorLog)) return;
    const int lastLevelId = prefs.GetInt(PrefKeys::CurrentLevelIdForTest);
    const std::string initialVersion = prefs.GetString(PrefKeys::InitialInstallAppVersion, "0.0");
    if (lastLevelId != 0 && initialVersion == "1.16.00") {
        AnalyticsSink::Instance().Report(
            "saveSystemError", {
                                   {"errorMessage", prefs.GetString(PrefKeys::SaveSystemLoadingErrorLog, "...")},
                                   {"lastLevelId", static_cast<int64_t>(lastLevelId)},
                                   {"isTestUser", ExperimentVariants::Current().IsThisTestUser()},
                                   {"currentAppVersion", GameContext::AppVersion()},
                                   {"initialInstallAppVersion", initialVersion},
                               });
    }
    prefs.DeleteKey(PrefKeys::SaveSystemLoadingErrorLog);
}

// ---------------------------------------------------------------- storage

Player DataManager::GenerateNewPlayer() {
    Player player;
    player.SetInitialTickets(Constants::MaxTicketsCount());
    return player;
}

Player DataManager::Load() {
    Engine::IPreferences& prefs = Prefs();
    PendingUnreadableRecord().reset();
    if (prefs.HasKey(PrefKeys::AnalyticUserId)) {
        const std::string stored = prefs.GetString(PrefKeys::AnalyticUserId);
        if (stored.empty()) return GenerateNewPlayer();
        std::string error;
        bool wasNull = false;
        std::optional<Player> loaded;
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
        return GenerateNewPlayer();
    }
    if (std::optional<Player> legacy = TARVO::Utils::SaveSystem::LoadPlayerData()) {
        // The old file stays where it is, so it is the kept original of anything repaired here.
        for (const std::string& item : legacy->ClampImplausibleValues())
            Engine::Log::Warn("the old save file held an impossible value, read as 0: " + item);
        Save(*legacy, SourceMigration);
        return *legacy;
    }
    return GenerateNewPlayer();
}

bool DataManager::Save(const Player& data, std::string_view source) {
    Engine::IPreferences& prefs = Prefs();
    std::string error;
    bool saved = false;
    try {
        std::optional<std::string>& pending = PendingUnreadableRecord();
        if (pending && !KeepUnreadableRecordAside(*pending, &error)) {
            error = "the unreadable stored record could not be kept aside, so it is not overwritten: " + error;
        } else {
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
    if (!saved) {
        const std::string message =
            "Encrypted player JSON saving failed: + " + error + " | Source: " + std::string(source);
        Engine::Log::Error(message);
        SendErrorLogForSaveLoadSystem("JsonSaveError", message);
    }
    return saved;
}

bool DataManager::Save(std::string_view source) {
    SaveChange(source);
    return !unsavedChanges;
}

std::optional<std::string> DataManager::ReadStoredRecordJson(std::string* error) {
    const Engine::IPreferences& prefs = Prefs();
    if (!prefs.HasKey(PrefKeys::AnalyticUserId)) {
        if (error) *error = "nothing is stored under \"AnalyticUserId\"";
        return std::nullopt;
    }
    return Hasher::ThankYou(prefs.GetString(PrefKeys::AnalyticUserId), error);
}

void DataManager::SaveChange(std::string_view source) { unsavedChanges = !Save(player, source); }

void DataManager::ReloadPlayer() {
    player = Load();
    unsavedChanges = false;
    RaisePlayerDataIsChanged();
}

void DataManager::RaisePlayerDataIsChanged() {
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->PlayerDataIsChanged();
}

ITicketSystemCompanion* DataManager::GetTicketSystem() { return GetComponent<ITicketSystemCompanion>(); }

// ---------------------------------------------------------------- progress

void DataManager::LevelPassed() {
    player.LevelPassed();
    SaveChange(SourceLevelPassed);
    Prefs().SetInt(PrefKeys::InterstitialUnseenLevelCounter, Prefs().GetInt(PrefKeys::InterstitialUnseenLevelCounter) + 1);
    RaisePlayerDataIsChanged();
    Prefs().SetInt(PrefKeys::CurrentLevelIdForTest, player.GetCurrentLevelId());
}

void DataManager::DailyPuzzlePassed() {
    player.DailyPuzzlePassed();
    Prefs().SetString(PrefKeys::DailyPuzzleLastPlayedDate, TodayText());
    SaveChange(SourceDailyLevelPassed);
    Prefs().SetInt(PrefKeys::InterstitialUnseenLevelCounter, Prefs().GetInt(PrefKeys::InterstitialUnseenLevelCounter) + 1);
    RaisePlayerDataIsChanged();
}

void DataManager::SetCustomCurrentLevelId(int id) {
    if constexpr (!Constants::IsDebug) return;
    player.SetCurrentLevelId(id);
    SaveChange(SourceCustomLevelIdSet);
    RaisePlayerDataIsChanged();
}

// ---------------------------------------------------------------- coins and power-ups

void DataManager::AddCoins(int addedCoins) {
    player.AddCoins(addedCoins);
    SaveChange(SourceCoinIncreased);
    RaisePlayerDataIsChanged();
}

void DataManager::DecreaseCoins(int coins) {
    player.CoinsSpent(coins);
    SaveChange(SourceCoinDecreased);
    RaisePlayerDataIsChanged();
}

void DataManager::AddHintCount(int count) {
    player.AddHintCount(count);
    SaveChange(SourceHintIncreased);
    RaisePlayerDataIsChanged();
}

void DataManager::DecreaseHintCount() {
    player.DecreaseHintCount();
    SaveChange(SourceHintDecreased);
    RaisePlayerDataIsChanged();
}

void DataManager::AddShuffleCount(int count) {
    player.AddShuffleCount(count);
    SaveChange(SourceShuffleIncreased);
    RaisePlayerDataIsChanged();
}

void DataManager::DecreaseShuffleCount() {
    player.DecreaseShuffleCount();
    SaveChange(SourceShuffleDecreased);
    RaisePlayerDataIsChanged();
}

void DataManager::AddRevealCount(int count) {
    player.AddRevealCount(count);
    SaveChange(SourceRevealIncreased);
    RaisePlayerDataIsChanged();
}

void DataManager::DecreaseRevealCount() {
    player.DecreaseRevealCount();
    SaveChange(SourceRevealDecreased);
    RaisePlayerDataIsChanged();
}

// ---------------------------------------------------------------- tickets

bool DataManager::IsTicketsFull() const { return player.GetTickets() == Constants::MaxTicketsCount(); }

void DataManager::ConsumeTicket() {
    player.ConsumeTicket();
    if (ITicketSystemCompanion* tickets = GetTicketSystem()) tickets->TicketConsumed();
    SaveChange(SourceTicketsDecreased);
    RaisePlayerDataIsChanged();
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->TicketConsumed();
}

void DataManager::IncreaseTickets(int amount, bool notify) {
    player.IncreaseTickets(amount);
    SaveChange(SourceTicketsIncreased);
    if (notify) RaisePlayerDataIsChanged();
}

// ---------------------------------------------------------------- brain ranks and points

void DataManager::IncreaseWordCount(int amount) {
    player.IncreaseWordCount(amount);
    SaveChange(SourceBrainMapWordCountIncreased);
}

void DataManager::SetIncreasedBrainRank(int newRank) {
    player.SetIncreasedBrainRank(newRank);
    SaveChange(SourceBrainMapWordCountIncreased);
}

void DataManager::IncreasePoints() {
    player.IncreasePoints();
    SaveChange(SourcePointsIncreased);
}

// ---------------------------------------------------------------- themes

void DataManager::AddThemeIdToAvailableThemes(int themeId) {
    player.AddThemeId(themeId);
    SaveChange(SourceThemeIdAdded);
}

const Theme* DataManager::GetThemeNameById(int id) const {
    const auto it = std::find_if(themeData.begin(), themeData.end(), [id](const Theme& t) { return t.themeId == id; });
    return it == themeData.end() ? nullptr : &*it;
}

int DataManager::GetThemeIndexById(int id) const {
    const auto it = std::find_if(themeData.begin(), themeData.end(), [id](const Theme& t) { return t.themeId == id; });
    return it == themeData.end() ? 0 : static_cast<int>(it - themeData.begin()) + 1;
}

int DataManager::GetThemeRewardIfEarned() {
    const int current = GetCurrentLevelId();
    const Theme* next = FindNextThemeToBeUnlocked(themeData, player.GetAvailableThemeIds(), current);
    if (!next) return -1;
    Engine::Printer::Print("ThemeLevelReq: " + std::to_string(next->levelRequirement) +
                           " - CurrentLevel: " + std::to_string(current));
    return next->levelRequirement == current ? next->themeId : -1;
}

void DataManager::LoadThemeCatalogue() {
    const bool segmentB = ExperimentVariants::Current().IsInSegment(Experiment::ThemeOrder, AbTesting::SegmentB);
    const std::string_view file = segmentB ? ThemeStoreFileSegmentB : ThemeStoreFile;
    // The catalogue may not be shipped yet: no themes then, and every theme lookup says "none".
    if (std::optional<ThemeStoreData> data = Models::FileReader::GetDataFromFile<ThemeStoreData>(file, ThemeStoreFolder)) {
        themeData = std::move(data->themes);
    } else {
        themeData.clear();
    }
}

void DataManager::RestoreMissingThemes() {
    Engine::IPreferences& prefs = Prefs();
    if (GameContext::AppVersion() != "1.1" || prefs.GetInt(PrefKeys::IsMissingThemesRestoredForV1100) == 1) return;
    const int current = GetCurrentLevelId();
    for (const Theme& theme : themeData) {
        if (theme.levelRequirement <= current) AddThemeIdToAvailableThemes(theme.themeId);
    }
    prefs.SetInt(PrefKeys::IsMissingThemesRestoredForV1100, 1);
}

// ---------------------------------------------------------------- dictionary master

float DataManager::GetDictionaryMasterPercent() const {
    return static_cast<float>(player.GetFoundExtraLetterCount()) / static_cast<float>(Constants::FoundExtraLetterRewardLimit);
}

bool DataManager::AddFoundLetterCountToDictionaryCounter(int count) {
    const bool rewardDue = player.AddFoundExtraLetterCount(count);
    SaveChange(SourceExtraFoundLetterCountIncreased);
    return rewardDue;
}

// ---------------------------------------------------------------- level-progress coin reward

int DataManager::GetCoinRewardLimit() const { return player.GetCurrentLevelId() <= 4 ? 4 : 5; }

int DataManager::GetCurrentCoinRewardProgress() const {
    const int level = player.GetCurrentLevelId();
    return level < 5 ? level % 4 : (level - 4) % 5;
}

int DataManager::GetCoinRewardIfEarned() const {
    return GetCurrentCoinRewardProgress() == 0 ? Constants::CoinRewardPerLoop() : -1;
}

// ---------------------------------------------------------------- daily puzzles

RewardList DataManager::GetDailyPuzzleRewards(int dayCount) const {
    RewardList rewards{{Enums::RewardType::Coin, Constants::DailyPuzzleCoinReward}};
    if (dayCount % 2 != 0) {
        rewards.emplace_back(IsFallingWordsMechanics() ? Enums::RewardType::Reveal : Enums::RewardType::Shuffle, 1);
    } else {
        rewards.emplace_back(Enums::RewardType::Hint, 1);
    }
    return rewards;
}

RewardList DataManager::GetCurrentDailyPuzzleRewards() { return GetDailyPuzzleRewards(GetNextDailyPuzzleId()); }

Enums::RewardOfDayState DataManager::GetRewardOfDayState(int dayCount) const {
    // Compared with the record's index, so that once every day is played they all read as solved.
    const int next = player.GetCurrentDailyPuzzleLevelId();
    if (dayCount < next) return Enums::RewardOfDayState::Solved;
    return dayCount == next ? Enums::RewardOfDayState::Active : Enums::RewardOfDayState::Locked;
}

bool DataManager::CanPlayDailyPuzzleToday() {
    Engine::IPreferences& prefs = Prefs();
    const auto today = GameClock::LocalToday();
    const std::string stored = prefs.GetString(PrefKeys::DailyPuzzleLastPlayedDate);
    if (stored.empty()) {
        prefs.SetString(PrefKeys::DailyPuzzleLastPlayedDate, GameClock::ShortDateText(today));
        return false;
    }
    std::chrono::year_month_day date;
    if (!GameClock::ParseShortDate(stored, date)) {
        // A date we cannot read must not lock the player out of the daily puzzles for good.
        Engine::Printer::Print("dailyPuzzleLastPlayedDate is not a date: " + stored, kErrorColour);
        return true;
    }
    return date != today;
}

void DataManager::SaveLastDailyLevelPlayedDateIfEmpty() {
    if (Prefs().GetString(PrefKeys::DailyPuzzleLastPlayedDate).empty())
        Prefs().SetString(PrefKeys::DailyPuzzleLastPlayedDate, TodayText());
}

// ---------------------------------------------------------------- chest

void DataManager::SetChestUnlockLevel(int levelDelay) {
    const int current = GetCurrentLevelId();
    for (int candidate = current + levelDelay; candidate >= current; --candidate) {
        const bool themeLevel = std::any_of(themeData.begin(), themeData.end(),
                                            [candidate](const Theme& t) { return t.levelRequirement == candidate; });
        if (themeLevel || (candidate - 4) % 5 == 0) continue;
        levelToClaimChest = candidate;
        Engine::Printer::Print("chest placed at level " + std::to_string(candidate));
        return;
    }
}

// ---------------------------------------------------------------- combo and found words

int DataManager::GetComboCount() const { return Prefs().GetInt(PrefKeys::ComboCount); }

void DataManager::IncrementComboCount() {
    if (GameContext::CurrentGameType() != Enums::GameType::NormalPuzzle) return;
    Prefs().SetInt(PrefKeys::ComboCount, GetComboCount() + 1);
}

void DataManager::ResetComboSystem() { Prefs().SetInt(PrefKeys::ComboCount, 0); }

void DataManager::SaveWrittenWordToPreferences(const std::string& foundWord) {
    if (GameContext::CurrentGameType() != Enums::GameType::NormalPuzzle) return;
    const std::string words = Prefs().GetString(PrefKeys::LastLevelFoundWords);
    Prefs().SetString(PrefKeys::LastLevelFoundWords, words.empty() ? foundWord : words + "," + foundWord);
}

void DataManager::ResetWrittenWordsOfPreferences() {
    if (GameContext::CurrentGameType() != Enums::GameType::NormalPuzzle) return;
    Prefs().SetString(PrefKeys::LastLevelFoundWords, "");
}

// ---------------------------------------------------------------- installation and identity

std::string DataManager::GetUuid() {
    const std::string stored = Prefs().GetString(PrefKeys::Uuid);
    if (!stored.empty()) return stored;
    // Not from the game's seeded random source: a replayed session must not reuse an install id.
    std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t word = device();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string uuid;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) uuid += '-';
        uuid += kHex[bytes[i] >> 4];
        uuid += kHex[bytes[i] & 0x0F];
    }
    Prefs().SetString(PrefKeys::Uuid, uuid);
    return uuid;
}

std::string DataManager::GetInitialInstallAppVersion() const {
    return Prefs().GetString(PrefKeys::InitialInstallAppVersion, "0.0");
}

int64_t DataManager::GetAppInstallTimeStamp() const {
    const std::string text = Prefs().GetString(PrefKeys::AppInstallTimeStamp, "0");
    if (const std::optional<int64_t> value = ParseInt64(text)) return *value;
    Engine::Log::Warn("appInstallTimeStamp is not a number: " + text);
    return 0;
}

int DataManager::GetTotalDaysSinceInstall() const {
    const std::chrono::sys_days installDay{GameClock::UtcDate(GetAppInstallTimeStamp())};
    const std::chrono::sys_days today{GameClock::LocalToday()};
    return static_cast<int>((today - installDay).count());
}

bool DataManager::IsAppInstalledBefore12700() const {
    static constexpr std::string_view kVersions[] = {
        "1.26.10", "1.26.00", "1.25.00", "1.24.00", "1.23.00", "1.22.00", "1.21.00", "1.20.00", "1.19.00",
        "1.18.00", "1.17.00", "1.16.00", "1.15.00", "1.14.10", "1.14.00", "1.13.00", "1.12.00", "1.11",
        "1.10",    "1.9.1",   "1.9",     "1.8.1",   "1.8",     "1.7",     "1.6",     "1.5",     "1.4.2",
        "1.4.1",   "1.4",     "1.3",     "1.2",     "1.1.2",   "1.1",     "1.0"};
    return std::any_of(std::begin(kVersions), std::end(kVersions),
                       [](std::string_view version) { return Prefs().GetInt(version) == 1; });
}

// ---------------------------------------------------------------- interstitial counters

int DataManager::GetInterstitialUnseenLevelCount() const {
    return Prefs().GetInt(PrefKeys::InterstitialUnseenLevelCounter);
}

void DataManager::ResetInterstitialUnseenLevelCounter() { Prefs().DeleteKey(PrefKeys::InterstitialUnseenLevelCounter); }

int DataManager::GetInterstitialIntervalValue() {
    const AbTesting::IExperimentVariants& variants = ExperimentVariants::Current();
    switch (variants.GetSegment(Experiment::InterstitialPeriod2)) {
        case AbTesting::SegmentA: return 120000;
        case AbTesting::SegmentB: return 60000;
        default: break;
    }
    switch (variants.GetSegment(Experiment::InterstitialTime)) {
        case AbTesting::SegmentA: return 120000;
        case AbTesting::SegmentB: return 100000;
        case AbTesting::SegmentC: return 80000;
        case AbTesting::SegmentD: return 60000;
        case AbTesting::SegmentE: {
            const int64_t fall = std::clamp<int64_t>(static_cast<int64_t>(GetTotalDaysSinceInstall()) * 10000, 0, 60000);
            return static_cast<int>(120000 - fall);
        }
        default: break;
    }
    if (const int stored = Prefs().GetInt(PrefKeys::InterstitialInterval); stored != 0) return stored;
    SetInterstitialIntervalValue(Constants::InitialInterstitialIntervalMilliseconds);
    return Constants::InitialInterstitialIntervalMilliseconds;
}

void DataManager::SetInterstitialIntervalValue(int value) { Prefs().SetInt(PrefKeys::InterstitialInterval, value); }

// ---------------------------------------------------------------- level catalogue

Enums::GameMechanics DataManager::GetUsersGameMechanics() {
    Engine::IPreferences& prefs = Prefs();
    if (prefs.HasKey(PrefKeys::GameMechanics)) {
        const int stored = prefs.GetInt(PrefKeys::GameMechanics);
        if (stored == static_cast<int>(Enums::GameMechanics::DefaultMechanics) ||
            stored == static_cast<int>(Enums::GameMechanics::FallingWordsMechanics))
            return static_cast<Enums::GameMechanics>(stored);
    }
    const Enums::GameMechanics chosen = ExperimentVariants::Current().IsInAnyFallingWordsSegment()
                                            ? Enums::GameMechanics::FallingWordsMechanics
                                            : Enums::GameMechanics::DefaultMechanics;
    prefs.SetInt(PrefKeys::GameMechanics, static_cast<int>(chosen));
    return chosen;
}

bool DataManager::IsFallingWordsMechanics() { return gameMechanics == Enums::GameMechanics::FallingWordsMechanics; }

void DataManager::LoadLevels() {
    levelsCount = -1;
    dailyLevelsCount = -1;
    levels.clear();
    dailyPuzzles.clear();
    if (IsFallingWordsMechanics()) {
        const AbTesting::IExperimentVariants& variants = ExperimentVariants::Current();
        const int fw3 = variants.GetSegment(Experiment::FallingWords3);
        if (fw3 == AbTesting::SegmentB) {
            fallingWordsNormalPath = "Data/LevelData/FallingWordsMechanicsV3/FWLevelsB";
        } else if (fw3 == AbTesting::SegmentC ||
                   variants.IsInSegment(Experiment::FallingWords2, AbTesting::SegmentB)) {
            fallingWordsNormalPath = "Data/LevelData/FallingWordsMechanicsV3/FWLevelsC";
        } else if (fw3 == AbTesting::SegmentD) {
            fallingWordsNormalPath = "Data/LevelData/FallingWordsMechanicsV3/FWLevelsD";
        } else {
            fallingWordsNormalPath = "Data/LevelData/FallingWordsMechanics/FWLevels";
        }
        fallingWordsDailyLevelPath = std::string(FallingWordsDailyFolder);
        return;
    }
    if (GameContext::Language() == Enums::GameLanguage::English) {
        if (auto data = Models::FileReader::GetDataFromFile<Models::LevelData>(EnglishLevelsFile, DefaultMechanicsFolder))
            levels = std::move(data->levels);
        return;
    }
    if (auto data = Models::FileReader::GetDataFromFile<Models::LevelData>(TurkishLevelsFile, DefaultMechanicsFolder))
        levels = std::move(data->levels);
    if (auto data = Models::FileReader::GetDataFromFile<Models::LevelData>(DailyPuzzlesFile, DefaultMechanicsFolder))
        dailyPuzzles = std::move(data->levels);
}

void DataManager::CountLevelsIfNeeded() {
    if (levelsCount >= 0 && dailyLevelsCount >= 0) return;
    if (!IsFallingWordsMechanics()) {
        if (levelsCount < 0) levelsCount = static_cast<int>(levels.size());
        if (dailyLevelsCount < 0) dailyLevelsCount = static_cast<int>(dailyPuzzles.size());
        return;
    }
    Engine::Resources& resources = CurrentResources();
    if (levelsCount < 0) levelsCount = static_cast<int>(resources.ListFolder(fallingWordsNormalPath).size());
    if (dailyLevelsCount < 0) dailyLevelsCount = static_cast<int>(resources.ListFolder(fallingWordsDailyLevelPath).size());
    resources.UnloadUnused();
}

int DataManager::LevelsCount() {
    CountLevelsIfNeeded();
    return levelsCount;
}

int DataManager::DailyLevelsCount() {
    CountLevelsIfNeeded();
    return dailyLevelsCount;
}

int DataManager::GetCurrentLevelId() {
    const int id = player.GetCurrentLevelId();
    return id + 1 > LevelsCount() ? -1 : id;
}

std::optional<Models::Level> DataManager::GetNextLevel() {
    const int id = player.GetCurrentLevelId();
    try {
        if (IsFallingWordsMechanics()) {
            const std::string file = "FallingWordsLevel" + std::to_string(id) + ".json";
            return Playable(Models::FileReader::GetDataFromFile<Models::Level>(file, fallingWordsNormalPath),
                            fallingWordsNormalPath, file, 0);
        }
        if (id < 0 || static_cast<size_t>(id) >= levels.size()) {
            Engine::Printer::Print("ERROR Level OutOfRange: level index " + std::to_string(id) +
                                       " is outside the list of " + std::to_string(levels.size()) + " levels",
                                   kErrorColour);
            return std::nullopt;
        }
        const bool english = GameContext::Language() == Enums::GameLanguage::English;
        return Playable(levels[static_cast<size_t>(id)], DefaultMechanicsFolder,
                        std::string(english ? EnglishLevelsFile : TurkishLevelsFile), id);
    } catch (const std::exception& e) {
        Engine::Printer::Print(std::string("ERROR on falling level: ") + e.what(), kErrorColour);
    }
    return std::nullopt;
}

int DataManager::GetNextDailyPuzzleId() {
    const int id = player.GetCurrentDailyPuzzleLevelId();
    return id + 1 > DailyLevelsCount() ? -1 : id;
}

int DataManager::GetNextAvailableDailyPuzzleCount() {
    return std::min(Constants::MaxDailyPuzzleNotificationCount, DailyLevelsCount() - player.GetCurrentDailyPuzzleLevelId());
}

std::optional<Models::Level> DataManager::GetNextDailyPuzzle() {
    const int id = player.GetCurrentDailyPuzzleLevelId();
    if (DailyLevelsCount() < id + 1) return std::nullopt;
    if (!CanPlayDailyPuzzleToday()) return std::nullopt;
    if (IsFallingWordsMechanics()) {
        const std::string file = "FWDailyLevel" + std::to_string(id) + ".json";
        return Playable(Models::FileReader::GetDataFromFile<Models::Level>(file, fallingWordsDailyLevelPath),
                        fallingWordsDailyLevelPath, file, 0);
    }
    if (id < 0 || static_cast<size_t>(id) >= dailyPuzzles.size()) return std::nullopt;
    return Playable(dailyPuzzles[static_cast<size_t>(id)], DefaultMechanicsFolder, std::string(DailyPuzzlesFile), id);
}

// ---------------------------------------------------------------- state dump

std::string DataManager::DumpState() const { return Data::DumpState(player, "live"); }

}  // namespace Core::Data

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/AdCounters.h"
#include "core/data/BrainSystem.h"
#include "core/data/InstallInfo.h"
#include "core/data/LevelCatalogue.h"
#include "core/data/LevelProgress.h"
#include "core/data/Player.h"
#include "core/data/PlayerStore.h"
#include "core/data/SaveSources.h"
#include "core/data/ThemeStoreData.h"
#include "core/data/Wallet.h"
#include "core/enums/GameMechanics.h"
#include "core/enums/RewardOfDayState.h"
#include "core/enums/RewardType.h"
#include "core/models/Level.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Core::Data {

// The one service through which the game reads and changes the player's persistent state: the live
// player record (saved in full after every change), counters and markers kept in the preferences
// store, the theme catalogue and the level catalogue.
//
// One lives on a service node of the first scene and survives every scene change; a later copy
// destroys itself. Every change operation saves the record with its own source tag; the ones that
// change what the header and footer show (coins, power-up stocks, tickets, the current level) then
// raise PlayerDataIsChanged.
//
// The work is done by its services, each owning its own part of the state: PlayerStore (the record
// on disk and in memory), Wallet (coins, power-ups, tickets), LevelProgress and LevelCatalogue (the
// levels, daily puzzles, themes and the rewards they earn), InstallInfo and AdCounters. The data
// manager wires them, runs the start-up steps and is the one interface the rest of the game calls.
class DataManager : public Engine::Component {
public:
    // Source tags of the saves (they name the change in a failure report).
    static constexpr std::string_view SourceLevelPassed = SaveSource::LevelPassed;
    static constexpr std::string_view SourceDailyLevelPassed = SaveSource::DailyLevelPassed;
    static constexpr std::string_view SourceCustomLevelIdSet = SaveSource::CustomLevelIdSet;
    static constexpr std::string_view SourceCoinIncreased = SaveSource::CoinIncreased;
    static constexpr std::string_view SourceCoinDecreased = SaveSource::CoinDecreased;
    static constexpr std::string_view SourceHintIncreased = SaveSource::HintIncreased;
    static constexpr std::string_view SourceHintDecreased = SaveSource::HintDecreased;
    static constexpr std::string_view SourceShuffleIncreased = SaveSource::ShuffleIncreased;
    static constexpr std::string_view SourceShuffleDecreased = SaveSource::ShuffleDecreased;
    static constexpr std::string_view SourceRevealIncreased = SaveSource::RevealIncreased;
    static constexpr std::string_view SourceRevealDecreased = SaveSource::RevealDecreased;
    static constexpr std::string_view SourceThemeIdAdded = SaveSource::ThemeIdAdded;
    static constexpr std::string_view SourceExtraFoundLetterCountIncreased = SaveSource::ExtraFoundLetterCountIncreased;
    static constexpr std::string_view SourceTicketsIncreased = SaveSource::TicketsIncreased;
    static constexpr std::string_view SourceTicketsDecreased = SaveSource::TicketsDecreased;
    static constexpr std::string_view SourceBrainMapWordCountIncreased = SaveSource::BrainMapWordCountIncreased;
    static constexpr std::string_view SourcePointsIncreased = SaveSource::PointsIncreased;
    static constexpr std::string_view SourceMigration = SaveSource::Migration;
    static constexpr std::string_view SourceRetry = SaveSource::Retry;

    // Resource folders and files.
    static constexpr std::string_view DefaultMechanicsFolder = LevelCatalogue::DefaultMechanicsFolder;
    static constexpr std::string_view TurkishLevelsFile = LevelCatalogue::TurkishLevelsFile;
    static constexpr std::string_view EnglishLevelsFile = LevelCatalogue::EnglishLevelsFile;
    static constexpr std::string_view DailyPuzzlesFile = LevelCatalogue::DailyPuzzlesFile;
    static constexpr std::string_view FallingWordsDailyFolder = LevelCatalogue::FallingWordsDailyFolder;
    static constexpr std::string_view ThemeStoreFolder = LevelCatalogue::ThemeStoreFolder;
    static constexpr std::string_view ThemeStoreFile = LevelCatalogue::ThemeStoreFile;
    static constexpr std::string_view ThemeStoreFileSegmentB = LevelCatalogue::ThemeStoreFileSegmentB;

    // The live data manager, or null before one woke (or after its runtime was torn down).
    static DataManager* Instance();

    // Set in the scene: report the experiment dimension of test users at start-up.
    bool shouldSendCustomDimensionEvent = false;

    // The brain-rank ladder over this player's word counter; made once the record is loaded.
    std::unique_ptr<BrainSystem> brainSystem;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Retries a save that failed every few seconds, so progress is kept as soon as the disk allows.
    void Update(float dt) override;
    static constexpr float SaveRetryInterval = 5.0f;

    // ---- storage of the record ----
    // The player for this run: the stored record, else the migrated legacy one, else a new player.
    static Player Load();
    // Writes data under "AnalyticUserId"; on failure logs, reports "JsonSaveError" and leaves both
    // the record in memory and the stored value as they were.
    static bool Save(const Player& data, std::string_view source);
    // The default record with the ticket maximum of the user's variant.
    static Player GenerateNewPlayer();
    // Saves the live record (what companions call after changing it).
    bool Save(std::string_view source);
    // The stored record as JSON text, if it decrypts; for diagnostics (nothing is written).
    static std::optional<std::string> ReadStoredRecordJson(std::string* error = nullptr);

    const Player& GetPlayer() const { return store.Record(); }
    // Takes the stored record as the live one again (after an import wrote a new one).
    void ReloadPlayer();
    // True while a change is not yet on disk because its save failed; the next save retries.
    bool HasUnsavedChanges() const { return store.HasUnsavedChanges(); }

    // ---- progress ----
    void LevelPassed();
    void DailyPuzzlePassed();
    void SetCustomCurrentLevelId(int id);

    // ---- coins and power-ups ----
    int GetCoins() const { return wallet.Count(Stock::Coins); }
    void AddCoins(int addedCoins);
    void DecreaseCoins(int coins);
    int GetHintCount() const { return wallet.Count(Stock::Hints); }
    void AddHintCount(int count);
    void DecreaseHintCount();
    int GetShuffleCount() const { return wallet.Count(Stock::Shuffles); }
    void AddShuffleCount(int count);
    void DecreaseShuffleCount();
    int GetRevealCount() const { return wallet.Count(Stock::Reveals); }
    void AddRevealCount(int count);
    void DecreaseRevealCount();

    // ---- tickets ----
    bool HasTickets() const { return wallet.Count(Stock::Tickets) > 0; }
    int GetTickets() const { return wallet.Count(Stock::Tickets); }
    bool IsTicketsFull() const { return wallet.IsTicketsFull(); }
    bool IsTicketsEmpty() const { return wallet.Count(Stock::Tickets) == 0; }
    void ConsumeTicket();
    void IncreaseTickets(int amount, bool notify);

    // ---- brain ranks and points (for the brain system and the board) ----
    void IncreaseWordCount(int amount);
    void SetIncreasedBrainRank(int newRank);
    void IncreasePoints();

    // ---- themes ----
    const std::vector<int32_t>& GetAvailableThemeIds() const { return store.Record().GetAvailableThemeIds(); }
    void AddThemeIdToAvailableThemes(int themeId);
    const std::vector<Theme>& GetThemeData() const { return catalogue.Themes(); }
    const Theme* GetThemeNameById(int id) const;
    int GetThemeIndexById(int id) const;
    int GetThemeRewardIfEarned();

    // ---- dictionary master ----
    float GetDictionaryMasterPercent() const;
    int GetPreviousDictionaryCheckpoint() const { return 0; }
    int GetNextDictionaryCheckpoint() const { return Constants::FoundExtraLetterRewardLimit; }
    int GetCurrentDictionaryPoints() const { return store.Record().GetFoundExtraLetterCount(); }
    int GetDictionaryMasterCoinReward() const { return Constants::CoinRewardForDictionaryMaster(); }
    bool AddFoundLetterCountToDictionaryCounter(int count);

    // ---- level-progress coin reward ----
    int GetCoinRewardLimit() const;
    int GetCurrentCoinRewardProgress() const;
    int GetCoinRewardIfEarned() const;

    // ---- daily puzzles ----
    RewardList GetDailyPuzzleRewards(int dayCount) const;
    RewardList GetCurrentDailyPuzzleRewards();
    Enums::RewardOfDayState GetRewardOfDayState(int dayCount) const;

    // ---- chest ----
    void SetChestUnlockLevel(int levelDelay);
    int GetChestUnlockLevel() const { return progress.GetChestUnlockLevel(); }
    void ClaimChest() { progress.ClaimChest(); }
    bool IsChestClaimed() const { return progress.IsChestClaimed(); }

    // ---- combo and the words of the current level ----
    int GetComboCount() const;
    void IncrementComboCount();
    void ResetComboSystem();
    void SaveWrittenWordToPreferences(const std::string& foundWord);
    void ResetWrittenWordsOfPreferences();

    // ---- installation and identity ----
    std::string GetUuid();
    std::string GetInitialInstallAppVersion() const;
    int64_t GetAppInstallTimeStamp() const;
    int GetTotalDaysSinceInstall() const;
    bool IsAppInstalledBefore12700() const;

    // ---- interstitial counters ----
    int GetInterstitialUnseenLevelCount() const;
    void ResetInterstitialUnseenLevelCounter();
    int GetInterstitialIntervalValue();
    void SetInterstitialIntervalValue(int value);

    void RestoreMissingThemes();

    // ---- level catalogue ----
    static Enums::GameMechanics GetUsersGameMechanics();
    static bool IsFallingWordsMechanics();
    void LoadLevels();
    int LevelsCount();
    int DailyLevelsCount();
    int GetCurrentLevelId();
    std::optional<Models::Level> GetNextLevel();
    int GetNextDailyPuzzleId();
    int GetTotalDailyPuzzleCount() { return DailyLevelsCount(); }
    int GetNextAvailableDailyPuzzleCount();
    std::optional<Models::Level> GetNextDailyPuzzle();
    static bool CanPlayDailyPuzzleToday();
    static void SaveLastDailyLevelPlayedDateIfEmpty();
    const std::string& GetFallingWordsNormalPath() const { return catalogue.GetFallingWordsNormalPath(); }
    const std::string& GetFallingWordsDailyLevelPath() const { return catalogue.GetFallingWordsDailyLevelPath(); }

    // The live record and the main preference values as indented JSON (--dump-state).
    std::string DumpState() const;

    ITicketSystemCompanion* GetTicketSystem();

private:
    static void RaisePlayerDataIsChanged();
    void ReportFailedLegacyRead();
    Engine::Routine ReportInitialResources();

    PlayerStore store;
    Wallet wallet{store, [] { RaisePlayerDataIsChanged(); }};
    LevelCatalogue catalogue;
    InstallInfo installInfo;
    AdCounters adCounters{installInfo};
    LevelProgress progress{store, catalogue, adCounters, [] { RaisePlayerDataIsChanged(); }};
};

}  // namespace Core::Data

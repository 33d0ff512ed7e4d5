#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/BrainSystem.h"
#include "core/data/Player.h"
#include "core/data/ThemeStoreData.h"
#include "core/enums/GameMechanics.h"
#include "core/enums/RewardOfDayState.h"
#include "core/enums/RewardType.h"
#include "core/models/Level.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Core::Data {

// The ticket companion on the data manager's object, as far as the data manager needs it.
class ITicketSystemCompanion {
public:
    virtual ~ITicketSystemCompanion() = default;
    // A ticket was just spent: keep the refill start if none is kept and start the count-down.
    virtual void TicketConsumed() = 0;
};

// (reward type, amount) pairs in reward-dialog order.
using RewardList = std::vector<std::pair<Enums::RewardType, int>>;

// The one service through which the game reads and changes the player's persistent state: the live
// player record (saved in full after every change), counters and markers kept in the preferences
// store, the theme catalogue and the level catalogue.
//
// One lives on a service node of the first scene and survives every scene change; a later copy
// destroys itself. Every change operation saves the record with its own source tag; the ones that
// change what the header and footer show (coins, power-up stocks, tickets, the current level) then
// raise PlayerDataIsChanged.
class DataManager : public Engine::Component {
public:
    // Source tags of the saves (they name the change in a failure report).
    static constexpr std::string_view SourceLevelPassed = "LevelPassed";
    static constexpr std::string_view SourceDailyLevelPassed = "DailyLevelPassed";
    static constexpr std::string_view SourceCustomLevelIdSet = "CustomLevelIdSet";
    static constexpr std::string_view SourceCoinIncreased = "CoinIncreased";
    static constexpr std::string_view SourceCoinDecreased = "CoinDecreased";
    static constexpr std::string_view SourceHintIncreased = "HintIncreased";
    static constexpr std::string_view SourceHintDecreased = "HintDecreased";
    static constexpr std::string_view SourceShuffleIncreased = "ShuffleIncreased";
    static constexpr std::string_view SourceShuffleDecreased = "ShuffleDecreased";
    static constexpr std::string_view SourceRevealIncreased = "RevealIncreased";
    static constexpr std::string_view SourceRevealDecreased = "RevealDecreased";
    static constexpr std::string_view SourceThemeIdAdded = "ThemeIdAdded";
    static constexpr std::string_view SourceExtraFoundLetterCountIncreased = "ExtraFoundLetterCountIncreased";
    static constexpr std::string_view SourceTicketsIncreased = "TicketsIncreased";
    static constexpr std::string_view SourceTicketsDecreased = "TicketsDecreased";
    static constexpr std::string_view SourceBrainMapWordCountIncreased = "BrainMapWordCountIncreased";
    static constexpr std::string_view SourcePointsIncreased = "PointsIncreased";
    static constexpr std::string_view SourceMigration = "Migration";
    static constexpr std::string_view SourceRetry = "Retry";

    // Resource folders and files.
    static constexpr std::string_view DefaultMechanicsFolder = "Data/LevelData/DefaultMechanics";
    static constexpr std::string_view TurkishLevelsFile = "LevelData.json";
    static constexpr std::string_view EnglishLevelsFile = "LevelDataEnglish.json";
    static constexpr std::string_view DailyPuzzlesFile = "DailyPuzzlesData.json";
    static constexpr std::string_view FallingWordsDailyFolder = "Data/LevelData/FallingWordsMechanicsV3/FWDailyLevels";
    static constexpr std::string_view ThemeStoreFolder = "Data/ThemeStoreData";
    static constexpr std::string_view ThemeStoreFile = "ThemeStoreData.json";
    static constexpr std::string_view ThemeStoreFileSegmentB = "ThemeStoreData2.json";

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

    const Player& GetPlayer() const { return player; }
    // Takes the stored record as the live one again (after an import wrote a new one).
    void ReloadPlayer();
    // True while a change is not yet on disk because its save failed; the next save retries.
    bool HasUnsavedChanges() const { return unsavedChanges; }

    // ---- progress ----
    void LevelPassed();
    void DailyPuzzlePassed();
    void SetCustomCurrentLevelId(int id);

    // ---- coins and power-ups ----
    int GetCoins() const { return player.GetCoins(); }
    void AddCoins(int addedCoins);
    void DecreaseCoins(int coins);
    int GetHintCount() const { return player.GetHintCount(); }
    void AddHintCount(int count);
    void DecreaseHintCount();
    int GetShuffleCount() const { return player.GetShuffleCount(); }
    void AddShuffleCount(int count);
    void DecreaseShuffleCount();
    int GetRevealCount() const { return player.GetRevealCount(); }
    void AddRevealCount(int count);
    void DecreaseRevealCount();

    // ---- tickets ----
    bool HasTickets() const { return player.HasTickets(); }
    int GetTickets() const { return player.GetTickets(); }
    bool IsTicketsFull() const;
    bool IsTicketsEmpty() const { return player.GetTickets() == 0; }
    void ConsumeTicket();
    void IncreaseTickets(int amount, bool notify);

    // ---- brain ranks and points (for the brain system and the board) ----
    void IncreaseWordCount(int amount);
    void SetIncreasedBrainRank(int newRank);
    void IncreasePoints();

    // ---- themes ----
    const std::vector<int32_t>& GetAvailableThemeIds() const { return player.GetAvailableThemeIds(); }
    void AddThemeIdToAvailableThemes(int themeId);
    const std::vector<Theme>& GetThemeData() const { return themeData; }
    const Theme* GetThemeNameById(int id) const;
    int GetThemeIndexById(int id) const;
    int GetThemeRewardIfEarned();

    // ---- dictionary master ----
    float GetDictionaryMasterPercent() const;
    int GetPreviousDictionaryCheckpoint() const { return 0; }
    int GetNextDictionaryCheckpoint() const { return Constants::FoundExtraLetterRewardLimit; }
    int GetCurrentDictionaryPoints() const { return player.GetFoundExtraLetterCount(); }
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
    int GetChestUnlockLevel() const { return levelToClaimChest; }
    void ClaimChest() { chestClaimedInThisSession = true; }
    bool IsChestClaimed() const { return chestClaimedInThisSession; }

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
    const std::string& GetFallingWordsNormalPath() const { return fallingWordsNormalPath; }
    const std::string& GetFallingWordsDailyLevelPath() const { return fallingWordsDailyLevelPath; }

    // The live record and the main preference values as indented JSON (--dump-state).
    std::string DumpState() const;

    ITicketSystemCompanion* GetTicketSystem();

private:
    // Saves the live record and remembers whether it reached the disk.
    void SaveChange(std::string_view source);
    void RaisePlayerDataIsChanged();
    void LoadThemeCatalogue();
    void ReportFailedLegacyRead();
    Engine::Routine ReportInitialResources();
    void CountLevelsIfNeeded();

    Player player;
    bool unsavedChanges = false;
    float saveRetryTimer = 0.0f;
    std::vector<Theme> themeData;
    bool chestClaimedInThisSession = false;
    int levelToClaimChest = -1;
    ITicketSystemCompanion* ticketSystem = nullptr;

    // The mechanic is decided once for the user; IsFallingWordsMechanics is asked from everywhere.
    static inline Enums::GameMechanics gameMechanics = Enums::GameMechanics::DefaultMechanics;
    std::vector<Models::Level> levels;
    std::vector<Models::Level> dailyPuzzles;
    std::string fallingWordsNormalPath;
    std::string fallingWordsDailyLevelPath;
    int levelsCount = -1;
    int dailyLevelsCount = -1;
};

}  // namespace Core::Data

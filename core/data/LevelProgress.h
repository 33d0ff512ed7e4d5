#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/data/AdCounters.h"
#include "core/data/LevelCatalogue.h"
#include "core/data/PlayerStore.h"
#include "core/enums/RewardOfDayState.h"
#include "core/enums/RewardType.h"
#include "core/models/Level.h"

namespace Core::Data {

// (reward type, amount) pairs in reward-dialog order.
using RewardList = std::vector<std::pair<Enums::RewardType, int>>;

// Where the player stands and what that earns: the current level and daily puzzle, passing them,
// the themes unlocked on the way, the rewards due (level-progress coins, a theme, the dictionary
// master, the daily puzzle's prize) and the chest's level.
class LevelProgress {
public:
    LevelProgress(PlayerStore& store, LevelCatalogue& catalogue, AdCounters& adCounters,
                  std::function<void()> shownValuesChanged)
        : store(store),
          catalogue(catalogue),
          adCounters(adCounters),
          shownValuesChanged(std::move(shownValuesChanged)) {}

    void LevelPassed();
    void DailyPuzzlePassed();
    // Developer tool only: does nothing outside a debug build.
    void SetCustomCurrentLevelId(int id);

    // The current level index, or -1 once every level is played.
    int GetCurrentLevelId();
    std::optional<Models::Level> GetNextLevel();
    // The next daily puzzle's index, or -1 once every one is played.
    int GetNextDailyPuzzleId();
    int GetNextAvailableDailyPuzzleCount();
    // The next daily puzzle, if one is left and today's is not played yet.
    std::optional<Models::Level> GetNextDailyPuzzle();
    static bool CanPlayDailyPuzzleToday();
    static void SaveLastDailyLevelPlayedDateIfEmpty();

    void AddThemeIdToAvailableThemes(int themeId);
    int GetThemeRewardIfEarned();
    // Once, in version 1.1: unlocks every theme whose level is already passed.
    void RestoreMissingThemes();

    float GetDictionaryMasterPercent() const;
    bool AddFoundLetterCountToDictionaryCounter(int count);

    int GetCoinRewardLimit() const;
    int GetCurrentCoinRewardProgress() const;
    int GetCoinRewardIfEarned() const;

    RewardList GetDailyPuzzleRewards(int dayCount) const;
    RewardList GetCurrentDailyPuzzleRewards();
    Enums::RewardOfDayState GetRewardOfDayState(int dayCount) const;

    // The chest goes to the latest level within levelDelay of the current one that is neither a
    // theme's level nor a level-progress coin level.
    void SetChestUnlockLevel(int levelDelay);
    int GetChestUnlockLevel() const { return levelToClaimChest; }
    void ClaimChest() { chestClaimedInThisSession = true; }
    bool IsChestClaimed() const { return chestClaimedInThisSession; }

private:
    PlayerStore& store;
    LevelCatalogue& catalogue;
    AdCounters& adCounters;
    std::function<void()> shownValuesChanged;
    bool chestClaimedInThisSession = false;
    int levelToClaimChest = -1;
};

}  // namespace Core::Data

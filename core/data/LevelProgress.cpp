/*
 * Turns the player's saved indexes into what comes next and what is owed: levels, daily puzzles,
 * themes, coin loops and the chest's level. Reads use the live record in the store, mostly checked
 * against the catalogue's sizes. Changes to the record go through store.Change, which edits it and
 * then saves it. Passing a level or puzzle then moves the ad counters and calls
 * shownValuesChanged. The date of the last daily puzzle is kept in the preferences, apart from the
 * player record. A returned -1 means nothing is left or nothing is due.
 */
#include "core/data/LevelProgress.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "core/data/Constants.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "core/data/SaveSources.h"
#include "engine/core/Printer.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

namespace {

constexpr Engine::Color kErrorColour{1.0f, 0.0f, 0.0f, 1.0f};

Engine::IPreferences& Prefs() {
    return Engine::Preferences::Instance();
}

std::string TodayText() {
    return GameClock::ShortDateText(GameClock::LocalToday());
}

}  // namespace

// ---------------------------------------------------------------- passing levels

void LevelProgress::LevelPassed() {
    // Change edits and saves before it returns, so the steps below run with the new index in the
    // record, whether or not the save succeeded.
    store.Change(SaveSource::LevelPassed, [](Player& p) { p.LevelPassed(); });
    adCounters.CountLevelFinished();
    shownValuesChanged();
    // Stores the raw record index, not GetCurrentLevelId, so passing the last level leaves the
    // catalogue's size here rather than -1.
    Prefs().SetInt(PrefKeys::CurrentLevelIdForTest, store.Record().GetCurrentLevelId());
}

void LevelProgress::DailyPuzzlePassed() {
    store.Change(SaveSource::DailyLevelPassed, [](Player& p) {
        p.DailyPuzzlePassed();
        // Written inside the edit, so the date is in the preferences before the record is saved.
        // From then on CanPlayDailyPuzzleToday is false until the local date changes.
        Prefs().SetString(PrefKeys::DailyPuzzleLastPlayedDate, TodayText());
    });
    adCounters.CountLevelFinished();
    shownValuesChanged();
}

void LevelProgress::SetCustomCurrentLevelId(int id) {
    // Comes first so that a non-debug build neither saves nor refreshes anything;
    // Player::SetCurrentLevelId has the same guard of its own.
    if constexpr (!Constants::IsDebug) return;
    store.Change(SaveSource::CustomLevelIdSet, [id](Player& p) { p.SetCurrentLevelId(id); });
    shownValuesChanged();
}

// ---------------------------------------------------------------- the next level and daily puzzle

int LevelProgress::GetCurrentLevelId() {
    const int id = store.Record().GetCurrentLevelId();
    // Indexes start at 0: with 100 levels, 99 is the last one playable, and 100 gives 101 > 100
    // and so -1.
    return id + 1 > catalogue.LevelsCount() ? -1 : id;
}

std::optional<Models::Level> LevelProgress::GetNextLevel() {
    return catalogue.LevelAt(store.Record().GetCurrentLevelId());
}

int LevelProgress::GetNextDailyPuzzleId() {
    const int id = store.Record().GetCurrentDailyPuzzleLevelId();
    return id + 1 > catalogue.DailyLevelsCount() ? -1 : id;
}

int LevelProgress::GetNextAvailableDailyPuzzleCount() {
    return std::min(Constants::MaxDailyPuzzleNotificationCount,
                    catalogue.DailyLevelsCount() - store.Record().GetCurrentDailyPuzzleLevelId());
}

std::optional<Models::Level> LevelProgress::GetNextDailyPuzzle() {
    const int id = store.Record().GetCurrentDailyPuzzleLevelId();
    // Tested before the date, because CanPlayDailyPuzzleToday stores today's date when there is
    // none; with no puzzle left, nothing is written.
    if (catalogue.DailyLevelsCount() < id + 1) return std::nullopt;
    if (!CanPlayDailyPuzzleToday()) return std::nullopt;
    return catalogue.DailyPuzzleAt(id);
}

// ---------------------------------------------------------------- themes

void LevelProgress::AddThemeIdToAvailableThemes(int themeId) {
    store.Change(SaveSource::ThemeIdAdded, [themeId](Player& p) { p.AddThemeId(themeId); });
}

int LevelProgress::GetThemeRewardIfEarned() {
    const int current = GetCurrentLevelId();
    const Theme* next = FindNextThemeToBeUnlocked(catalogue.Themes(), store.Record().GetAvailableThemeIds(), current);
    if (!next) return -1;
    Engine::Printer::Print("ThemeLevelReq: " + std::to_string(next->levelRequirement) +
                           " - CurrentLevel: " + std::to_string(current));
    // Equality, not "at least": the theme is reported only while the current level is exactly the
    // required one.
    return next->levelRequirement == current ? next->themeId : -1;
}

void LevelProgress::RestoreMissingThemes() {
    Engine::IPreferences& prefs = Prefs();
    if (GameContext::AppVersion() != "1.1" || prefs.GetInt(PrefKeys::IsMissingThemesRestoredForV1100) == 1) return;
    const int current = GetCurrentLevelId();
    for (const Theme& theme : catalogue.Themes()) {
        // Each call saves the whole record, even for a theme already owned, which
        // Player::AddThemeId leaves alone.
        if (theme.levelRequirement <= current) AddThemeIdToAvailableThemes(theme.themeId);
    }
    // Set only after the loop, so a run that is cut short starts over next time; repeating it adds
    // no theme twice.
    prefs.SetInt(PrefKeys::IsMissingThemesRestoredForV1100, 1);
}

// ---------------------------------------------------------------- dictionary master

float LevelProgress::GetDictionaryMasterPercent() const {
    // A fraction, not a number out of 100. It can reach 1 or more, since one call to the counter
    // takes off at most one limit.
    return static_cast<float>(store.Record().GetFoundExtraLetterCount()) /
           static_cast<float>(Constants::FoundExtraLetterRewardLimit);
}

bool LevelProgress::AddFoundLetterCountToDictionaryCounter(int count) {
    bool rewardDue = false;
    store.Change(SaveSource::ExtraFoundLetterCountIncreased,
                 [&](Player& p) { rewardDue = p.AddFoundExtraLetterCount(count); });
    return rewardDue;
}

// ---------------------------------------------------------------- level-progress coin reward

int LevelProgress::GetCoinRewardLimit() const {
    // The length of the coin loop the player is in; it must agree with the two loop lengths in
    // GetCurrentCoinRewardProgress.
    return store.Record().GetCurrentLevelId() <= 4 ? 4 : 5;
}

int LevelProgress::GetCurrentCoinRewardProgress() const {
    const int level = store.Record().GetCurrentLevelId();
    // The first loop has four levels and later ones five. Level 3 gives 3, level 4 gives 0, level
    // 5 gives (5 - 4) % 5 = 1, level 8 gives 4 and level 9 gives 0 again.
    return level < 5 ? level % 4 : (level - 4) % 5;
}

int LevelProgress::GetCoinRewardIfEarned() const {
    // Progress is 0 at levels 4, 9, 14 and so on, and also at index 0.
    return GetCurrentCoinRewardProgress() == 0 ? Constants::CoinRewardPerLoop() : -1;
}

// ---------------------------------------------------------------- daily puzzles

RewardList LevelProgress::GetDailyPuzzleRewards(int dayCount) const {
    RewardList rewards{{Enums::RewardType::Coin, Constants::DailyPuzzleCoinReward}};
    // Comparing with 0 rather than 1 matters for -1, which GetCurrentDailyPuzzleRewards passes
    // once every puzzle is played: -1 % 2 is -1, so it counts as odd.
    if (dayCount % 2 != 0) {
        rewards.emplace_back(
            LevelCatalogue::IsFallingWordsMechanics() ? Enums::RewardType::Reveal : Enums::RewardType::Shuffle, 1);
    } else {
        rewards.emplace_back(Enums::RewardType::Hint, 1);
    }
    return rewards;
}

RewardList LevelProgress::GetCurrentDailyPuzzleRewards() {
    return GetDailyPuzzleRewards(GetNextDailyPuzzleId());
}

Enums::RewardOfDayState LevelProgress::GetRewardOfDayState(int dayCount) const {
    // Compared with the record's index, so that once every day is played they all read as solved.
    const int next = store.Record().GetCurrentDailyPuzzleLevelId();
    if (dayCount < next) return Enums::RewardOfDayState::Solved;
    return dayCount == next ? Enums::RewardOfDayState::Active : Enums::RewardOfDayState::Locked;
}

bool LevelProgress::CanPlayDailyPuzzleToday() {
    Engine::IPreferences& prefs = Prefs();
    const auto today = GameClock::LocalToday();
    const std::string stored = prefs.GetString(PrefKeys::DailyPuzzleLastPlayedDate);
    if (stored.empty()) {
        // With no date stored, today is recorded as if already played, so the first daily puzzle
        // opens on the next local day.
        prefs.SetString(PrefKeys::DailyPuzzleLastPlayedDate, GameClock::ShortDateText(today));
        return false;
    }
    std::chrono::year_month_day date;
    if (!GameClock::ParseShortDate(stored, date)) {
        // A date we cannot read must not lock the player out of the daily puzzles for good.
        Engine::Printer::Print("dailyPuzzleLastPlayedDate is not a date: " + stored, kErrorColour);
        return true;
    }
    // Any other date will do, even a later one, so a device clock that was set back does not block
    // the puzzle.
    return date != today;
}

void LevelProgress::SaveLastDailyLevelPlayedDateIfEmpty() {
    if (Prefs().GetString(PrefKeys::DailyPuzzleLastPlayedDate).empty())
        Prefs().SetString(PrefKeys::DailyPuzzleLastPlayedDate, TodayText());
}

// ---------------------------------------------------------------- chest

void LevelProgress::SetChestUnlockLevel(int levelDelay) {
    const int current = GetCurrentLevelId();
    // Tries the farthest level first and steps back to the current one. From level 7 with a delay
    // of 3, if 10 is a theme level, 9 is skipped as a coin level and 8 gets the chest. When no
    // level fits, the earlier chest level stays.
    for (int candidate = current + levelDelay; candidate >= current; --candidate) {
        const bool themeLevel = std::any_of(catalogue.Themes().begin(), catalogue.Themes().end(),
                                            [candidate](const Theme& t) { return t.levelRequirement == candidate; });
        // The coin test matches levels 4, 9, 14 and so on, and must change together with
        // GetCurrentCoinRewardProgress.
        if (themeLevel || (candidate - 4) % 5 == 0) continue;
        levelToClaimChest = candidate;
        Engine::Printer::Print("chest placed at level " + std::to_string(candidate));
        return;
    }
}

}  // namespace Core::Data

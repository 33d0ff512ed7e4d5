/*
 * Keeps running totals as integers in the preferences store and turns them into a record, JSON or
 * display text. Writers go through AddToStat, RaiseStat and CountDailyPuzzleForStreak, which read
 * the stored value, work out the new one and write it straight back. Read collects the totals
 * later, so nothing is cached here and a missing key counts as 0.
 */
#include "core/stats/PlayerStatistics.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/data/GameClock.h"
#include "core/localization/StringService.h"
#include "engine/storage/Preferences.h"

namespace Core::Stats {

namespace {

int Get(std::string_view key) {
    return Engine::Preferences::Instance().GetInt(key, 0);
}

// Going through sys_days counts real calendar days across month and year ends: 31 January to 1
// February is 1. The result is negative when `to` is the earlier date.
int DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

}  // namespace

PlayerStatistics PlayerStatistics::Read(std::chrono::year_month_day today) {
    PlayerStatistics s;
    s.levelsSolved = Get(StatKeys::LevelsSolved);
    s.dailyPuzzlesSolved = Get(StatKeys::DailyPuzzlesSolved);
    s.wordsFound = Get(StatKeys::WordsFound);
    s.extraWordsFound = Get(StatKeys::ExtraWordsFound);
    s.hintsUsed = Get(StatKeys::HintsUsed);
    s.shufflesUsed = Get(StatKeys::ShufflesUsed);
    s.revealsUsed = Get(StatKeys::RevealsUsed);
    s.coinsEarned = Get(StatKeys::CoinsEarned);
    s.coinsSpent = Get(StatKeys::CoinsSpent);
    s.longestCombo = Get(StatKeys::LongestCombo);
    s.secondsPlayed = Get(StatKeys::SecondsPlayed);
    // The stored streak is used only when the date parses and lies 0 or 1 days back; otherwise
    // dailyStreak keeps its default 0. The store itself is not reset here.
    std::chrono::year_month_day last{};
    const std::string lastText = Engine::Preferences::Instance().GetString(StatKeys::DailyStreakLastDate);
    if (Data::GameClock::ParseShortDate(lastText, last) && DaysBetween(last, today) <= 1 &&
        DaysBetween(last, today) >= 0)
        s.dailyStreak = Get(StatKeys::DailyStreak);
    return s;
}

PlayerStatistics PlayerStatistics::Read() {
    return Read(Data::GameClock::LocalToday());
}

Engine::OrderedJson PlayerStatistics::ToJson() const {
    Engine::OrderedJson j = Engine::OrderedJson::object();
    j["levelsSolved"] = levelsSolved;
    j["dailyPuzzlesSolved"] = dailyPuzzlesSolved;
    j["wordsFound"] = wordsFound;
    j["extraWordsFound"] = extraWordsFound;
    j["hintsUsed"] = hintsUsed;
    j["shufflesUsed"] = shufflesUsed;
    j["revealsUsed"] = revealsUsed;
    j["coinsEarned"] = coinsEarned;
    j["coinsSpent"] = coinsSpent;
    j["longestCombo"] = longestCombo;
    j["secondsPlayed"] = secondsPlayed;
    j["dailyStreak"] = dailyStreak;
    return j;
}

void AddToStat(std::string_view key, int amount) {
    if (amount <= 0) return;
    const int now = Get(key);
    // Comparing with INT_MAX - amount avoids overflowing the sum, and the subtraction cannot
    // overflow because amount is positive here.
    const int next = now > INT_MAX - amount ? INT_MAX : now + amount;
    Engine::Preferences::Instance().SetInt(key, next);
}

void RaiseStat(std::string_view key, int value) {
    if (value > Get(key)) Engine::Preferences::Instance().SetInt(key, value);
}

void CountDailyPuzzleForStreak(std::chrono::year_month_day day) {
    auto& prefs = Engine::Preferences::Instance();
    std::chrono::year_month_day last{};
    int streak = 1;
    // With a streak of 4 last counted on 3 March, solving on 3 March keeps 4 and on 4 March gives
    // 5. A longer gap, an earlier day or an unreadable date leaves the initial 1.
    if (Data::GameClock::ParseShortDate(prefs.GetString(StatKeys::DailyStreakLastDate), last)) {
        const int gap = DaysBetween(last, day);
        if (gap == 0)
            streak = std::max(1, Get(StatKeys::DailyStreak));
        else if (gap == 1)
            streak = Get(StatKeys::DailyStreak) + 1;
    }
    prefs.SetInt(StatKeys::DailyStreak, streak);
    prefs.SetString(StatKeys::DailyStreakLastDate, Data::GameClock::ShortDateText(day));
}

std::string FormatPlayTime(int seconds) {
    using Enums::StringKeys;
    using Localization::StringService;
    if (seconds < 0) seconds = 0;
    // 3900 seconds give 1 hour and 5 minutes, shown with the minutes padded to "05"; seconds
    // appear only below one minute.
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    if (hours > 0) {
        char mm[8];
        std::snprintf(mm, sizeof mm, "%02d", minutes);
        return StringService::Get(StringKeys::SURE_X_SAAT, std::to_string(hours)) + " " +
               StringService::Get(StringKeys::SURE_X_DAKIKA, mm);
    }
    if (minutes > 0) return StringService::Get(StringKeys::SURE_X_DAKIKA, std::to_string(minutes));
    return StringService::Get(StringKeys::SURE_X_SANIYE, std::to_string(seconds));
}

}  // namespace Core::Stats

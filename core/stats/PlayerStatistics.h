#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/storage/Json.h"

namespace Core::Stats {

// The player's lifetime figures shown on the statistics screen. Each lives under its own key in the
// preferences store, so a figure moves with an exported save and survives a reinstall of the record.
struct PlayerStatistics {
    int levelsSolved = 0;
    int dailyPuzzlesSolved = 0;
    int wordsFound = 0;
    int extraWordsFound = 0;
    int hintsUsed = 0;
    int shufflesUsed = 0;
    int revealsUsed = 0;
    int coinsEarned = 0;
    int coinsSpent = 0;
    int longestCombo = 0;
    int secondsPlayed = 0;
    // Daily puzzles solved on consecutive days up to today (or yesterday: today's may still come).
    int dailyStreak = 0;

    // The figures as stored now; dailyStreak already reads 0 when the last solved day is older than
    // yesterday.
    static PlayerStatistics Read(std::chrono::year_month_day today);
    static PlayerStatistics Read();

    Engine::OrderedJson ToJson() const;
};

// Preference keys of the figures (ints unless said otherwise).
namespace StatKeys {
inline constexpr std::string_view LevelsSolved = "statsLevelsSolved";
inline constexpr std::string_view DailyPuzzlesSolved = "statsDailyPuzzlesSolved";
inline constexpr std::string_view WordsFound = "statsWordsFound";
// Extra words share the dictionary master's own running total.
inline constexpr std::string_view ExtraWordsFound = "dictionaryMasterTotalWordCount";
inline constexpr std::string_view HintsUsed = "statsHintsUsed";
inline constexpr std::string_view ShufflesUsed = "statsShufflesUsed";
inline constexpr std::string_view RevealsUsed = "statsRevealsUsed";
inline constexpr std::string_view CoinsEarned = "statsCoinsEarned";
inline constexpr std::string_view CoinsSpent = "statsCoinsSpent";
inline constexpr std::string_view LongestCombo = "statsLongestCombo";
inline constexpr std::string_view SecondsPlayed = "statsSecondsPlayed";
inline constexpr std::string_view DailyStreak = "statsDailyStreak";
// String: the short date of the last daily puzzle that counted for the streak.
inline constexpr std::string_view DailyStreakLastDate = "statsDailyStreakLastDate";
}  // namespace StatKeys

// Adds amount to an int figure (saturating, never below 0).
void AddToStat(std::string_view key, int amount);
// Raises an int figure to value when value is larger.
void RaiseStat(std::string_view key, int value);
// Counts a daily puzzle solved on day: the streak grows when the last one was the day before, stays
// when it was the same day, and starts again at 1 otherwise.
void CountDailyPuzzleForStreak(std::chrono::year_month_day day);

// "1 h 05 min", "12 min", "45 s" (in the current language): the time played as the screen shows it.
std::string FormatPlayTime(int seconds);

}  // namespace Core::Stats

/*
 * Checks the player's figures from both ends: written directly through the counting functions, and
 * gathered by a StatisticsCounter that listens to the event hub. Either way the figures are read
 * back with PlayerStatistics::Read, so writing and reading are tested together. The daily streak
 * depends on dates, so the tests pass the day in.
 */
#include <gtest/gtest.h>

#include "core/localization/LanguageManager.h"
#include "core/stats/PlayerStatistics.h"
#include "core/stats/StatisticsCounter.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using namespace std::chrono;
using Core::Stats::PlayerStatistics;

class PlayerStatisticsTest : public DataTesting::DataFixture {};

TEST_F(PlayerStatisticsTest, TheDailyStreakGrowsOnNextDaysAndLapsesAfterAMissedOne) {
    // Later days are reached through sys_days, because a year_month_day has no operator for adding
    // days.
    const year_month_day d1{2024y, May, 20d};
    const struct {
        const char* name;
        std::vector<year_month_day> solved;
        year_month_day today;
        int streak;
    } cases[] = {
        {"none yet", {}, d1, 0},
        {"one today", {d1}, d1, 1},
        {"two days running", {d1, year_month_day{sys_days(d1) + days(1)}}, year_month_day{sys_days(d1) + days(1)}, 2},
        {"twice the same day", {d1, d1}, d1, 1},
        {"still on the next day", {d1}, year_month_day{sys_days(d1) + days(1)}, 1},
        {"lapsed after a missed day", {d1}, year_month_day{sys_days(d1) + days(2)}, 0},
        {"starts again after a gap",
         {d1, year_month_day{sys_days(d1) + days(3)}},
         year_month_day{sys_days(d1) + days(3)},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The streak is stored in the preferences, so each case starts by wiping what the one
        // before it wrote.
        prefs->DeleteAll();
        for (const auto& day : c.solved) Core::Stats::CountDailyPuzzleForStreak(day);
        // A lapse shows up at reading time: the same single solved day reads as 1 on the next day
        // and as 0 two days later, with nothing written in between.
        EXPECT_EQ(PlayerStatistics::Read(c.today).dailyStreak, c.streak);
    }
}

TEST_F(PlayerStatisticsTest, FiguresOnlyGrowAndTimeReadsInTheLanguage) {
    Core::Stats::AddToStat(Core::Stats::StatKeys::CoinsEarned, 40);
    // A negative amount is ignored, so the total stays 40.
    Core::Stats::AddToStat(Core::Stats::StatKeys::CoinsEarned, -10);
    Core::Stats::RaiseStat(Core::Stats::StatKeys::LongestCombo, 4);
    // RaiseStat keeps the highest value, so 2 does not replace 4.
    Core::Stats::RaiseStat(Core::Stats::StatKeys::LongestCombo, 2);
    const PlayerStatistics s = PlayerStatistics::Read();
    EXPECT_EQ(s.coinsEarned, 40);
    EXPECT_EQ(s.longestCombo, 4);

    Core::Localization::LanguageManager::ChangeLanguage(Core::Enums::GameLanguage::English);
    EXPECT_EQ(Core::Stats::FormatPlayTime(45), "45 s");
    // 725 seconds are 12 minutes and 5 seconds; from one minute up the seconds are dropped.
    EXPECT_EQ(Core::Stats::FormatPlayTime(12 * 60 + 5), "12 min");
    // Beside hours, the minutes are padded to two digits, so 5 becomes "05".
    EXPECT_EQ(Core::Stats::FormatPlayTime(3600 + 5 * 60), "1 h 05 min");
    Core::Localization::LanguageManager::ChangeLanguage(Core::Enums::GameLanguage::Turkish);
    EXPECT_EQ(Core::Stats::FormatPlayTime(3600 + 5 * 60), "1 sa 05 dk");
}

}  // namespace

namespace {

TEST_F(PlayerStatisticsTest, TheCounterTakesItsFiguresFromTheEventHub) {
    // The services come first, since they provide the hub and data manager that feed the counter.
    // The steps that follow run before the first event is sent.
    Core::Data::DataManager* data = StartServices();
    Engine::Node::Create("StatisticsCounter", Scene())->AddComponent<Core::Stats::StatisticsCounter>();
    Step(2);
    data->AddCoins(50);
    data->DecreaseCoins(30);
    data->DecreaseCoins(100000);  // refused by the balance: nothing spent
    hub->PowerUpUsed(Core::Enums::PowerUpType::Hint);
    hub->PowerUpUsed(Core::Enums::PowerUpType::Hint);
    hub->PowerUpUsed(Core::Enums::PowerUpType::Reveal);
    hub->PowerUpButtonTapped(Core::Enums::PowerUpType::Shuffle);  // a tap alone spends nothing
    // Four words in a row with nothing between them count both as words found and as a combo of 4.
    for (int i = 0; i < 4; ++i) hub->WordSolved();
    const Core::Models::Level level;
    hub->LevelFinished(level);
    hub->DailyPuzzleFinished();
    StepSeconds(12.0f);

    // The finished daily puzzle was counted under the current date, so the streak is read for the
    // local today; a date two days later would show it as lapsed.
    const PlayerStatistics s = PlayerStatistics::Read(Core::Data::GameClock::LocalToday());
    EXPECT_EQ(s.coinsEarned, 50);
    EXPECT_EQ(s.coinsSpent, 30);
    EXPECT_EQ(s.hintsUsed, 2);
    EXPECT_EQ(s.revealsUsed, 1);
    EXPECT_EQ(s.shufflesUsed, 0);
    EXPECT_EQ(s.wordsFound, 4);
    EXPECT_EQ(s.longestCombo, 4);
    EXPECT_EQ(s.levelsSolved, 1);
    EXPECT_EQ(s.dailyPuzzlesSolved, 1);
    EXPECT_EQ(s.dailyStreak, 1);
    // The bound is a minimum below the 12 seconds stepped above, so the test does not depend on
    // the exact moment at which play time is written.
    EXPECT_GE(s.secondsPlayed, 10);
}

}  // namespace

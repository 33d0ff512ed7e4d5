/*
 * Checks how a Player record changes through its own methods and how it is written to and read
 * from JSON. Tests start either from DataManager::GenerateNewPlayer, whose ticket count depends on
 * the "ticket_system_exp" preference, or from a plainly constructed Player, which has no tickets.
 * The fixture's prefs and language feed the rules under test, and pointsAnnounced collects what
 * the header is told. A preference has to be set before the call it should affect, because the
 * same call gives another result without it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/data/DataManager.h"
#include "core/data/Player.h"
#include "engine/storage/Json.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Data::DataManager;
using Core::Data::Player;
using Core::Enums::GameLanguage;

class PlayerTest : public DataTesting::DataFixture {};

// The result is compared as text, so key order, spacing and the full set of keys all count. A
// field added to Player or moved within it fails the comparison until this string changes too.
// Only the ticket count varies between variants.
std::string NewPlayerJson(int tickets) {
    return "{\"coins\":240,\"gems\":0,\"currentLevelId\":0,\"currentLevelEnglishId\":0,\"currentDailyPuzzleId\":0,"
           "\"currentBonusLevelId\":0,\"availableThemeIds\":[0],\"foundExtraLetterCount\":0,\"extraHintCount\":2,"
           "\"extraShuffleCount\":2,\"extraRevealCount\":2,\"wordCount\":0,\"brainRank\":0,\"tickets\":" +
           std::to_string(tickets) + ",\"points\":0}";
}

TEST_F(PlayerTest, NewPlayerJsonIsExactlyTheStoredForm) {
    // With no variant stored a new player has 0 tickets, and with "C" the same call gives 20, so
    // the preference is read at generation time.
    EXPECT_EQ(Engine::DumpCompact(DataManager::GenerateNewPlayer()), NewPlayerJson(0));
    prefs->SetString("ticket_system_exp", "C");
    EXPECT_EQ(Engine::DumpCompact(DataManager::GenerateNewPlayer()), NewPlayerJson(20));
}

TEST_F(PlayerTest, JsonRoundTripKeepsEveryValue) {
    prefs->SetString("ticket_system_exp", "D");
    // Must be on before IncreaseWordCount and SetIncreasedBrainRank below, or both would leave
    // their counters at 0 and the JSON would not show 44 and 2.
    prefs->SetInt("isBrainSystemAvailable", 1);
    prefs->SetInt("comboCount", 3);
    Player player = DataManager::GenerateNewPlayer();
    player.AddCoins(1000);
    player.LevelPassed(GameLanguage::Turkish);
    player.LevelPassed(GameLanguage::English);
    player.LevelPassed(GameLanguage::English);
    player.DailyPuzzlePassed();
    player.AddThemeId(7);
    player.AddThemeId(3);
    player.AddFoundExtraLetterCount(13);
    player.AddHintCount(4);
    player.DecreaseShuffleCount();
    player.AddRevealCount(9);
    player.IncreaseWordCount(44);
    player.SetIncreasedBrainRank(2);
    // Variant "D" starts the player with 25 tickets, so one spent leaves the 24 expected in the
    // JSON.
    player.ConsumeTicket();
    player.IncreasePoints();

    const std::string json = Engine::DumpCompact(player);
    // The amounts build on the starting values: coins 240 + 1000 = 1240, hints 2 + 4 = 6, shuffles
    // 2 - 1 = 1, reveals 2 + 9 = 11, and points 3 combos * 100 = 300. Themes were added as 7 then
    // 3 but are stored sorted.
    EXPECT_EQ(json,
              "{\"coins\":1240,\"gems\":0,\"currentLevelId\":1,\"currentLevelEnglishId\":2,\"currentDailyPuzzleId\":1,"
              "\"currentBonusLevelId\":0,\"availableThemeIds\":[0,3,7],\"foundExtraLetterCount\":13,"
              "\"extraHintCount\":6,\"extraShuffleCount\":1,\"extraRevealCount\":11,\"wordCount\":44,\"brainRank\":2,"
              "\"tickets\":24,\"points\":300}");
    // Reading the text back covers the other direction, since a field could be written correctly
    // and still be missed by the reader.
    const std::optional<Player> back = Engine::ParseRecord<Player>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, player);
}

TEST_F(PlayerTest, AbsentKeysKeepTheConstructorValues) {
    const auto partial = Engine::ParseRecord<Player>("{\"coins\":5,\"availableThemeIds\":[0,4],\"unknown\":1}");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->GetCoins(), 5);
    EXPECT_EQ(partial->GetTickets(), 0);  // only a generated player gets the maximum
    EXPECT_EQ(partial->GetHintCount(), 2);
    EXPECT_EQ(partial->GetShuffleCount(), 2);
    EXPECT_EQ(partial->GetRevealCount(), 2);
    EXPECT_EQ(partial->GetAvailableThemeIds(), (std::vector<int32_t>{0, 4}));

    // Wrong kinds are not silently coerced: the record as a whole does not read.
    EXPECT_FALSE(Engine::ParseRecord<Player>("{\"coins\":1.5}"));
    // A number in quotes is refused as well, even though its text would convert to 12.
    EXPECT_FALSE(Engine::ParseRecord<Player>("{\"coins\":\"12\"}"));
    EXPECT_FALSE(Engine::ParseRecord<Player>("{\"availableThemeIds\":3}"));
}

TEST_F(PlayerTest, FoundExtraLettersTakeOffOneLimitPerCall) {
    // The limit is 50, and reaching it exactly is enough. 45 + 7 = 52 leaves 2 with a reward due,
    // while 0 + 120 leaves 70 because a single call takes off one limit, not two. 49 + 0 stays
    // below it and pays nothing.
    struct Case {
        int start, added, stored;
        bool rewardDue;
    };
    for (const Case& c : {Case{45, 7, 2, true}, Case{40, 7, 47, false}, Case{0, 120, 70, true}, Case{0, 50, 0, true},
                          Case{49, 0, 49, false}}) {
        Player player;
        // Sets the starting count through the public method. Each start is below 50, so this call
        // takes nothing off and the next one sees the count as given.
        player.AddFoundExtraLetterCount(c.start);
        EXPECT_EQ(player.AddFoundExtraLetterCount(c.added), c.rewardDue) << c.start << "+" << c.added;
        EXPECT_EQ(player.GetFoundExtraLetterCount(), c.stored) << c.start << "+" << c.added;
    }
}

TEST_F(PlayerTest, CoinsAndTicketsNeverGoBelowZero) {
    Player player;
    // Brings the balance to 99 whatever the constructor gives, so the next spend is exactly one
    // coin too much.
    player.CoinsSpent(player.GetCoins() - 99);
    ASSERT_EQ(player.GetCoins(), 99);
    // An unaffordable price is refused as a whole: the 99 coins stay, rather than being used up
    // towards the 100.
    player.CoinsSpent(100);
    EXPECT_EQ(player.GetCoins(), 99);
    player.CoinsSpent(99);
    EXPECT_EQ(player.GetCoins(), 0);
    player.CoinsSpent(-50);  // a negative price is no way to mint coins
    EXPECT_EQ(player.GetCoins(), 0);

    player.ConsumeTicket();
    EXPECT_EQ(player.GetTickets(), 0);
    EXPECT_FALSE(player.HasTickets());

    // A reward large enough to overflow saturates instead of wrapping negative.
    player.AddCoins(std::numeric_limits<int>::max());
    // The balance was 0, so the first addition lands exactly on the largest value and this one is
    // the first that goes past it.
    player.AddCoins(std::numeric_limits<int>::max());
    EXPECT_EQ(player.GetCoins(), std::numeric_limits<int32_t>::max());
}

TEST_F(PlayerTest, TicketIncreasesStopAtTheMaximum) {
    prefs->SetString("ticket_system_exp", "B");  // 15
    Player player = DataManager::GenerateNewPlayer();
    ASSERT_EQ(player.GetTickets(), 15);
    player.IncreaseTickets(3);
    EXPECT_EQ(player.GetTickets(), 15);
    // Four spent tickets bring 15 down to 11. The first increase then gives 14, and the second
    // would give 17 but stops at 15.
    for (int i = 0; i < 4; ++i) player.ConsumeTicket();
    player.IncreaseTickets(3);
    EXPECT_EQ(player.GetTickets(), 14);
    player.IncreaseTickets(3);
    EXPECT_EQ(player.GetTickets(), 15);

    // A stock above today's maximum (an older, larger variant) is not cut by an increase.
    player.SetInitialTickets(25);
    player.IncreaseTickets(1);
    EXPECT_EQ(player.GetTickets(), 25);
}

TEST_F(PlayerTest, ThemesStaySortedWithoutRepeats) {
    Player player;
    player.AddThemeId(7);
    player.AddThemeId(5);
    EXPECT_EQ(player.GetAvailableThemeIds(), (std::vector<int32_t>{0, 5, 7}));
    // Both ids are already owned, 0 from the constructor and 5 from above, so the list must stay
    // as it was.
    player.AddThemeId(5);
    player.AddThemeId(0);
    EXPECT_EQ(player.GetAvailableThemeIds(), (std::vector<int32_t>{0, 5, 7}));
}

TEST_F(PlayerTest, LevelCountersFollowTheGameLanguage) {
    Player player;
    // Calls without a language argument use the game's current one. Each language keeps its own
    // counter, so switching to Turkish shows 0 while the two English levels stay counted.
    language = GameLanguage::English;
    player.LevelPassed();
    player.LevelPassed();
    EXPECT_EQ(player.GetCurrentLevelId(), 2);
    language = GameLanguage::Turkish;
    EXPECT_EQ(player.GetCurrentLevelId(), 0);
    player.LevelPassed();
    EXPECT_EQ(player.GetCurrentLevelId(), 1);
    EXPECT_EQ(player.GetCurrentLevelId(GameLanguage::English), 2);

    // The developer jump does nothing in a release build.
    player.SetCurrentLevelId(40);
    EXPECT_EQ(player.GetCurrentLevelId(), Core::Data::Constants::IsDebug ? 40 : 1);
}

TEST_F(PlayerTest, BrainCountersMoveOnlyWhileTheBrainSystemIsOn) {
    Player player;
    player.IncreaseWordCount(4);
    player.SetIncreasedBrainRank(1);
    EXPECT_EQ(player.GetWordCount(), 0);
    EXPECT_EQ(player.GetBrainRank(), 0);
    prefs->SetInt("isBrainSystemAvailable", 1);
    // The same calls now count. A total of 4, not 8, shows that the words from before the switch
    // were dropped and not saved up.
    player.IncreaseWordCount(4);
    player.SetIncreasedBrainRank(1);
    EXPECT_EQ(player.GetWordCount(), 4);
    EXPECT_EQ(player.GetBrainRank(), 1);
}

TEST_F(PlayerTest, PointsAddTheComboCountTimesAHundredAndTellTheHeader) {
    Player player;
    player.IncreasePoints();  // no combo yet
    prefs->SetInt("comboCount", 4);
    player.IncreasePoints();
    EXPECT_EQ(player.GetPoints(), 400);
    // The first increase was worth 0 points, yet it is announced too, so the header hears about
    // each call.
    EXPECT_EQ(pointsAnnounced, (std::vector<int>{0, 400}));
}

}  // namespace

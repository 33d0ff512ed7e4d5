// The level catalogue of the data manager: the mechanic, the level lists, counts, next level and
// next daily puzzle, and the daily-puzzle date rule.

#include <gtest/gtest.h>

#include <string>

#include "core/data/DataManager.h"
#include "core/data/Hasher.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Data::DataManager;
using Core::Enums::GameLanguage;
using Core::Enums::GameMechanics;

// Plants records, segments and level files before StartServices runs, because the manager picks up
// the language, the mechanic and the level lists at that point.
class LevelCatalogueTest : public DataTesting::DataFixture {
protected:
    void StoreRecord(const std::string& json) {
        prefs->SetString("AnalyticUserId", *TARVO::Utils::Hasher::DoMeFavor(json));
    }
    // A segment counts only together with the test-user flag, so both are set; without the flag
    // the segment is ignored.
    void MakeTestUser(const char* segmentKey, int segment) {
        prefs->SetInt("isThisTestUser", 1);
        prefs->SetInt(segmentKey, segment);
    }
    // The topic carries the id, so FallingLevel(4) yields "FW4" and a test can tell from the topic
    // which file was read.
    std::string FallingLevel(int id) {
        return "{\"levelId\":" + std::to_string(id) + ",\"topic\":\"FW" + std::to_string(id) +
               "\",\"words\":[\"EV\"],\"board\":{\"letters\":[{\"wordId\":0,\"letterId\":0,\"letter\":\"E\"}]}}";
    }
};

TEST_F(LevelCatalogueTest, TheMechanicIsChosenOnceAndThenKept) {
    // The call is not a plain read: with nothing stored it decides and writes the choice, 1 for
    // the default mechanic and 2 for falling words.
    EXPECT_EQ(DataManager::GetUsersGameMechanics(), GameMechanics::DefaultMechanics);
    EXPECT_EQ(prefs->GetInt("gameMechanics"), 1);
    // Put into a falling-words segment later: the stored choice stands.
    MakeTestUser("userSegmentForFallingWords3", 2);
    EXPECT_EQ(DataManager::GetUsersGameMechanics(), GameMechanics::DefaultMechanics);

    struct Case {
        const char* key;
        int segment;
        bool falling;
    };
    // Segment 1 means the default mechanic under each of the three keys, while the higher segments
    // listed mean falling words.
    for (const Case& c : {Case{"userSegmentForFallingWords", 2, true}, Case{"userSegmentForFallingWords", 1, false},
                          Case{"userSegmentForFallingWords2", 2, true}, Case{"userSegmentForFallingWords2", 3, true},
                          Case{"userSegmentForFallingWords2", 1, false}, Case{"userSegmentForFallingWords3", 5, true},
                          Case{"userSegmentForFallingWords3", 1, false}}) {
        // Without this the mechanic stored by the previous case would be returned and the new
        // segment never looked at.
        prefs->DeleteAll();
        MakeTestUser(c.key, c.segment);
        EXPECT_EQ(DataManager::GetUsersGameMechanics(),
                  c.falling ? GameMechanics::FallingWordsMechanics : GameMechanics::DefaultMechanics)
            << c.key << "=" << c.segment;
        EXPECT_EQ(prefs->GetInt("gameMechanics"), c.falling ? 2 : 1);
    }
    prefs->DeleteAll();
    prefs->SetInt("userSegmentForFallingWords", 2);  // not a test user: no segment
    EXPECT_EQ(DataManager::GetUsersGameMechanics(), GameMechanics::DefaultMechanics);
    prefs->SetInt("gameMechanics", 7);  // not a mechanic: decided afresh
    EXPECT_EQ(DataManager::GetUsersGameMechanics(), GameMechanics::DefaultMechanics);
}

TEST_F(LevelCatalogueTest, TurkishHandsOutLevelsByPositionUntilTheLastOne) {
    // Ids start at 0, so 29 is the last of the 30 Turkish levels.
    StoreRecord("{\"currentLevelId\":29}");
    DataManager* manager = StartServices();
    EXPECT_FALSE(DataManager::IsFallingWordsMechanics());
    EXPECT_EQ(manager->LevelsCount(), 30);
    EXPECT_EQ(manager->DailyLevelsCount(), 25);
    EXPECT_EQ(manager->GetCurrentLevelId(), 29);
    ASSERT_TRUE(manager->GetNextLevel());
    // Asking again returns the same level; only LevelPassed moves the counter.
    EXPECT_EQ(manager->GetNextLevel()->topic, "TR29");

    // The counter now equals the number of levels. Past the end the id reads as -1, and asking for
    // a level prints an error and returns nothing.
    manager->LevelPassed();
    EXPECT_EQ(manager->GetCurrentLevelId(), -1);
    EXPECT_FALSE(manager->GetNextLevel());
    EXPECT_TRUE(PrintHas("ERROR Level OutOfRange: "));
}

TEST_F(LevelCatalogueTest, EnglishHasItsOwnListAndCounterAndNoDailyPuzzles) {
    // Two counters in one record: 20 for Turkish and 3 for English. The language decides which one
    // is used.
    StoreRecord("{\"currentLevelId\":20,\"currentLevelEnglishId\":3}");
    language = GameLanguage::English;
    DataManager* manager = StartServices();
    EXPECT_EQ(manager->LevelsCount(), 12);
    EXPECT_EQ(manager->GetNextLevel()->topic, "EN3");
    EXPECT_EQ(manager->DailyLevelsCount(), 0);
    EXPECT_EQ(manager->GetNextDailyPuzzleId(), -1);
    now += std::chrono::hours(48);
    // There is no English daily list, so moving the clock ahead two days opens nothing.
    EXPECT_FALSE(manager->GetNextDailyPuzzle());

    // Switching back reloads the lists and recounts.
    language = GameLanguage::Turkish;
    manager->LoadLevels();
    EXPECT_EQ(manager->LevelsCount(), 30);
    // The Turkish counter stayed at 20 while English was played from 3, so the topic is TR20 and
    // not TR3.
    EXPECT_EQ(manager->GetNextLevel()->topic, "TR20");
}

TEST_F(LevelCatalogueTest, AMissingLevelListMeansNoLevels) {
    // Removed before the services start, since the list is loaded then. The manager still starts
    // and reports zero levels.
    std::filesystem::remove(assets / "Data/LevelData/DefaultMechanics/LevelData.json");
    DataManager* manager = StartServices();
    EXPECT_EQ(manager->LevelsCount(), 0);
    EXPECT_EQ(manager->GetCurrentLevelId(), -1);
    EXPECT_FALSE(manager->GetNextLevel());
}

TEST_F(LevelCatalogueTest, FallingWordsReadsOneFilePerLevelFromTheSegmentsFolder) {
    // Segment 4 of this key selects the folder FWLevelsD, so the files below have to be written
    // there to be counted.
    MakeTestUser("userSegmentForFallingWords3", 4);
    for (int i = 0; i < 5; ++i)
        WriteAsset("Data/LevelData/FallingWordsMechanicsV3/FWLevelsD/FallingWordsLevel" + std::to_string(i) + ".json",
                   FallingLevel(i));
    for (int i = 0; i < 3; ++i)
        WriteAsset("Data/LevelData/FallingWordsMechanicsV3/FWDailyLevels/FWDailyLevel" + std::to_string(i) + ".json",
                   FallingLevel(100 + i));
    // Both ids point at the last entry: 4 of levels 0 to 4, and 2 of daily puzzles 0 to 2. The
    // daily files carry ids from 100, hence the topic FW102 further down.
    StoreRecord("{\"currentLevelId\":4,\"currentDailyPuzzleId\":2}");
    DataManager* manager = StartServices();

    EXPECT_TRUE(DataManager::IsFallingWordsMechanics());
    EXPECT_EQ(manager->GetFallingWordsNormalPath(), "Data/LevelData/FallingWordsMechanicsV3/FWLevelsD");
    EXPECT_EQ(manager->LevelsCount(), 5);
    EXPECT_EQ(manager->DailyLevelsCount(), 3);
    const auto level = manager->GetNextLevel();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->topic, "FW4");
    EXPECT_TRUE(level->board);

    now += std::chrono::hours(24);
    (void)DataManager::CanPlayDailyPuzzleToday();  // nothing stored yet: stores today
    // The call above made its own day the last played one, so the puzzle opens only after another
    // day has gone by.
    now += std::chrono::hours(24);
    const auto daily = manager->GetNextDailyPuzzle();
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->topic, "FW102");
    EXPECT_EQ(manager->GetDailyPuzzleRewards(1)[1].first, Core::Enums::RewardType::Reveal);

    // Level 4 was the last of five, so passing it leaves no level and the id reads -1, as with a
    // list in a single file.
    manager->LevelPassed();
    EXPECT_EQ(manager->GetCurrentLevelId(), -1);
    EXPECT_FALSE(manager->GetNextLevel());
}

TEST_F(LevelCatalogueTest, FallingWordsFoldersFollowTheSegments) {
    struct Case {
        const char* key;
        int segment;
        const char* folder;
    };
    // The key's number does not always match the folder's: segment 2 of the second key reads a V3
    // folder, while segment 5 of the third key falls back to the folder without a version.
    for (const Case& c : {Case{"userSegmentForFallingWords3", 2, "Data/LevelData/FallingWordsMechanicsV3/FWLevelsB"},
                          Case{"userSegmentForFallingWords3", 3, "Data/LevelData/FallingWordsMechanicsV3/FWLevelsC"},
                          Case{"userSegmentForFallingWords2", 2, "Data/LevelData/FallingWordsMechanicsV3/FWLevelsC"},
                          Case{"userSegmentForFallingWords2", 3, "Data/LevelData/FallingWordsMechanics/FWLevels"},
                          Case{"userSegmentForFallingWords3", 5, "Data/LevelData/FallingWordsMechanics/FWLevels"}}) {
        // Each case needs a fresh start: the old runtime goes before a new one is made, the hub
        // pointer is cleared with it, and the preferences are emptied so that no stored mechanic
        // or segment carries over.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        runtime->SetResources(resources.get());
        hub = nullptr;
        prefs->DeleteAll();
        MakeTestUser(c.key, c.segment);
        DataManager* manager = StartServices();
        EXPECT_EQ(manager->GetFallingWordsNormalPath(), c.folder) << c.key << "=" << c.segment;
        // No level files are written here, so the path is settled by the segment alone and the
        // count is 0.
        EXPECT_EQ(manager->LevelsCount(), 0);
    }
}

TEST_F(LevelCatalogueTest, DailyPuzzlesOpenOnTheDayAfterTheFirstStartAndAfterEachFinish) {
    StoreRecord("{\"currentDailyPuzzleId\":20}");
    DataManager* manager = StartServices();
    // Stores the day of the first start as if a puzzle had been played then, which is why the
    // first puzzle has to wait until the next day.
    DataManager::SaveLastDailyLevelPlayedDateIfEmpty();
    EXPECT_EQ(prefs->GetString("dailyPuzzleLastPlayedDate"), "5/21/2024");
    EXPECT_FALSE(manager->GetNextDailyPuzzle());

    // The rule compares calendar days, not elapsed hours: at 23:00 on the same day the puzzle is
    // closed, and one hour later, at midnight, it is open.
    now = DataTesting::LocalTime(2024, 5, 21, 23);
    EXPECT_FALSE(DataManager::CanPlayDailyPuzzleToday());
    now = DataTesting::LocalTime(2024, 5, 22, 0);
    ASSERT_TRUE(manager->GetNextDailyPuzzle());
    EXPECT_EQ(manager->GetNextDailyPuzzle()->topic, "DP20");
    // 25 daily puzzles with the counter at 20 leave 5, numbers 20 to 24.
    EXPECT_EQ(manager->GetNextAvailableDailyPuzzleCount(), 5);

    // Finishing moves the counter to 21 and stores today as the last played day, which closes the
    // next puzzle until tomorrow.
    manager->DailyPuzzlePassed();
    EXPECT_EQ(prefs->GetString("dailyPuzzleLastPlayedDate"), "5/22/2024");
    EXPECT_FALSE(manager->GetNextDailyPuzzle());
    now = DataTesting::LocalTime(2024, 5, 23);
    EXPECT_EQ(manager->GetNextDailyPuzzle()->topic, "DP21");

    // A date later than today (the clock was set back) opens it too; so does one that cannot be read.
    now = DataTesting::LocalTime(2024, 5, 10);
    EXPECT_TRUE(DataManager::CanPlayDailyPuzzleToday());
    prefs->SetString("dailyPuzzleLastPlayedDate", "21.05.2024");
    EXPECT_TRUE(DataManager::CanPlayDailyPuzzleToday());

    // The last puzzles: the notification count shrinks, then nothing is left.
    for (int i = 0; i < 4; ++i) manager->DailyPuzzlePassed();
    // One puzzle was passed earlier, so four more take the counter from 21 to 25, the length of
    // the list: 25 - 25 leaves 0.
    EXPECT_EQ(manager->GetNextAvailableDailyPuzzleCount(), 0);
    EXPECT_EQ(manager->GetNextDailyPuzzleId(), -1);
    // Well after the last finish on May 10, so the date would allow a puzzle and only the used-up
    // list holds it back.
    now = DataTesting::LocalTime(2024, 6, 1);
    EXPECT_FALSE(manager->GetNextDailyPuzzle());
}

TEST_F(LevelCatalogueTest, AFreshPlayerGetsTheBrainSystemAndAnOldOneDoesNot) {
    StartServices();
    // No record was stored, so this counts as a fresh player and the start sets the flag.
    EXPECT_EQ(prefs->GetInt("isBrainSystemAvailable"), 1);

    runtime.reset();
    runtime = std::make_unique<Engine::Runtime>();
    runtime->SetResources(resources.get());
    hub = nullptr;
    prefs->DeleteAll();
    // A stored record, even one at level 3, makes this an existing player, and the start must then
    // leave the flag unset.
    StoreRecord("{\"currentLevelId\":3}");
    StartServices();
    EXPECT_FALSE(prefs->HasKey("isBrainSystemAvailable"));
}

TEST_F(LevelCatalogueTest, ShortDatesReadBackWhatTheyWrite) {
    using Core::Data::GameClock;
    std::chrono::year_month_day date;
    ASSERT_TRUE(GameClock::ParseShortDate("5/21/2019", date));
    EXPECT_EQ(date, std::chrono::year_month_day(std::chrono::year(2019), std::chrono::May, std::chrono::day(21)));
    EXPECT_EQ(GameClock::ShortDateText(date), "5/21/2019");
    // Shape and calendar are both checked: too few or too many parts, an empty part, letters, a
    // year of five digits, a month 13, and February 30, which has the right form but does not
    // exist.
    for (const char* bad : {"", "5/21", "2/30/2024", "5//2019", "a/b/c", "5/21/2019/1", "13/1/2020", "1/1/20201"})
        EXPECT_FALSE(GameClock::ParseShortDate(bad, date)) << bad;
}

}  // namespace

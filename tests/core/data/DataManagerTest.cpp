/*
 * Exercises the data manager as the game does, by calling its operations and then checking the
 * in-memory player, the preferences store and the events sent through the hub. One fixture starts
 * the manager and runs a frame before each test, so those tests begin with a settled player at
 * level 0. The other writes theme catalogues and leaves the start to each test, because experiment
 * variants, segments and stored records have to be in place before the manager is created. Time
 * moves only when a test changes the fixture's clock reading or steps frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/Hasher.h"
#include "core/data/StateDump.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Json.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Data::DataManager;
using Core::Enums::GameLanguage;
using Core::Enums::RewardType;

// Starts every test with a running manager on ticket variant B and the brain feature switched on.
// No theme catalogue is written here, so theme lookups find nothing.
class DataManagerTest : public DataTesting::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        prefs->SetString("ticket_system_exp", "B");
        prefs->SetInt("isBrainSystemAvailable", 1);
        manager = StartServices();
        // The first frame runs the manager's start-up work. What it announced is then cleared, so
        // a test counts just the events it causes itself.
        Step();
        playerDataChanged = 0;
        events.clear();
    }

    // Decodes the saved player record. The marker text stands in when decoding yields nothing, so
    // a missing save shows up as a readable mismatch instead of a crash on an empty optional.
    std::string StoredJson() {
        const auto json = TARVO::Utils::Hasher::ThankYou(prefs->GetString("AnalyticUserId"));
        return json ? *json : "<none>";
    }

    DataManager* manager = nullptr;
};

// Every change operation is saved at once; exactly those that change what the header and footer
// show tell the hub.
TEST_F(DataManagerTest, EveryChangeIsSavedAndOnlyTheShownValuesRaisePlayerDataIsChanged) {
    // One operation and whether it must tell the hub. The name is printed on failure, since the
    // loop shares the same two checks between the cases.
    struct Case {
        const char* name;
        std::function<void()> run;
        bool raises;
    };
    // The cases run in order on one manager, so each starts from the state the previous ones left.
    // Spending 100000 coins changes no balance but still has to save and notify, and tickets are
    // raised both with and without the notification to cover that flag.
    const std::vector<Case> cases = {
        {"LevelPassed", [&] { manager->LevelPassed(); }, true},
        {"DailyPuzzlePassed", [&] { manager->DailyPuzzlePassed(); }, true},
        {"AddCoins", [&] { manager->AddCoins(10); }, true},
        {"DecreaseCoins", [&] { manager->DecreaseCoins(10); }, true},
        {"DecreaseCoins beyond the balance", [&] { manager->DecreaseCoins(100000); }, true},
        {"AddHintCount", [&] { manager->AddHintCount(1); }, true},
        {"DecreaseHintCount", [&] { manager->DecreaseHintCount(); }, true},
        {"AddShuffleCount", [&] { manager->AddShuffleCount(1); }, true},
        {"DecreaseShuffleCount", [&] { manager->DecreaseShuffleCount(); }, true},
        {"AddRevealCount", [&] { manager->AddRevealCount(1); }, true},
        {"DecreaseRevealCount", [&] { manager->DecreaseRevealCount(); }, true},
        {"ConsumeTicket", [&] { manager->ConsumeTicket(); }, true},
        {"IncreaseTickets notified", [&] { manager->IncreaseTickets(1, true); }, true},
        {"IncreaseTickets quiet", [&] { manager->IncreaseTickets(1, false); }, false},
        {"AddThemeIdToAvailableThemes", [&] { manager->AddThemeIdToAvailableThemes(9); }, false},
        {"AddFoundLetterCountToDictionaryCounter", [&] { manager->AddFoundLetterCountToDictionaryCounter(3); }, false},
        {"IncreaseWordCount", [&] { manager->IncreaseWordCount(4); }, false},
        {"SetIncreasedBrainRank", [&] { manager->SetIncreasedBrainRank(1); }, false},
        {"IncreasePoints", [&] { manager->IncreasePoints(); }, false},
    };
    for (const Case& c : cases) {
        playerDataChanged = 0;
        // Removing the record first means a save left by an earlier case cannot satisfy the check;
        // the operation itself has to write it again.
        prefs->DeleteKey("AnalyticUserId");
        c.run();
        // Comparing with 1 rather than with any positive count also catches an operation that
        // notifies twice.
        EXPECT_EQ(playerDataChanged, c.raises ? 1 : 0) << c.name;
        EXPECT_EQ(StoredJson(), Engine::DumpCompact(manager->GetPlayer())) << c.name;
    }

    // The debug level jump saves and tells only in a debug build.
    playerDataChanged = 0;
    // In a release build the key must stay absent after the jump, which can be seen only if it is
    // removed beforehand.
    prefs->DeleteKey("AnalyticUserId");
    manager->SetCustomCurrentLevelId(7);
    EXPECT_EQ(playerDataChanged, Core::Data::Constants::IsDebug ? 1 : 0);
    EXPECT_EQ(prefs->HasKey("AnalyticUserId"), Core::Data::Constants::IsDebug);
}

TEST_F(DataManagerTest, PreferenceOnlyOperationsNeitherSaveNorRaise) {
    // Combos and found words are ignored outside a normal puzzle, so without this line several
    // calls below would do nothing and prove nothing.
    gameType = Core::Enums::GameType::NormalPuzzle;
    prefs->DeleteKey("AnalyticUserId");
    manager->IncrementComboCount();
    manager->ResetComboSystem();
    manager->SaveWrittenWordToPreferences("KEDI");
    manager->ResetWrittenWordsOfPreferences();
    manager->SetChestUnlockLevel(6);
    manager->ClaimChest();
    manager->GetUuid();
    manager->GetInterstitialIntervalValue();
    manager->ResetInterstitialUnseenLevelCounter();
    EXPECT_EQ(playerDataChanged, 0);
    EXPECT_FALSE(prefs->HasKey("AnalyticUserId"));
}

TEST_F(DataManagerTest, ConsumingATicketTellsTheCountersInOrder) {
    // Stands in for the ticket refill component. It sits on the manager's own node and writes into
    // the same list as the hub subscriptions, so one list shows the order across both: companion
    // first, then the general change, then the ticket event.
    struct TicketCompanion : Engine::Component, Core::Data::ITicketSystemCompanion {
        std::vector<std::string>* log = nullptr;
        void TicketConsumed() override { log->push_back("refill started"); }
    };
    manager->GetNode()->AddComponent<TicketCompanion>()->log = &events;
    const int before = manager->GetTickets();
    manager->ConsumeTicket();
    EXPECT_EQ(manager->GetTickets(), before - 1);
    EXPECT_EQ(events, (std::vector<std::string>{"refill started", "PlayerDataIsChanged", "TicketConsumed"}));

    // Together with the ticket above this asks for 21 out of a stock of 15, so the count has to
    // stop at 0. Adding 100 afterwards stops at the cap of 15.
    for (int i = 0; i < 20; ++i) manager->ConsumeTicket();
    EXPECT_EQ(manager->GetTickets(), 0);
    EXPECT_TRUE(manager->IsTicketsEmpty());
    manager->IncreaseTickets(100, true);
    EXPECT_EQ(manager->GetTickets(), 15);
    EXPECT_TRUE(manager->IsTicketsFull());
}

TEST_F(DataManagerTest, PassingALevelMovesTheCounterOfTheLanguageBeingPlayed) {
    manager->LevelPassed();
    manager->LevelPassed();
    // This preference mirrors the level of the language being played: 2 after two Turkish levels,
    // then 1 after the first English one, while the player record keeps both counters apart.
    EXPECT_EQ(prefs->GetInt("currentLevelIdForTest"), 2);
    language = GameLanguage::English;
    manager->LevelPassed();
    EXPECT_EQ(prefs->GetInt("currentLevelIdForTest"), 1);
    EXPECT_EQ(manager->GetPlayer().GetCurrentLevelId(GameLanguage::Turkish), 2);
    EXPECT_EQ(manager->GetPlayer().GetCurrentLevelId(GameLanguage::English), 1);
    // The interstitial counter ignores language: two Turkish levels and one English make 3, and
    // the daily puzzle below makes 4 without moving the English level.
    EXPECT_EQ(manager->GetInterstitialUnseenLevelCount(), 3);

    manager->DailyPuzzlePassed();
    EXPECT_EQ(manager->GetPlayer().GetCurrentDailyPuzzleLevelId(), 1);
    // The date comes from the fixture's clock, as month/day/year with no leading zero on the
    // month.
    EXPECT_EQ(prefs->GetString("dailyPuzzleLastPlayedDate"), "5/21/2024");
    EXPECT_EQ(manager->GetInterstitialUnseenLevelCount(), 4);
    EXPECT_EQ(manager->GetPlayer().GetCurrentLevelId(GameLanguage::English), 1);

    manager->ResetInterstitialUnseenLevelCounter();
    EXPECT_FALSE(prefs->HasKey("interstitialUnseenLevelCounter"));
}

TEST_F(DataManagerTest, CoinsAreSpentOnlyWhenThereAreEnough) {
    // A cost above the balance is refused whole, not taken down to zero: 240 stays 240. After that
    // 240 - 75 = 165, and 165 + 35 = 200.
    manager->DecreaseCoins(500);
    EXPECT_EQ(manager->GetCoins(), 240);
    manager->DecreaseCoins(75);
    EXPECT_EQ(manager->GetCoins(), 165);
    manager->AddCoins(35);
    EXPECT_EQ(manager->GetCoins(), 200);
}

TEST_F(DataManagerTest, TheDictionaryCounterSaysWhenARewardIsDue) {
    // 45 of 50 letters is 0.9, so no reward yet. Seven more make 52, which passes the checkpoint;
    // the surplus of 2 carries over toward the next 50.
    EXPECT_FALSE(manager->AddFoundLetterCountToDictionaryCounter(45));
    EXPECT_FLOAT_EQ(manager->GetDictionaryMasterPercent(), 0.9f);
    EXPECT_TRUE(manager->AddFoundLetterCountToDictionaryCounter(7));
    EXPECT_EQ(manager->GetCurrentDictionaryPoints(), 2);
    EXPECT_EQ(manager->GetNextDictionaryCheckpoint(), 50);
    EXPECT_EQ(manager->GetDictionaryMasterCoinReward(), 50);
}

TEST_F(DataManagerTest, LevelProgressCoinRewardFallsEveryFourThenEveryFiveLevels) {
    std::vector<int> rewardLevels;
    std::vector<int> limits;
    // The player starts at level 0 and passes one level per turn, so the loop index equals the
    // current level. Both values are read before passing, which is why level 0 counts as a reward
    // level.
    for (int level = 0; level <= 19; ++level) {
        if (manager->GetCoinRewardIfEarned() > 0) rewardLevels.push_back(level);
        limits.push_back(manager->GetCoinRewardLimit());
        manager->LevelPassed();
    }
    EXPECT_EQ(rewardLevels, (std::vector<int>{0, 4, 9, 14, 19}));
    // The limit is the length of the current stretch: 4 up to level 4, then 5, matching the steps
    // 4, 9, 14 and 19.
    EXPECT_EQ(limits[4], 4);
    EXPECT_EQ(limits[5], 5);
}

TEST_F(DataManagerTest, SegmentsChangeTheCoinAmounts) {
    // The player stays at level 0, itself a reward level, so the call returns an amount each time.
    // The first segment is deleted before the second is set, so 25 and 30 each come from a single
    // segment.
    prefs->SetInt("isThisTestUser", 1);
    prefs->SetInt("userSegmentForCoinRewardAmount", 4);
    EXPECT_EQ(manager->GetCoinRewardIfEarned(), 25);
    EXPECT_EQ(Core::Data::Constants::CoinRewardForRewardedAd(), 25);
    prefs->DeleteKey("userSegmentForCoinRewardAmount");
    prefs->SetInt("userSegmentForRewardedAdCoinMultiplier", 2);
    EXPECT_EQ(manager->GetCoinRewardIfEarned(), 30);
    EXPECT_EQ(manager->GetDictionaryMasterCoinReward(), 30);
    // The multiplier segment is still stored at this point, yet the amount returns to the ordinary
    // 50.
    prefs->DeleteKey("isThisTestUser");  // segments only count for test users
    EXPECT_EQ(manager->GetCoinRewardIfEarned(), 50);
}

TEST_F(DataManagerTest, DailyRewardsAlternateAndDaysAreSolvedActiveOrLocked) {
    using Rewards = Core::Data::RewardList;
    EXPECT_EQ(manager->GetDailyPuzzleRewards(0), (Rewards{{RewardType::Coin, 40}, {RewardType::Hint, 1}}));
    EXPECT_EQ(manager->GetDailyPuzzleRewards(1), (Rewards{{RewardType::Coin, 40}, {RewardType::Shuffle, 1}}));
    EXPECT_EQ(manager->GetCurrentDailyPuzzleRewards(), manager->GetDailyPuzzleRewards(0));

    // Two solved puzzles move the current day to 2. Day 1 lies behind it, day 2 is open and day 3
    // has to wait.
    manager->DailyPuzzlePassed();
    manager->DailyPuzzlePassed();
    using State = Core::Enums::RewardOfDayState;
    EXPECT_EQ(manager->GetRewardOfDayState(1), State::Solved);
    EXPECT_EQ(manager->GetRewardOfDayState(2), State::Active);
    EXPECT_EQ(manager->GetRewardOfDayState(3), State::Locked);
}

// Supplies two theme catalogues and starts no manager, so each test can set its variant, segment
// or stored record first. The first catalogue lists ids 0, 3, 1, deliberately not in id order, so
// that file position and id cannot be confused.
class DataManagerThemesTest : public DataTesting::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        WriteAsset("Data/ThemeStoreData/ThemeStoreData.json",
                   R"({"themes":[{"themeId":0,"levelRequirement":0,"nameTr":"Orman","nameEn":"Forest"},)"
                   R"({"themeId":3,"levelRequirement":15},{"themeId":1,"levelRequirement":16}]})");
        WriteAsset("Data/ThemeStoreData/ThemeStoreData2.json", R"({"themes":[{"themeId":1,"levelRequirement":3}]})");
    }
};

TEST_F(DataManagerThemesTest, TheChestAvoidsThemeAndCoinRewardLevels) {
    DataManager* manager = StartServices();
    for (int i = 0; i < 10; ++i) manager->LevelPassed();
    EXPECT_EQ(manager->GetChestUnlockLevel(), -1);  // variant A places no chest at start-up
    // Six levels on from level 10 is 16, where theme 1 is due. Level 15 belongs to theme 3 and
    // level 14 pays coins, so the chest ends up at 13.
    manager->SetChestUnlockLevel(6);
    EXPECT_EQ(manager->GetChestUnlockLevel(), 13);
    EXPECT_TRUE(PrintHas("chest placed at level 13"));
    EXPECT_FALSE(manager->IsChestClaimed());
    manager->ClaimChest();
    EXPECT_TRUE(manager->IsChestClaimed());
}

TEST_F(DataManagerThemesTest, ChestVariantBPlacesTheChestAtStartUp) {
    // The variant has to be stored before the manager is created. The level is read without
    // stepping a frame, so placement cannot wait for the first one.
    prefs->SetString("chest_reward_type", "B");
    EXPECT_EQ(StartServices()->GetChestUnlockLevel(), 6);
}

TEST_F(DataManagerThemesTest, TheCatalogueIsReadInFileOrderAndLookedUpById) {
    DataManager* manager = StartServices();
    ASSERT_EQ(manager->GetThemeData().size(), 3u);
    EXPECT_EQ(manager->GetThemeIndexById(0), 1);
    // The index is a position in the file counted from 1: theme 1 is the third entry, so it gives
    // 3. That leaves 0 free to mean an unknown id, as for 42.
    EXPECT_EQ(manager->GetThemeIndexById(1), 3);
    EXPECT_EQ(manager->GetThemeIndexById(42), 0);
    ASSERT_NE(manager->GetThemeNameById(0), nullptr);
    EXPECT_EQ(manager->GetThemeNameById(0)->GetName(GameLanguage::English), "Forest");
    EXPECT_EQ(manager->GetThemeNameById(42), nullptr);
}

TEST_F(DataManagerThemesTest, ThemeOrderSegmentBReadsTheSecondCatalogue) {
    // The segment applies to test users, so both preferences are needed. The second file holds a
    // single theme, which makes the choice of catalogue visible in the size alone.
    prefs->SetInt("isThisTestUser", 1);
    prefs->SetInt("userSegmentForThemeOrder", 2);
    DataManager* manager = StartServices();
    ASSERT_EQ(manager->GetThemeData().size(), 1u);
    EXPECT_EQ(manager->GetThemeData()[0].levelRequirement, 3);
}

TEST_F(DataManagerThemesTest, AThemeIsEarnedExactlyAtItsLevel) {
    DataManager* manager = StartServices();
    // Fourteen levels stop one short of theme 3, which needs 15. The next pass earns it, the one
    // after reaches 16 and earns theme 1, and at 17 nothing matches.
    for (int i = 0; i < 14; ++i) manager->LevelPassed();
    EXPECT_EQ(manager->GetThemeRewardIfEarned(), -1);
    manager->LevelPassed();
    EXPECT_EQ(manager->GetThemeRewardIfEarned(), 3);
    EXPECT_TRUE(PrintHas("ThemeLevelReq: 15 - CurrentLevel: 15"));
    manager->AddThemeIdToAvailableThemes(3);
    manager->LevelPassed();
    EXPECT_EQ(manager->GetThemeRewardIfEarned(), 1);
    manager->LevelPassed();  // theme 1 was missed: it is not earned later
    EXPECT_EQ(manager->GetThemeRewardIfEarned(), -1);
}

TEST_F(DataManagerThemesTest, Version11RestoresThemesThatWereMissedOnce) {
    Core::Data::GameContext::SetAppVersion("1.1");
    // The record is encoded the way the manager stores it and placed before the start. Level 15
    // meets the requirements of theme 0 (level 0) and theme 3 (level 15) but not of theme 1 (level
    // 16), so the restored list is 0 and 3.
    prefs->SetString("AnalyticUserId", *TARVO::Utils::Hasher::DoMeFavor("{\"currentLevelId\":15}"));
    DataManager* manager = StartServices();
    Step();
    EXPECT_EQ(manager->GetAvailableThemeIds(), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(prefs->GetInt("IsMissingThemesRestoredForV1100"), 1);
}

TEST_F(DataManagerTest, FoundWordsAndCombosCountOnlyInANormalPuzzle) {
    // The fixture's game type is None at first, so neither the word nor the combo is recorded.
    manager->SaveWrittenWordToPreferences("KEDI");
    manager->IncrementComboCount();
    EXPECT_FALSE(prefs->HasKey("lastLevelFoundWords"));
    EXPECT_EQ(manager->GetComboCount(), 0);

    gameType = Core::Enums::GameType::NormalPuzzle;
    manager->SaveWrittenWordToPreferences("KEDI");
    manager->SaveWrittenWordToPreferences("KÖPEK");
    manager->IncrementComboCount();
    manager->IncrementComboCount();
    EXPECT_EQ(prefs->GetString("lastLevelFoundWords"), "KEDI,KÖPEK");
    EXPECT_EQ(manager->GetComboCount(), 2);

    gameType = Core::Enums::GameType::DailyPuzzle;
    // Clearing the words is tied to the normal puzzle just as saving them is, so the list survives
    // a reset during a daily puzzle.
    manager->ResetWrittenWordsOfPreferences();
    EXPECT_EQ(prefs->GetString("lastLevelFoundWords"), "KEDI,KÖPEK");
    manager->ResetComboSystem();  // a wrong swipe resets the combo in any game
    EXPECT_EQ(manager->GetComboCount(), 0);
    gameType = Core::Enums::GameType::NormalPuzzle;
    manager->ResetWrittenWordsOfPreferences();
    EXPECT_EQ(prefs->GetString("lastLevelFoundWords"), "");
}

TEST_F(DataManagerTest, TheInstallationIsStampedOnceAndKeepsItsUuid) {
    // The first frame's start-up wrote the install stamps.
    EXPECT_EQ(manager->GetInitialInstallAppVersion(), "1.30.00");
    EXPECT_EQ(manager->GetAppInstallTimeStamp(), Core::Data::GameClock::NowUnixMilliseconds());
    EXPECT_EQ(prefs->GetInt("1.30.00"), 1);
    EXPECT_FALSE(manager->IsAppInstalledBefore12700());
    // Each version that has run leaves a key named after itself. Adding the key of an older
    // version is enough to make the installation count as an early one.
    prefs->SetInt("1.9.1", 1);
    EXPECT_TRUE(manager->IsAppInstalledBefore12700());

    const std::string uuid = manager->GetUuid();
    // The pattern is that of a random (version 4) UUID: the third group starts with 4 and the
    // fourth with 8, 9, a or b. The second call must return the stored value, not a new one.
    EXPECT_TRUE(
        std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uuid;
    EXPECT_EQ(manager->GetUuid(), uuid);
    EXPECT_EQ(prefs->GetString("uuid"), uuid);

    const int installDay = manager->GetTotalDaysSinceInstall();  // 0, unless local and UTC days differ
    now += std::chrono::hours(24 * 3);
    EXPECT_EQ(manager->GetTotalDaysSinceInstall(), installDay + 3);
}

TEST_F(DataManagerTest, WithoutAThemeCatalogueThereAreNoThemesToEarn) {
    EXPECT_TRUE(manager->GetThemeData().empty());
    EXPECT_EQ(manager->GetThemeRewardIfEarned(), -1);
    EXPECT_EQ(manager->GetThemeIndexById(0), 0);
}

TEST_F(DataManagerTest, InterstitialIntervalFollowsTheSegmentsThenTheStoredValue) {
    // With nothing stored the default is returned and also written back, so the preference exists
    // after the first read.
    EXPECT_EQ(manager->GetInterstitialIntervalValue(), 120000);
    EXPECT_EQ(prefs->GetInt("interstitialInterval"), 120000);
    manager->SetInterstitialIntervalValue(45000);
    EXPECT_EQ(manager->GetInterstitialIntervalValue(), 45000);

    prefs->SetInt("isThisTestUser", 1);
    prefs->SetInt("userSegmentForInterstitialTime", 5);
    // The segment outranks the 45000 still stored. Its interval shrinks with days since install:
    // 120000 on the first day, 90000 after three days and 60000 after six.
    EXPECT_EQ(manager->GetInterstitialIntervalValue(), 120000);
    now += std::chrono::hours(24 * 3);
    EXPECT_EQ(manager->GetInterstitialIntervalValue(), 90000);
    now += std::chrono::hours(24 * 3);
    EXPECT_EQ(manager->GetInterstitialIntervalValue(), 60000);
    prefs->SetInt("userSegmentForInterstitialPeriod2", 2);  // checked first
    EXPECT_EQ(manager->GetInterstitialIntervalValue(), 60000);
    // Value 1 is what shows the precedence. After six days the other segment alone would still
    // give 60000, the same as value 2, but the answer here is 120000.
    prefs->SetInt("userSegmentForInterstitialPeriod2", 1);
    EXPECT_EQ(manager->GetInterstitialIntervalValue(), 120000);
}

TEST_F(DataManagerTest, StartUpReportsTheInitialStockOnceAfterASecondAndAHalf) {
    // One second is too early for the report; 0.6 more brings the total to 1.6, just past the
    // delay of a second and a half.
    StepSeconds(1.0f);
    EXPECT_TRUE(ReportsNamed("initialResources").empty());
    StepSeconds(0.6f);
    const auto sent = ReportsNamed("initialResources");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FieldText(sent[0], "coins"), "240");
    EXPECT_EQ(FieldText(sent[0], "tickets"), "15");
    EXPECT_EQ(prefs->GetInt("isInitialResourceEventSent"), 1);
}

TEST_F(DataManagerTest, TheDataManagerSurvivesSceneChangesAndALaterCopyDestroysItself) {
    manager->AddCoins(5);
    // The new scene builds its own data manager, as a return to the first scene would. The
    // existing one must stay the instance and keep its unsaved-looking state: 240 + 5 = 245 coins.
    runtime->Scenes().Register(
        "Splash", [](Engine::Node* root) { Engine::Node::Create("DataManager", root)->AddComponent<DataManager>(); });
    ASSERT_TRUE(runtime->Scenes().LoadSceneNow("Splash"));
    Step();
    EXPECT_EQ(DataManager::Instance(), manager);
    EXPECT_EQ(manager->GetCoins(), 245);
    EXPECT_EQ(runtime->Root()->GetComponentsInChildren<DataManager>(true).size(), 1u);
}

TEST_F(DataManagerTest, TheStateDumpShowsTheRecordAndTheMainPreferences) {
    manager->AddCoins(7);
    const auto dump = Engine::OrderedJson::parse(Core::Data::DumpState());
    EXPECT_EQ(dump["playerSource"], "live");
    EXPECT_EQ(dump["player"]["coins"], 247);
    EXPECT_EQ(dump["player"]["tickets"], 15);
    EXPECT_EQ(dump["preferences"]["ticket_system_exp"], "B");
    EXPECT_EQ(dump["preferences"]["gameMechanics"], 1);
    // The encoded player record is left out of the listed preferences; its content already appears
    // in readable form under player.
    EXPECT_FALSE(dump["preferences"].contains("AnalyticUserId"));

    // Without a running data manager the stored record is read, and nothing is written.
    runtime.reset();
    prefs->SetString("AnalyticUserId", "garbage");
    // Counted after the bad record is stored, so a key added by the dump itself would show as a
    // difference.
    const size_t keys = prefs->Count();
    const auto unreadable = Engine::OrderedJson::parse(Core::Data::DumpState());
    EXPECT_EQ(unreadable["playerSource"], "unreadable");
    EXPECT_TRUE(unreadable["player"].is_null());
    EXPECT_EQ(prefs->Count(), keys);
}

}  // namespace

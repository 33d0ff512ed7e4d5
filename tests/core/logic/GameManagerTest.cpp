/*
 * Runs GameManager in a small scene and checks which screens it opens, which events it raises and
 * which state it ends in. The fixture swaps in an in-memory preference store, points resources at
 * the project's assets and creates the event hub, data manager, game manager and level data
 * holder. Screen calls land as strings in the navigator's list, and level events from the hub land
 * in a second list, so a test compares whole sequences. Level progress is moved on through the
 * data manager before the game manager is asked to load something. Two plain tests at the end
 * check static calculations and need no scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/interfaces/IScreenNavigator.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "tests/support/RuntimeFixture.h"
#include "ui/LevelTopicPreviewUI.h"

using namespace Core;

namespace {

// All calls go into one list, so a test sees their order as well as which were made. A flag is
// appended as 1 or 0: OpenMenuCanvas(true) leaves "menu:1".
class RecordingNavigator : public Interfaces::IScreenNavigator {
public:
    void OpenMenuCanvas(bool notify) override { calls.push_back(std::string("menu:") + (notify ? "1" : "0")); }
    void OpenLevelTopicCanvas(bool t) override { calls.push_back(std::string("topic:") + (t ? "1" : "0")); }
    void OpenGameCanvas(bool notify) override { calls.push_back(std::string("game:") + (notify ? "1" : "0")); }
    void OpenDailyPuzzleMapCanvas() override { calls.push_back("dailyMap"); }
    void InstantiateTutorialCanvas() override { calls.push_back("tutorial"); }
    void InstantiateDailyPuzzleHeaderCanvas() override { calls.push_back("dailyHeader"); }
    void OpenReviewDialog() override { calls.push_back("review"); }
    std::vector<std::string> calls;
};

class GameManagerTest : public TestSupport::RuntimeFixture {
protected:
    // Preferences, language and resource root are set before the components are created, so
    // whatever those read at start comes from the test's values and not from the machine's.
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Install hands back the store that was active, which TearDown puts back.
        previousPrefs = Engine::Preferences::Install(std::make_shared<Engine::MemoryPreferences>());
        Engine::Preferences::Instance().SetInt("currentLanguage", 1);
        Localization::LanguageManager::ResetForTests();
        // The path is joined by literal concatenation, so VK_SOURCE_DIR must expand to a string
        // literal.
        Engine::Resources::Instance().SetRoot(VK_SOURCE_DIR "/assets");
        runtime->SetResources(&Engine::Resources::Instance());
        Engine::Node* services = Engine::Node::Create("Services", Scene());
        hub = services->AddComponent<Logic::GameEventPublisher>();
        data = Engine::Node::Create("Data", Scene())->AddComponent<Data::DataManager>();
        gm = Engine::Node::Create("Game", Scene())->AddComponent<Logic::GameManager>();
        Engine::Node::Create("Stats", Scene())->AddComponent<Logic::LevelDataHolder>();
        Logic::GameManager::SetNavigator(&navigator);
        hub->NotifyOnLevelWillStartObservers.Subscribe(this, &GameManagerTest::OnWillStart);
        hub->NotifyOnLevelFinishedObservers.Subscribe(this, &GameManagerTest::OnFinished);
        Step();
    }
    void TearDown() override {
        // The navigator is a member of this fixture and is registered through a static call, so
        // the pointer is cleared before the fixture object goes away.
        Logic::GameManager::SetNavigator(nullptr);
        RuntimeFixture::TearDown();
        Localization::LanguageManager::ResetForTests();
        // Comes last, so the base teardown still runs against the in-memory store.
        Engine::Preferences::Install(previousPrefs);
    }
    // The custom level setter is a debug-build tool, so tests move on by passing levels.
    void PassLevelsUntil(int id) {
        while (data->GetCurrentLevelId() != id) data->LevelPassed();
    }
    void OnWillStart(const Models::Level& level) { events.push_back("willStart:" + std::to_string(level.levelId)); }
    void OnFinished(const Models::Level& level) { events.push_back("finished:" + std::to_string(level.levelId)); }

    std::shared_ptr<Engine::IPreferences> previousPrefs;
    RecordingNavigator navigator;
    // The three component pointers are borrowed: the components sit on nodes of the scene, and the
    // fixture never deletes them.
    Logic::GameEventPublisher* hub = nullptr;
    Data::DataManager* data = nullptr;
    Logic::GameManager* gm = nullptr;
    std::vector<std::string> events;
};

TEST_F(GameManagerTest, NewPlayerGoesStraightIntoLevelZeroWithTheTutorial) {
    gm->LoadInitialScreen();
    // Comparing the full list also proves that the menu was not opened and that the tutorial comes
    // before the topic screen.
    EXPECT_EQ(navigator.calls, (std::vector<std::string>{"tutorial", "topic:1"}));
    EXPECT_EQ(events, (std::vector<std::string>{"willStart:0"}));
    EXPECT_EQ(gm->gameState, Enums::GameState::Animating);
    EXPECT_TRUE(gm->IsFtue());
    EXPECT_EQ(gm->GetUniqueLevelId(), "L0");
    // Today became the last daily-puzzle date: the first daily puzzle waits for tomorrow.
    EXPECT_FALSE(Engine::Preferences::Instance().GetString("dailyPuzzleLastPlayedDate", "").empty());
    EXPECT_FALSE(data->GetNextDailyPuzzle().has_value());

    gm->ShowGameCanvas();
    EXPECT_EQ(gm->gameState, Enums::GameState::Playing);
    // Finishing moves the current level on to 1, yet the event still carries the level that was
    // played, 0.
    gm->LevelFinished();
    EXPECT_EQ(gm->gameState, Enums::GameState::End);
    EXPECT_EQ(data->GetCurrentLevelId(), 1);
    EXPECT_EQ(events.back(), "finished:0");
}

TEST_F(GameManagerTest, ReturningPlayerLandsOnTheMenuAndNothingStartsPastTheLastLevel) {
    PassLevelsUntil(5);
    gm->LoadInitialScreen();
    EXPECT_EQ(navigator.calls, (std::vector<std::string>{"menu:1"}));
    gm->ResetGameType();
    EXPECT_EQ(gm->GetUniqueLevelId(), "FAIL");
    EXPECT_FALSE(gm->IsFtue());

    // -1 is the id the data manager reports once no level is left, which is what ends the loop
    // here.
    PassLevelsUntil(-1);
    // Drops the "menu:1" from the first half. The event list is not cleared, so the last check
    // covers the whole test: opening the menu started no level either.
    navigator.calls.clear();
    gm->LoadNextLevel(false);
    EXPECT_TRUE(navigator.calls.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(GameManagerTest, ReviewDialogAtLevelsSixAndThirtyOneUnlessClickedBefore) {
    struct Case {
        int level;
        int clicked;
        bool expected;
    };
    // Levels must not go down from one case to the next, because PassLevelsUntil can only move
    // forward. Level 6 may appear twice, as the second call finds it already current and passes
    // nothing.
    for (Case c : {Case{6, 0, true}, Case{6, 1, false}, Case{7, 0, false}, Case{31, 0, true}}) {
        navigator.calls.clear();
        Engine::Preferences::Instance().SetInt("isReviewDialogClicked", c.clicked);
        PassLevelsUntil(c.level);
        gm->LoadNextLevel(false);
        // Loading the level makes navigator calls of its own, which must not be mistaken for the
        // dialog.
        navigator.calls.clear();
        gm->ShowReviewDialogIfNecessary();
        // Brackets the delay: nothing may have opened after 3.7 s, and the dialog must be there by
        // 3.9 s.
        StepSeconds(3.7f);
        EXPECT_TRUE(navigator.calls.empty()) << c.level;
        StepSeconds(0.2f);
        EXPECT_EQ(!navigator.calls.empty() && navigator.calls.back() == "review", c.expected) << c.level;
    }
}

TEST(TopicPreviewTest, HoldTime) {
    // 1 and 14 give the same 1.5, so short inputs share a lower bound, while 20 already gives 1.6.
    EXPECT_FLOAT_EQ(LevelTopicPreviewUI::HoldTime(14), 1.5f);
    EXPECT_FLOAT_EQ(LevelTopicPreviewUI::HoldTime(20), 1.6f);
    EXPECT_FLOAT_EQ(LevelTopicPreviewUI::HoldTime(1), 1.5f);
}

TEST(GameScoreTest, FollowsTheFormulaAndStaysInBounds) {
    // 3 words of 5 letters: length factor (5.7 - 5) / 5.7; base 100 - 3*1 - 3*2 - 2*1 = 89.
    float lengthFactor = (5.7f - 5.0f) / 5.7f;
    float expected = (lengthFactor + 1.0f) * 15.0f * 89.0f / 60.0f;
    // With these numbers the length factor is about 0.123, so the score is 1.123 * 15 * 89 / 60,
    // about 24.98. In the capped case below, one reveal takes 4 from 100 and the five shuffles
    // cost nothing, which leaves 96. In the last case 40 * 3 exceeds 100, so the base would be
    // negative and the result is 0.
    EXPECT_NEAR(Logic::LevelDataHolder::GameScore(3, 15, 60.0f, 1, 2, 1, 0, false), expected, 1e-3);
    // Very fast: capped at the base. Falling words count reveals, not shuffles.
    EXPECT_FLOAT_EQ(Logic::LevelDataHolder::GameScore(3, 15, 1.0f, 0, 0, 5, 1, true), 96.0f);
    // Long words give no length bonus and the score never goes below 0.
    EXPECT_FLOAT_EQ(Logic::LevelDataHolder::GameScore(1, 9, 10.0f, 40, 0, 0, 0, false), 0.0f);
}

}  // namespace

/*
 * Plays a level to its end and checks what follows on a simulated clock: the cheer, the next-level
 * button or automatic load, the feedback buttons and the drawing order. StartAndFinishLevel brings
 * the game into the End state and fetches the finish and cheer managers, so it has to run before a
 * test uses them. Waits are built from the managers' own duration constants plus a small margin. A
 * subscription to the level-start event counts loads, which is how the tests tell one load from
 * two.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/localization/StringService.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "tests/ui/UiFixture.h"
#include "ui/CanvasAnimator.h"
#include "ui/FinishCanvasManager.h"
#include "ui/finish/BravoManager.h"
#include "ui/finish/LevelFeedbackHandler.h"
#include "ui/progressmap/FinishProgressMap.h"

namespace {

using Core::Enums::GameState;

class FinishSequenceTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Fires for the first level as well as for the next one, hence the reset in
        // StartAndFinishLevel.
        hub->NotifyOnLevelWillStartObservers.Subscribe(
            this, [this](const Core::Models::Level&) { ++levelLoads; }, 20);
    }
    // The assertions in here leave just this helper when they fail, so a caller carries on after a
    // failure.
    void StartAndFinishLevel(int levelIndex = 5) {
        BuildScreens(levelIndex);
        SettleScreens();
        PlayIntoGame();
        finish = FinishCanvasManager::Instance();
        bravo = BravoManager::Instance();
        ASSERT_NE(finish, nullptr);
        ASSERT_NE(bravo, nullptr);
        // Entering the first level has already been counted; from here on the counter holds loads
        // caused by the finish.
        levelLoads = 0;
        gm->LevelFinished();
        ASSERT_EQ(gm->gameState, GameState::End);
    }
    Engine::Node* NextButton() { return finish->nextLevelButton; }

    FinishCanvasManager* finish = nullptr;
    BravoManager* bravo = nullptr;
    int levelLoads = 0;
};

// The cheer comes first and the button waits for its end, however it ends; then one tap loads one
// level, and taps after it change nothing.
class FinishOrderTest : public FinishSequenceTest, public testing::WithParamInterface<bool> {};

// The parameter picks how the cheer ends: skipped after half a second, or played to its full
// length. Both ways must arrive at the same button timing.
TEST_P(FinishOrderTest, BravoThenButtonThenExactlyOneNextLevel) {
    {
        const bool skip = GetParam();
        StartAndFinishLevel();
        Step();
        EXPECT_TRUE(bravo->IsPlaying());
        EXPECT_FALSE(finish->IsNextLevelButtonShown());
        if (skip) {
            StepSeconds(0.5f);
            Tap(bravo->skipButton);
            Tap(bravo->skipButton);  // a second tap while it fades out
            // A skip still has to fade the dark layer out, so the cheer counts as playing until
            // that is over.
            StepSeconds(BravoManager::kDarkFadeOut + 0.05f);
        } else {
            StepSeconds(BravoManager::kAnimationLength + BravoManager::kDarkFadeOut + 0.1f);
        }
        EXPECT_FALSE(bravo->IsPlaying());
        EXPECT_FALSE(finish->IsNextLevelButtonShown()) << "the button waits for the map and 1 s more";
        // Measured from the end of the cheer: the map's appearing time, the extra second, and 0.05
        // s of margin.
        StepSeconds(FinishProgressMap::kAppearSeconds + 1.05f);
        ASSERT_TRUE(finish->IsNextLevelButtonShown());
        // Level index 5 has just been finished, so the next is index 6, which the label counts
        // from one as 7.
        EXPECT_EQ(finish->nextLevelText->text,
                  Core::Localization::StringService::Get(Core::Enums::StringKeys::BULMACA) + " 7");

        StepSeconds(0.6f);
        Tap(NextButton());
        // Comes before any time has passed, so the first tap alone must be enough to block it.
        Tap(NextButton());
        StepSeconds(1.0f);
        EXPECT_EQ(levelLoads, 1);
        EXPECT_FALSE(finish->IsNextLevelButtonShown());
    }
}

INSTANTIATE_TEST_SUITE_P(SkippedOrPlayedOut, FinishOrderTest, testing::Bool());

// A stand-in listener: the cheer reports its end exactly once, even when skipped twice.
struct CountingListener : Core::Interfaces::IBravoCelebrationCallback {
    int started = 0, finished = 0;
    void BravoAnimationStarted() override { ++started; }
    void BravoAnimationFinished() override { ++finished; }
};

TEST_F(FinishSequenceTest, BravoReportsItsEndOnceAndWritesAWordOfItsList) {
    BuildScreens(5);
    SettleScreens();
    CountingListener listener;
    // The start is reported within this call, which is why it is checked without a step.
    hub->Bravo(&listener);
    bravo = BravoManager::Instance();
    EXPECT_EQ(listener.started, 1);
    const auto& words = BravoStringHandler::words;
    EXPECT_NE(std::find(words.begin(), words.end(), bravo->CurrentWord()), words.end());
    bravo->SkipButtonTapped();
    bravo->SkipButtonTapped();
    bravo->AnimationEnded();
    // Runs past the natural end of the animation too, so a late report would reach the listener,
    // which is still in scope.
    StepSeconds(BravoManager::kAnimationLength + 1.0f);
    EXPECT_EQ(listener.finished, 1);
}

TEST_F(FinishSequenceTest, CubeColourFollowsTheThemeTable) {
    // Pairs of theme and expected cube index. Many themes map to their own number, some borrow
    // another's (6 gives 15, 31 gives 14), and numbers outside the table, such as 32 and -3, fall
    // back to 0.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},  {5, 5},  {6, 15},  {7, 7},  {16, 16}, {17, 14},
                                         {20, 20}, {23, 8}, {29, 2}, {31, 14}, {32, 0}, {-3, 0}};
    for (auto [theme, n] : cases) EXPECT_EQ(BravoStringHandler::CubeColourIndex(theme), n) << "theme " << theme;
    EXPECT_EQ(BravoStringHandler::CubeSprite(22), "BRAVO/Sprites/ThemeCubeColour/theme10");
    // Counts letters and not bytes: in UTF-8 the first word takes seven bytes for six letters, the
    // second six bytes for five.
    EXPECT_EQ(BravoStringHandler::Letters("ŞAHANE").size(), 6u);
    EXPECT_EQ(BravoStringHandler::Letters("SÜPER").size(), 5u);
}

// Segment B of the automatic-next-level test never sees the button: the next level loads 0.7 s
// after the point where the button would start.
TEST_F(FinishSequenceTest, AutomaticNextLevelSegmentSkipsTheButton) {
    // Both preferences are written before the screens are built, so they are in place whenever the
    // segment is read.
    Engine::Preferences::Instance().SetInt(Core::Data::PrefKeys::IsThisTestUser, 1);
    Engine::Preferences::Instance().SetInt(Core::Data::PrefKeys::UserSegmentForAutoLoadNextLevel, 2);
    StartAndFinishLevel();
    Step();
    bravo->SkipButtonTapped();
    // 0.6 s after the map has appeared is still short of the 0.7 s delay; the next 0.3 s takes it
    // to 0.9 s.
    StepSeconds(BravoManager::kDarkFadeOut + FinishProgressMap::kAppearSeconds + 0.6f);
    EXPECT_EQ(levelLoads, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(levelLoads, 1);
    EXPECT_FALSE(finish->IsNextLevelButtonShown());
}

class FinishFeedbackTest : public FinishSequenceTest, public testing::WithParamInterface<int> {};

TEST_P(FinishFeedbackTest, FeedbackButtonsOnlyForTurkishOneSecondAfterTheFinish) {
    {
        const int language = GetParam();
        using Core::Enums::GameLanguage;
        // Value 1 changes nothing and relies on the fixture's starting language, which the
        // assertion below confirms.
        if (language == 2) Core::Localization::LanguageManager::ChangeLanguage(GameLanguage::English);
        ASSERT_EQ(Core::Localization::LanguageManager::GetLanguage(), static_cast<GameLanguage>(language));
        StartAndFinishLevel();
        LevelFeedbackHandler* feedback = finish->feedback;
        // Samples at 0.9 s and 1.1 s, on either side of the one-second mark.
        StepSeconds(0.9f);
        EXPECT_FALSE(feedback->AreButtonsShown());
        StepSeconds(0.2f);
        EXPECT_EQ(feedback->AreButtonsTappable(), language == 1);
        if (language == 1) {
            feedback->FeedbackTapped(true);
            // A vote blocks further taps at once, while the buttons may remain visible for the
            // fade.
            EXPECT_FALSE(feedback->AreButtonsTappable());
            StepSeconds(0.5f);
            EXPECT_FALSE(feedback->AreButtonsShown());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TurkishAndEnglish, FinishFeedbackTest, testing::Values(1, 2));

}  // namespace

namespace {

// While a level's finish is up the game screen draws in the finish's order (dark layer behind
// board and words, the finish view above them, header and footer in front), and the next level
// draws in the screens' own order again.
TEST_F(FinishSequenceTest, TheFinishOrdersTheGameLayersAndTheNextLevelPutsThemBack) {
    StartAndFinishLevel();
    Step();
    struct Expected {
        Engine::Node* node;
        int order;
    };
    // Kept as node pointers and used again after the next level has loaded, so the test also
    // relies on these nodes living on from level to level.
    const Expected layers[] = {
        {finish->darkLayer->GetNode(), FinishCanvasManager::kDarkLayerOrder},
        {screens->boardArea, FinishCanvasManager::kBoardOrder},
        {screens->contentArea, FinishCanvasManager::kContentOrder},
        {finish->greeting->GetNode(), FinishCanvasManager::kGreetingOrder},
        {finish->GetNode(), FinishCanvasManager::kFinishViewOrder},
        {screens->headerCanvasAnimator->GetNode(), FinishCanvasManager::kHeaderOrder},
        {screens->footerArea, FinishCanvasManager::kFooterOrder},
    };
    for (const Expected& e : layers) {
        ASSERT_TRUE(e.node->HasSortingOverride()) << e.node->Path();
        EXPECT_EQ(e.node->SortingLayer(), Engine::DrawLayer::Default) << e.node->Path();
        EXPECT_EQ(e.node->SortingOrder(), e.order) << e.node->Path();
    }

    StepSeconds(BravoManager::kAnimationLength + BravoManager::kDarkFadeOut + 1.8f);
    ASSERT_TRUE(finish->IsNextLevelButtonShown());
    Tap(finish->nextLevelButton);
    WaitForGame();
    StepSeconds(0.5f);
    for (const Expected& e : layers) EXPECT_FALSE(e.node->HasSortingOverride()) << e.node->Path();
}

}  // namespace

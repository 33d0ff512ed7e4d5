// The daily puzzle from its calendar to its reward, on the real screens and board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/enums/RewardOfDayState.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "game/board/GameBoardUI.h"
#include "tests/ui/UiFixture.h"
#include "ui/CanvasAnimator.h"
#include "ui/GameBoardSetup.h"
#include "ui/daily/DailyPuzzleMapContentUi.h"
#include "ui/daily/DailyPuzzleUiHandler.h"
#include "ui/daily/RewardOfDayBoxUi.h"
#include "ui/rewards/RewardDialogUI.h"

namespace {

using Core::Enums::RewardOfDayState;
using Core::Enums::RewardType;
using Core::Enums::ScreenType;
using Core::Ui::DailyPuzzleMapContentUi;
using Core::Ui::DailyPuzzleUiHandler;
using Core::Ui::RewardOfDayBoxUi;
using GameSystem::UI::Board::GameBoardUI;

class DailyPuzzleTest : public UiTests::UiFixture {
protected:
    // A returning player whose last daily puzzle was long ago, opening the game for the first
    // time today: the calendar comes up instead of the menu.
    void OpenOnANewDay(int daysPlayed) {
        // Each pass moves the next puzzle on by one, so daysPlayed = 4 leaves days 0 to 3 solved
        // and day 4 next. The old dates are written after the loop because passing a puzzle also
        // uses up the day, and they have to be in place before the screens are built and choose
        // what to show.
        for (int i = 0; i < daysPlayed; ++i) data->DailyPuzzlePassed();
        Engine::Preferences::Instance().SetString("dailyPuzzleLastPlayedDate", "1/1/2020");
        Engine::Preferences::Instance().SetString("LastAppOpenedDate", "1/1/2020");
        BuildScreens(9);
        GameBoardSetup::Create(screens);
        SettleScreens();
    }
    // Looks the calendar up afresh on each call and gives null while the calendar screen has no
    // animator, so a test that can't be sure of the screen checks the result first.
    DailyPuzzleMapContentUi* Calendar() {
        return screens->dailyPuzzleMapCanvasAnimator ? screens->dailyPuzzleMapCanvasAnimator.Get()
                                                           ->GetNode()
                                                           ->GetComponentInChildren<DailyPuzzleMapContentUi>()
                                                     : nullptr;
    }
    // Swipes the first available word until the game reaches its End state. A round without
    // available words only waits a second, yet it counts towards the limit of 20, which keeps a
    // stuck board from hanging the test. The ASSERT inside leaves only this helper, so the caller
    // has to check the game state itself.
    void SolveBoard() {
        for (int i = 0; i < 20 && gm->gameState != Core::Enums::GameState::End; ++i) {
            GameBoardUI* board = GameBoardUI::Instance();
            ASSERT_NE(board, nullptr);
            if (board->availableWords.empty()) {
                StepSeconds(1.0f);
                continue;
            }
            SwipeCells(board->availableWords.front().letterBoxes);
            StepSeconds(1.2f);
        }
    }
};

// Day indexes start at zero, so after four solved days index 4 is the open one, with index 3
// solved before it and index 5 locked after it.
TEST_F(DailyPuzzleTest, CalendarShowsEveryDayThreeToARowWithOnlyTheNextDayOpen) {
    OpenOnANewDay(4);
    ASSERT_EQ(screens->currentScreen, ScreenType::DailyPuzzleMap);
    StepSeconds(0.5f);
    DailyPuzzleMapContentUi* calendar = Calendar();
    ASSERT_NE(calendar, nullptr);
    const int days = data->GetTotalDailyPuzzleCount();
    ASSERT_EQ(static_cast<int>(calendar->boxes.size()), days);

    const RewardOfDayBoxUi* first = calendar->BoxOfDay(0);
    const float w = first->GetNode()->Size().x;
    EXPECT_FLOAT_EQ(first->GetNode()->Size().y, 1.5f * w);
    // Boxes fill rows of three from the top left, with y going down as negative. Day 7 is 7 % 3 =
    // 1 column across and 7 / 3 = 2 rows down, which puts it at (w, -3w).
    for (int day : {1, 2, 3, 7}) {
        const Engine::Vec2 offset = calendar->BoxOfDay(day)->GetNode()->anchoredPosition;
        EXPECT_FLOAT_EQ(offset.x, w * static_cast<float>(day % 3)) << day;
        EXPECT_FLOAT_EQ(offset.y, -1.5f * w * static_cast<float>(day / 3)) << day;
    }
    // Whole-number division plus one gives the rows: 7 days make 3 rows, 4.5w high. A count that
    // divides evenly by three gets one more row than its boxes fill, so 6 days also make 3.
    EXPECT_FLOAT_EQ(calendar->scrollView->Content()->sizeDelta.y, static_cast<float>(days / 3 + 1) * 1.5f * w);

    struct Case {
        int day;
        RewardOfDayState state;
        const char* title;
        const char* pays;
    };
    // Titles count from one, so index 3 reads "4. Gün". The three cases sit on either side of the
    // open day, where a state that is off by one would show.
    for (const Case& c :
         {Case{3, RewardOfDayState::Solved, "4. Gün", "40 + 1"}, Case{4, RewardOfDayState::Active, "5. Gün", "40 + 1"},
          Case{5, RewardOfDayState::Locked, "6. Gün", "40 + 1"}}) {
        SCOPED_TRACE(c.day);
        const RewardOfDayBoxUi* box = calendar->BoxOfDay(c.day);
        EXPECT_EQ(box->state, c.state);
        EXPECT_EQ(box->titleText->text, c.title);
        EXPECT_EQ(box->rewardText->text, c.pays);
        EXPECT_EQ(box->playButton->IsInteractable(), c.state == RewardOfDayState::Active);
        EXPECT_EQ(box->IsPulsing(), c.state == RewardOfDayState::Active);
        EXPECT_EQ(box->solvedTick->ActiveSelf(), c.state == RewardOfDayState::Solved);
        // A locked day keeps its play button in view but not interactable; only a solved day hides
        // the button and shows the tick in its place.
        EXPECT_EQ(box->playButtonNode->ActiveSelf(), c.state != RewardOfDayState::Solved);
    }
    // Even days pay a hint, odd days a shuffle.
    EXPECT_EQ(calendar->BoxOfDay(4)->powerUpImage->sprite, "Sprites/Footer/Bulb");
    EXPECT_EQ(calendar->BoxOfDay(5)->powerUpImage->sprite, "Sprites/Footer/Shuffle");
}

TEST_F(DailyPuzzleTest, TheDayIsPlayedItsRewardsPaidAndTheCalendarMovesOn) {
    OpenOnANewDay(0);
    ASSERT_EQ(screens->currentScreen, ScreenType::DailyPuzzleMap);
    StepSeconds(0.5f);
    // Balances are taken before play, so the final checks measure what this one day paid whatever
    // the player started with.
    const int coins = data->GetCoins();
    const int hints = data->GetHintCount();
    Tap(Calendar()->BoxOfDay(0)->playButtonNode);
    WaitForGame();
    ASSERT_TRUE(gm->IsDailyPuzzle());

    // The day's rewards come into the header once the board is up.
    DailyPuzzleUiHandler* daily = DailyPuzzleUiHandler::Instance();
    ASSERT_NE(daily, nullptr);
    // The overlay is destroyed with the daily game, and a Ref then tests false, where a plain
    // pointer would dangle. The check near the end relies on this.
    Engine::Ref<Engine::Node> overlay(daily->GetNode());
    EXPECT_EQ(daily->rewards, (Core::Data::RewardList{{RewardType::Coin, 40}, {RewardType::Hint, 1}}));
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(daily->headerGroup->alpha, 1.0f);
    EXPECT_EQ(daily->firstRewardText->text, "40");
    EXPECT_EQ(daily->secondRewardText->text, "1");

    SolveBoard();
    ASSERT_EQ(gm->gameState, Core::Enums::GameState::End);
    // The next puzzle has already moved from 0 to 1 here, before the reward is claimed, so the
    // dialog can't work out its reward from the next id.
    EXPECT_EQ(data->GetNextDailyPuzzleId(), 1);
    StepSeconds(1.0f);
    // The reward dialog pays the day just played, not the next one.
    Engine::Node* dialog = dialogs->CurrentDialog();
    ASSERT_NE(dialog, nullptr);
    auto* reward = dialog->GetComponent<Core::Ui::RewardDialogUI>();
    ASSERT_NE(reward, nullptr);
    // The dialog gets time to finish its entrance before the tap on claim; the wait after the tap
    // covers the payout and the way back to the menu.
    StepSeconds(3.0f);
    Tap(reward->claimButton->GetNode());
    StepSeconds(4.0f);
    EXPECT_EQ(data->GetCoins(), coins + 40);
    // The hint tells the two days apart: day 0 is even and pays a hint, while day 1 would have
    // paid a shuffle and left this count unchanged.
    EXPECT_EQ(data->GetHintCount(), hints + 1);
    EXPECT_EQ(screens->currentScreen, ScreenType::Menu);
    EXPECT_FALSE(gm->IsDailyPuzzle());
    EXPECT_FALSE(overlay) << "the daily header is gone";
    // One a day: nothing more to play today.
    EXPECT_FALSE(data->GetNextDailyPuzzle().has_value());
}

}  // namespace

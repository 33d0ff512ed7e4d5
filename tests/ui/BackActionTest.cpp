// The back action of the header button and the device's back key, and the header's counters.
#include <gtest/gtest.h>

#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Text.h"
#include "engine/storage/Templates.h"
#include "tests/ui/UiFixture.h"
#include "ui/dialogs/ToastUI.h"
#include "ui/header/PointsHeader.h"

namespace {

using Core::Enums::ScreenType;

// Starts each test from settled screens with an empty event list, so the counts cover only what
// the test itself does.
class BackActionTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BuildScreens(5);
        SettleScreens();
        events.clear();
    }
    std::string QuitToast() {
        return Core::Localization::StringService::Get(Core::Enums::StringKeys::TOAST_CIKMAK_ICIN_TEKRAR_BASIN);
    }
    int QuitToasts() {
        int n = 0;
        // Compares with the localized text, so toasts with another message are not counted.
        for (auto* t : dialogs->ActiveToasts()) n += t->Message() == QuitToast() ? 1 : 0;
        return n;
    }
};

TEST_F(BackActionTest, BackFromTheGameReachesTheMenuOnceThroughButtonOrKey) {
    // The second pass starts from the menu, where the first one ended, so both ways back run in
    // the same fixture.
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey ? "back key" : "back button");
        PlayIntoGame();
        // Getting into the game leaves its own records, and so does the first pass. Both lists are
        // emptied so that the counts of one below belong to this press alone.
        events.clear();
        audio->ClearRecords();
        int interstitials = 0;
        Core::Ui::HeaderServices counting;
        // The lambda holds a reference to a local of this loop pass, so the services must be reset
        // before the pass ends.
        counting.showInterstitialIfDue = [&] { ++interstitials; };
        Core::Ui::HeaderServices::Install(counting);
        if (useKey)
            PressBack();
        else
            Tap(header->backButton->GetNode());
        EXPECT_EQ(screens->currentScreen, ScreenType::Menu);
        EXPECT_EQ(Count("backButtonTapped"), 1);
        EXPECT_EQ(Count("levelWillQuit"), 1);
        EXPECT_EQ(audio->PlayCount("ButtonClick"), 1);
        // A second press while the change runs goes nowhere.
        PressBack();
        // Long enough for the screen change to finish. levelWillQuit is counted right after the
        // press, levelQuited only once the change is over.
        StepSeconds(0.7f);
        EXPECT_FALSE(screens->isAnimating);
        EXPECT_EQ(Count("backButtonTapped"), 1);
        EXPECT_EQ(Count("levelQuited"), 1);
        EXPECT_EQ(interstitials, 1);
        EXPECT_FALSE(runtime->QuitRequested());
        Core::Ui::HeaderServices::Reset();
    }
}

TEST_F(BackActionTest, OnTheMenuASecondPressWithinTheWindowQuits) {
    PressBack();
    EXPECT_EQ(QuitToasts(), 1);
    EXPECT_TRUE(header->IsQuitWindowOpen());
    EXPECT_FALSE(runtime->QuitRequested());
    // Still inside the quit window. The next test waits 2.6 s and finds it closed, so the window
    // must end between the two times.
    StepSeconds(2.4f);
    PressBack();
    EXPECT_TRUE(runtime->QuitRequested());
    EXPECT_EQ(screens->currentScreen, ScreenType::Menu);
    // The quit path on the menu raises none of the events that leaving a level does.
    EXPECT_TRUE(events.empty());
}

TEST_F(BackActionTest, OnTheMenuAPressAfterTheWindowOnlyShowsTheToastAgain) {
    PressBack();
    StepSeconds(2.6f);
    EXPECT_FALSE(header->IsQuitWindowOpen());
    PressBack();
    EXPECT_FALSE(runtime->QuitRequested());
    EXPECT_TRUE(header->IsQuitWindowOpen());
    // Not an exact count, because the first toast may still be on screen beside the new one.
    EXPECT_GE(QuitToasts(), 1);
}

TEST_F(BackActionTest, BackClosesTheMenuDialogAndDoesNothingDuringThePreviewOrWhileTheBoardLoads) {
    dialogs->OpenSettingsDialog();
    Step();
    ASSERT_TRUE(dialogs->IsDialogOpen());
    // The key closes the dialog as its close button would; the menu under it hears nothing.
    PressBack();
    // This press comes before the dialog has had time to fade out. If it reached the menu, it
    // would show the quit toast.
    PressBack();
    EXPECT_EQ(QuitToasts(), 0);
    EXPECT_FALSE(runtime->QuitRequested());
    StepSeconds(0.5f);
    EXPECT_FALSE(dialogs->IsDialogOpen());

    gm->LoadNextLevel(false);
    StepSeconds(0.8f);
    // The press below means something only if the preview is really up, so the test stops here
    // otherwise.
    ASSERT_EQ(screens->currentScreen, ScreenType::Preview);
    events.clear();
    PressBack();
    EXPECT_EQ(screens->currentScreen, ScreenType::Preview);
    EXPECT_TRUE(events.empty());

    WaitForGame();
    Core::Ui::HeaderServices loading;
    // Reports a loading board for as long as it is installed, so the press must be dropped. The
    // reset further down is what lets the last press leave the game.
    loading.isBoardLoadingViewShowing = [] { return true; };
    Core::Ui::HeaderServices::Install(loading);
    PressBack();
    // A screen change would be over by now, so still being on the game screen shows that none was
    // started.
    StepSeconds(0.7f);
    EXPECT_EQ(screens->currentScreen, ScreenType::Game);
    Core::Ui::HeaderServices::Reset();
    // A dialog open on the game screen (the dictionary) closes first; the next press leaves.
    dialogs->OpenDictionaryDialog();
    Step();
    ASSERT_TRUE(dialogs->IsDialogOpen());
    PressBack();
    StepSeconds(0.5f);
    EXPECT_EQ(screens->currentScreen, ScreenType::Game);
    EXPECT_FALSE(dialogs->IsDialogOpen());
    PressBack();
    EXPECT_EQ(screens->currentScreen, ScreenType::Menu);
}

TEST_F(BackActionTest, CoinTextFollowsTheBalanceAfterItsDelay) {
    StepSeconds(0.5f);
    EXPECT_EQ(header->coinsText->text, std::to_string(data->GetCoins()));
    int before = data->GetCoins();
    data->AddCoins(75);
    // With a balance of N, the text still reads N at 0.28 s, lies between N and N + 75 at 0.48 s
    // and reads N + 75 at 0.88 s.
    StepSeconds(0.28f);
    EXPECT_EQ(header->coinsText->text, std::to_string(before));
    StepSeconds(0.2f);
    int midway = header->ShownCoins();
    EXPECT_GT(midway, before);
    EXPECT_LT(midway, before + 75);
    StepSeconds(0.4f);
    EXPECT_EQ(header->coinsText->text, std::to_string(before + 75));
    EXPECT_EQ(header->coinsInsideText->text, header->coinsText->text);
    data->DecreaseCoins(50);
    // Spending shows sooner than earning: the lower total is already there at 0.32 s, while a gain
    // had not moved the text at 0.28 s. The result is 75 - 50 = 25 above the start.
    StepSeconds(0.32f);
    EXPECT_EQ(header->coinsText->text, std::to_string(before + 25));
}

TEST_F(BackActionTest, InfoLayoutFollowsThePointSystemAndTickets) {
    struct Case {
        const char* pointSystem;
        bool tickets;
        bool points;
        bool ticketCounter;
        float from;
        float to;
    };
    // Point system B shows the points and hides the ticket counter even with tickets active. Under
    // A the ticket counter shows only if tickets are active. With neither counter the coins sit in
    // the middle, as (0.375 + 0.625) / 2 = 0.5; the width stays 0.25 in all three cases.
    for (Case c : {Case{"B", true, true, false, 0.55f, 0.8f}, Case{"A", true, false, true, 0.55f, 0.8f},
                   Case{"A", false, false, false, 0.375f, 0.625f}}) {
        SCOPED_TRACE(std::string(c.pointSystem) + (c.tickets ? " with tickets" : ""));
        Engine::Preferences::Instance().SetString("point_system_type", c.pointSystem);
        bool tickets = c.tickets;
        // The unary plus turns each captureless lambda into a plain function pointer, which gives
        // both branches the same type.
        Core::Logic::GameManager::isTicketSystemActive = tickets ? +[] { return true; } : +[] { return false; };
        // The layout is worked out in this call, so the preference and the ticket hook have to be
        // set before it.
        header->SetInfoContainersUi();
        EXPECT_EQ(header->pointsCounterLayer->ActiveSelf(), c.points);
        EXPECT_EQ(header->ticketContainerUi->ActiveSelf(), c.ticketCounter);
        EXPECT_FLOAT_EQ(header->coinContainerRect->anchorMin.x, c.from);
        EXPECT_FLOAT_EQ(header->coinContainerRect->anchorMax.x, c.to);
    }
}

TEST_F(BackActionTest, PointsCountUpOverHalfASecondAndEndOnTheTotal) {
    auto* points = Core::Ui::PointsHeader::Instance();
    ASSERT_NE(points, nullptr);
    points->GetNode()->SetActive(true);
    Step();
    points->SetCounterText(1200);
    points->IncrementCounterText(300);
    // The value jumps to 1200 + 300 = 1500 at once; only the text counts up to it, so game code
    // can read the total without waiting.
    EXPECT_EQ(points->counterValue, 1500);
    StepSeconds(0.26f);
    int shown = std::stoi(points->counterText->text);
    EXPECT_GT(shown, 1200);
    EXPECT_LT(shown, 1500);
    StepSeconds(0.26f);
    EXPECT_EQ(points->counterText->text, "1500");
    EXPECT_FALSE(points->IsCounting());
}

TEST_F(BackActionTest, ASecondShakeDuringAShakeIsIgnored) {
    Engine::Vec2 home = header->coinShakeTarget->anchoredPosition;
    header->ShakeCoinContainer();
    Step(2);
    EXPECT_TRUE(header->IsShaking());
    Engine::Vec2 during = header->coinShakeTarget->anchoredPosition;
    EXPECT_NE(during.x, home.x);
    // Called while the container is off its place. If this shake took that place as its home, the
    // container would come to rest there, which the exact comparison at the end would catch.
    header->ShakeCoinContainer();
    // Measured from the second call, so a shake that is over by now was not prolonged by it.
    StepSeconds(0.2f);
    EXPECT_FALSE(header->IsShaking());
    EXPECT_EQ(header->coinShakeTarget->anchoredPosition, home);
}

}  // namespace

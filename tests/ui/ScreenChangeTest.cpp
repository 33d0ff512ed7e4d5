// Screen changes: the order of the hub's events, the 0.33 s + 0.3 s steps, created screens and
// the header's buttons on each screen.
#include <gtest/gtest.h>

#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Text.h"
#include "engine/storage/Templates.h"
#include "tests/ui/UiFixture.h"
#include "ui/CanvasAnimator.h"
#include "ui/menu/MenuCanvasUI.h"

namespace {

using Core::Enums::ScreenType;
using Strings = std::vector<std::string>;

// The numbers in the recorded events are ScreenType values: 0 stands for the state before the
// first screen, 1 for the menu, 2 for the topic preview and 3 for the game. Most lists are
// compared whole, so an extra, missing or reordered event fails the test as surely as a wrong one.
class ScreenChangeTest : public UiTests::UiFixture {
protected:
    MenuSystem::Ui::MenuCanvasUI* Menu() {
        return screens->menuCanvasAnimator->GetNode()->GetComponent<MenuSystem::Ui::MenuCanvasUI>();
    }
    // Needs both the layer on and the fade nearly complete, so a screen in mid-fade counts as not
    // shown. False therefore doesn't prove a screen is off; the tests check IsLayerOn for that.
    bool Shown(Core::Ui::CanvasAnimator* screen) { return screen->IsLayerOn() && screen->Group()->alpha > 0.99f; }
};

TEST_F(ScreenChangeTest, MenuPreviewGameAndBackRaiseTheirEventsInOrder) {
    BuildScreens(5);
    SettleScreens();
    EXPECT_EQ(screens->currentScreen, ScreenType::Menu);
    // Opening the menu raises the two level-quit events even on the first start, when no level has
    // been played.
    EXPECT_EQ(events, (Strings{"disappear:0", "appear:1", "levelWillQuit", "levelQuited"}));
    EXPECT_TRUE(Shown(screens->menuCanvasAnimator));
    EXPECT_TRUE(Shown(screens->headerCanvasAnimator));
    // The level index counts from 0 and the label from 1, so index 5 reads 6.
    EXPECT_EQ(Menu()->playButtonText->text, "Bulmaca 6");
    EXPECT_TRUE(header->settingsButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(header->backButton->GetNode()->ActiveSelf());

    // Play, through the real pointer path: the topic screen is made from its template.
    events.clear();
    Tap(Menu()->playButton->GetNode());
    EXPECT_EQ(screens->currentScreen, ScreenType::Preview);
    EXPECT_EQ(events, (Strings{"disappear:1", "appear:2"}));
    ASSERT_TRUE(screens->levelTopicPreviewCanvasAnimator);
    // The Ref turns false when its node is destroyed, so the check after the change never touches
    // a dead pointer.
    Engine::Ref<Engine::Node> preview(screens->levelTopicPreviewCanvasAnimator->GetNode());
    EXPECT_EQ(audio->PlayCount("ButtonClick"), 1);
    // While the change runs, the header is away and a second play tap is ignored.
    EXPECT_TRUE(screens->isAnimating);
    EXPECT_FALSE(screens->headerCanvasAnimator->IsLayerOn());

    WaitForGame();
    // The list wasn't cleared after the tap, so the preview's two events still lead it.
    EXPECT_EQ(events, (Strings{"disappear:1", "appear:2", "disappear:2", "appear:3"}));
    EXPECT_FALSE(preview) << "the topic screen is destroyed once it has faded out";
    EXPECT_FALSE(screens->levelTopicPreviewCanvasAnimator);
    EXPECT_TRUE(Shown(screens->gameCanvasAnimator));
    EXPECT_TRUE(Shown(screens->headerCanvasAnimator));
    EXPECT_FALSE(screens->menuCanvasAnimator->IsLayerOn());
    EXPECT_TRUE(header->backButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(header->settingsButton->GetNode()->ActiveSelf());
}

TEST_F(ScreenChangeTest, LeavingTheGameQuitsTheLevelAfterTheFirstStep) {
    for (bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily puzzle" : "normal level");
        // Only the first pass builds the screens; the second starts from the menu that the first
        // one returned to.
        if (!screens) {
            BuildScreens(5);
            SettleScreens();
        }
        PlayIntoGame();
        // Set once the game screen is open, so that only the way out sees a daily puzzle.
        if (daily) gm->gameType = Core::Enums::GameType::DailyPuzzle;
        events.clear();

        screens->OpenMenuCanvas(true);
        EXPECT_EQ(events, (Strings{"disappear:3", "appear:1", "levelWillQuit"}));
        EXPECT_TRUE(screens->isAnimating);
        // 0.32 s stops just short of the 0.33 s first step and the next 0.02 s passes it. The last
        // 0.3 s brings the total to 0.64 s, past the 0.63 s both steps take.
        StepSeconds(0.32f);
        EXPECT_EQ(Count("levelQuited"), 0);
        StepSeconds(0.02f);
        Strings expected{"disappear:3", "appear:1", "levelWillQuit", "levelQuited"};
        if (daily) expected.push_back("dailyPuzzleQuited");
        EXPECT_EQ(events, expected);
        EXPECT_TRUE(screens->isAnimating);
        StepSeconds(0.3f);
        EXPECT_FALSE(screens->isAnimating);
        EXPECT_TRUE(Shown(screens->menuCanvasAnimator));
        gm->gameType = Core::Enums::GameType::NormalPuzzle;
    }
}

TEST_F(ScreenChangeTest, WithoutNotifyTheScreenShowsButNothingIsAnnounced) {
    BuildScreens(5);
    SettleScreens();
    events.clear();

    screens->OpenGameCanvas(false);
    StepSeconds(0.7f);
    EXPECT_TRUE(events.empty());
    // Without notify the stored screen doesn't follow the picture: it still says Menu while the
    // game is showing. The way back below must hide the game all the same.
    EXPECT_EQ(screens->currentScreen, ScreenType::Menu);
    EXPECT_TRUE(Shown(screens->gameCanvasAnimator));
    EXPECT_FALSE(screens->menuCanvasAnimator->IsLayerOn());

    screens->OpenMenuCanvas(false);
    StepSeconds(0.7f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Shown(screens->menuCanvasAnimator));
    EXPECT_FALSE(screens->gameCanvasAnimator->IsLayerOn());
}

// The menu fades out and straight back in when it is opened over itself; long frames must not
// leave it switched off by a fade-out that finishes after the fade-in began.
TEST_F(ScreenChangeTest, ReopeningTheSameScreenEndsShownWhateverTheFrameLength) {
    for (float dt : {1.0f / 50.0f, 1.0f / 20.0f, 0.5f}) {
        SCOPED_TRACE(dt);
        if (!screens) {
            BuildScreens(5);
            SettleScreens();
        }
        screens->OpenMenuCanvas(false);
        // The added frame makes up for the fraction the cast drops. At 0.5 s a frame this gives 3
        // + 1 = 4 frames, each longer than the whole first step.
        Step(static_cast<int>(1.5f / dt) + 1, dt);
        EXPECT_FALSE(screens->isAnimating);
        EXPECT_TRUE(Shown(screens->menuCanvasAnimator));
        // A finished fade-out turns blocksRaycasts off, so a late one would show here as well as
        // in the alpha.
        EXPECT_TRUE(screens->menuCanvasAnimator->Group()->blocksRaycasts);
    }
}

TEST_F(ScreenChangeTest, ScreensNotBuiltYetLeaveThePlayerOnTheMenu) {
    BuildScreens(5);
    SettleScreens();
    events.clear();
    // A build without the store's template.
    Engine::Templates::Unregister(std::string(Core::Ui::CanvasManager::kScreenFolder) + "ThemeStoreCanvas");
    screens->OpenThemeStoreCanvas();
    StepSeconds(0.7f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(screens->currentScreen, ScreenType::Menu);
    // A flag left on would make the menu ignore later taps, as it does during a real change.
    EXPECT_FALSE(screens->isAnimating);
}

TEST_F(ScreenChangeTest, WithNoLevelLeftThePlayButtonReadsNewLevelsAndDoesNothing) {
    // Has to come before the levels are used up: its own loop waits for id 5, which would never
    // come once the id is -1. No frame runs in between, so the menu first opens with no level
    // left.
    BuildScreens(5);
    while (data->GetCurrentLevelId() != -1) data->LevelPassed();
    SettleScreens();
    EXPECT_EQ(Menu()->playButtonText->text,
              Core::Localization::StringService::Get(Core::Enums::StringKeys::NEW_LEVELS_ON_THE_WAY_2LINES));
    events.clear();
    Tap(Menu()->playButton->GetNode());
    StepSeconds(0.5f);
    EXPECT_EQ(screens->currentScreen, ScreenType::Menu);
    EXPECT_EQ(Count("appear:2"), 0);
    EXPECT_EQ(audio->PlayCount("ButtonClick"), 0);
}

TEST(CanvasAnimatorTest, FadesInAndOutAndSkipsWhatIsAlreadySo) {
    Engine::Runtime runtime;
    auto tick = [&](float seconds) {
        // Adding 0.5 rounds to the nearest frame count: 0.16 s gives 8 frames and 0.32 s gives 16,
        // even if the product lands just under the whole number.
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) runtime.Tick(0.02f);
    };
    Engine::Node* lasting = Engine::Node::Create("Lasting", runtime.SceneRoot());
    auto* screen = lasting->AddComponent<Core::Ui::CanvasAnimator>();
    Engine::Node* created = Engine::Node::Create("Created", runtime.SceneRoot());
    auto* visit = created->AddComponent<Core::Ui::CanvasAnimator>();
    // The two nodes differ only in this flag: after the same fade-out the first must survive and
    // this one must be gone.
    visit->shouldDestroy = true;
    Engine::Ref<Engine::Node> createdRef(created);

    EXPECT_FALSE(screen->IsLayerOn());
    EXPECT_FLOAT_EQ(screen->Group()->alpha, 0.0f);
    screen->DisableCanvas();  // already off: nothing to fade
    EXPECT_FALSE(screen->IsLayerOn());

    screen->EnableCanvas();
    visit->EnableCanvas();
    tick(0.16f);
    // Wide bounds around the middle of the fade, so the test doesn't depend on its exact curve.
    EXPECT_GT(screen->Group()->alpha, 0.3f);
    EXPECT_LT(screen->Group()->alpha, 0.7f);
    screen->EnableCanvas();  // already on: the fade goes on untouched
    tick(0.16f);
    // Had the second EnableCanvas restarted the fade, the alpha would only be about halfway again
    // here.
    EXPECT_FLOAT_EQ(screen->Group()->alpha, 1.0f);

    screen->DisableCanvas();
    visit->DisableCanvas();
    // Checked before any tick: input is refused from the start of the fade-out, not from its end.
    EXPECT_FALSE(screen->Group()->interactable);
    tick(0.32f);
    EXPECT_FLOAT_EQ(screen->Group()->alpha, 0.0f);
    EXPECT_FALSE(screen->Group()->blocksRaycasts);
    EXPECT_TRUE(lasting->ActiveSelf());
    EXPECT_FALSE(createdRef);
}

}  // namespace

// The theme store and the theme-unlock celebration: rows, choosing with its tap guard, buying at
// the shown price, and the celebration's grant and callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "core/data/Constants.h"
#include "core/interfaces/IRewardCelebrationCallback.h"
#include "engine/scene/Button.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "game/themes/ThemeManager.h"
#include "tests/ui/UiFixture.h"
#include "ui/CanvasAnimator.h"
#include "ui/themes/RewardCelebrationUi.h"
#include "ui/themes/ThemeProgressSliderUI.h"
#include "ui/themes/ThemeRowUI.h"
#include "ui/themes/ThemesContentUI.h"

namespace {

using Core::Ui::RewardCelebrationUi;
using Core::Ui::ThemesContentUI;
using GameSystem::Themes::ThemeManager;

// Runs the store and the celebration on the real screens and records each theme change the hub
// announces, in order, as a pair of theme id and sound flag. A test can then check how many
// changes happened as well as which.
class ThemeStoreTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The base SetUp has to run first, since the hub is used here.
        hub->NotifyOnThemeChangedObservers.Subscribe(
            this, [this](int id, bool sound) { changes.emplace_back(id, sound); }, 60);
    }
    // Creates the theme manager before the screens, opens the store from the settled screens and
    // lets that settle too. Null when the store's animator is gone or its node carries no store
    // component, so callers assert on the result before using it.
    ThemesContentUI* OpenStore(int levelIndex = 5) {
        ThemeManager::Create(Scene());
        BuildScreens(levelIndex);
        SettleScreens();
        screens->OpenThemeStoreCanvas();
        SettleScreens();
        Engine::Node* store =
            screens->themeStoreCanvasAnimator.Get() ? screens->themeStoreCanvasAnimator->GetNode() : nullptr;
        return store ? store->GetComponent<ThemesContentUI>() : nullptr;
    }
    std::vector<std::pair<int, bool>> changes;
};

// Themes fill rows in pairs: 34 make 17 rows, and 5 make 3 with the last one half empty.
TEST_F(ThemeStoreTest, RowsHoldTwoThemesEachWithTheOddOneLeftAlone) {
    ThemesContentUI* store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Rows().size(), 17u);  // the 34 shipped themes

    // Only the ids are set. Theme i lands in row i / 2 at place i % 2, so theme 3 is row 1, item
    // 1.
    std::vector<Core::Data::Theme> five(5);
    for (int i = 0; i < 5; ++i) five[i].themeId = i;
    store->Build(five, {0, 3});
    Step();
    ASSERT_EQ(store->Rows().size(), 3u);
    // Row 2 holds theme 4 on the left; its right card is switched off.
    const auto* last = store->Rows()[2];
    EXPECT_TRUE(last->GetItem(0).card->ActiveSelf());
    EXPECT_FALSE(last->GetItem(1).card->ActiveSelf());
    // Owned cards have no cover; locked ones show it with the price.
    EXPECT_FALSE(store->Rows()[1]->GetItem(1).lockCover->ActiveSelf());  // theme 3
    EXPECT_TRUE(store->Rows()[1]->GetItem(0).lockCover->ActiveSelf());   // theme 2
    EXPECT_FALSE(store->Rows()[1]->GetItem(0).selectButton->IsInteractable());
    EXPECT_TRUE(store->Rows()[0]->GetItem(0).selectionMark->ActiveSelf());  // theme 0 is chosen
}

// The second choice is refused 0.3 s after the first and taken at 0.7 s, so the guard has to end
// between the two.
TEST_F(ThemeStoreTest, ASecondChoiceWithinTheFadeIsIgnored) {
    ThemesContentUI* store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Both themes are made owned before Build, so the rebuilt cards offer them for choosing.
    data->AddThemeIdToAvailableThemes(1);
    data->AddThemeIdToAvailableThemes(2);
    store->Build();
    EXPECT_TRUE(store->ChooseTheme(1));
    StepSeconds(0.3f);
    EXPECT_FALSE(store->ChooseTheme(2));
    // A refused choice must not announce anything, so the list still holds just the first change.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(1, true));
    StepSeconds(0.4f);
    EXPECT_TRUE(store->ChooseTheme(2));
    EXPECT_EQ(ThemeManager::GetCurrentThemeId(), 2);
    EXPECT_EQ(audio->PlayCount("ThemeChange"), 2);
    // The mark follows the choice.
    EXPECT_TRUE(store->Rows()[1]->GetItem(0).selectionMark->ActiveSelf());
    EXPECT_FALSE(store->Rows()[0]->GetItem(1).selectionMark->ActiveSelf());
}

// The same tap is tried twice, first without the money and then with it.
TEST_F(ThemeStoreTest, BuyingTakesTheShownPriceAndTooFewCoinsChangeNothing) {
    ThemesContentUI* store = OpenStore();
    ASSERT_NE(store, nullptr);
    auto* row = store->Rows()[1];  // themes 2 and 3
    const int price = row->GetItem(0).theme->unlockButtonGold;
    // The first tap tests a refusal only if the starting coins fall short of the price.
    ASSERT_GT(price, data->GetCoins());
    EXPECT_EQ(row->GetItem(0).priceText->text, std::to_string(price) + " Altın");
    const int coins = data->GetCoins();
    row->MarketButtonTapped(0);
    EXPECT_EQ(data->GetCoins(), coins);
    EXPECT_EQ(data->GetAvailableThemeIds(), (std::vector<int32_t>{0}));
    EXPECT_TRUE(row->GetItem(0).lockCover->ActiveSelf());
    EXPECT_EQ(audio->PlayCount("NotEnoughCoin"), 1);
    EXPECT_TRUE(changes.empty());

    // Adding the price plus 10 leaves exactly 10 more than the starting coins once the price is
    // taken.
    data->AddCoins(price + 10);
    row->MarketButtonTapped(0);
    EXPECT_EQ(data->GetCoins(), coins + 10);
    EXPECT_EQ(data->GetAvailableThemeIds(), (std::vector<int32_t>{0, 2}));
    EXPECT_FALSE(row->GetItem(0).lockCover->ActiveSelf());
    EXPECT_TRUE(row->GetItem(0).selectButton->IsInteractable());
    // Buying also puts the theme on, with no separate choice.
    EXPECT_EQ(ThemeManager::GetCurrentThemeId(), 2);
}

// Counts the calls instead of setting flags, so a callback sent twice fails the test.
class Listener : public Core::Interfaces::IRewardCelebrationCallback {
public:
    void CelebrationStarted() override { ++started; }
    void CelebrationFinished() override { ++finished; }
    int started = 0;
    int finished = 0;
};

// Follows one celebration in time: the start callback, the grant, then the close with the finish
// callback.
TEST_F(ThemeStoreTest, CelebrationGrantsTheLevelsThemeSilentlyAndHandsBack) {
    ThemeManager::Create(Scene());
    BuildScreens(8);  // the first theme's level
    SettleScreens();
    Listener listener;
    ASSERT_NE(RewardCelebrationUi::Open(&listener), nullptr);
    // The dialog may need a few frames to come up; the wait ends as soon as it does, or after ten.
    for (int i = 0; i < 10 && !dialogs->CurrentDialog(); ++i) Step();
    auto* view = dialogs->CurrentDialog()->GetComponent<RewardCelebrationUi>();
    ASSERT_NE(view, nullptr);
    Step();
    EXPECT_EQ(listener.started, 1);
    EXPECT_EQ(view->SectorText()->text, "2.");  // its place in the catalogue
    EXPECT_TRUE(RewardCelebrationUi::IsShowing());
    // Nothing is granted half a second in; the next half second brings the theme, so the grant
    // belongs to the animation and not to the opening.
    StepSeconds(0.5f);
    EXPECT_EQ(data->GetAvailableThemeIds(), (std::vector<int32_t>{0}));
    StepSeconds(0.5f);
    EXPECT_EQ(data->GetAvailableThemeIds(), (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(changes.size(), 1u);
    // The false flag is what keeps the change silent: no ThemeChange sound, while the celebration
    // plays its own drums.
    EXPECT_EQ(changes[0], std::make_pair(1, false));
    EXPECT_EQ(ThemeManager::GetCurrentThemeId(), 1);
    EXPECT_EQ(audio->PlayCount("ThemeChange"), 0);
    EXPECT_EQ(audio->PlayCount("PremiumFinishedDrums"), 1);
    StepSeconds(4.0f);
    EXPECT_EQ(listener.finished, 1);
    EXPECT_FALSE(dialogs->IsDialogOpen());
    EXPECT_FALSE(RewardCelebrationUi::IsShowing());
    EXPECT_EQ(audio->PlayCount("VictoryUnlock"), 1);
}

// No frame runs between Open and the quit, so the grant can't come from the animation and has to
// come from the quit handling.
TEST_F(ThemeStoreTest, ClosingTheGameWithTheCelebrationQueuedStillGrantsTheTheme) {
    BuildScreens(8);
    SettleScreens();
    Listener listener;
    Engine::Node* dialog = RewardCelebrationUi::Open(&listener);
    ASSERT_NE(dialog, nullptr);
    dialogs->OnApplicationQuit();
    EXPECT_EQ(data->GetAvailableThemeIds(), (std::vector<int32_t>{0, 1}));
}

}  // namespace

namespace {

// The span runs from theme level 8 to theme level 17, which gives the 9 on the right. Two passed
// levels move the left number from 0 to 2.
TEST_F(ThemeStoreTest, TheBarCountsTheLevelsSinceTheLastThemeAndHidesWhenNoneIsLeft) {
    ThemeManager::Create(Scene());
    BuildScreens(9);  // the first theme (level 8) is behind, the next comes at 17
    SettleScreens();
    Engine::Node* holder = Engine::Node::Create("Holder", Scene());
    auto* bar = Core::Ui::ThemeProgressSliderUI::Create(holder, {0, 0}, {900, 150});
    ASSERT_TRUE(bar->Refresh());
    EXPECT_EQ(bar->Label()->text, "0 / 9");  // level 9 is the first of nine (progress 1, shown as 1 - 1)
    data->LevelPassed();
    data->LevelPassed();
    ASSERT_TRUE(bar->Refresh());
    EXPECT_EQ(bar->Label()->text, "2 / 9");
    // With every theme owned there is nothing to count towards, so Refresh returns false and hides
    // its own node.
    for (const auto& theme : data->GetThemeData()) data->AddThemeIdToAvailableThemes(theme.themeId);
    EXPECT_FALSE(bar->Refresh());
    EXPECT_FALSE(bar->GetNode()->ActiveSelf());
}

}  // namespace

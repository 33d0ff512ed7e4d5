// The progress map: its sections and gold rule, the trio of sections that hold nodes while the
// player scrolls, and what a finished level's node leads to.
#include <gtest/gtest.h>

#include <vector>

#include "core/data/Constants.h"
#include "core/localization/StringService.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "tests/ui/UiFixture.h"
#include "ui/FinishCanvasManager.h"
#include "ui/progressmap/NewProgressMapNode.h"
#include "ui/progressmap/NewProgressMapUi.h"
#include "ui/progressmap/ProgressMapLayout.h"
#include "ui/rewards/ChestDialog.h"
#include "ui/rewards/LevelProgressReward.h"
#include "ui/rewards/RewardDialogUiSegmentB.h"

namespace {

using Core::Data::Theme;
namespace Layout = ProgressMapLayout;

// Theme ids count from 1 in list order, so {0, 10, 25} yields themes 1, 2 and 3 with those level
// requirements.
std::vector<Theme> Catalogue(const std::vector<int>& requirements) {
    std::vector<Theme> themes;
    for (size_t i = 0; i < requirements.size(); ++i) {
        Theme t;
        t.themeId = static_cast<int>(i) + 1;
        t.levelRequirement = requirements[i];
        themes.push_back(t);
    }
    return themes;
}

// Asks the rule about levels 1 to count, both ends included, and returns the gold ones in
// ascending order.
std::vector<int> GoldLevels(int count) {
    std::vector<int> gold;
    for (int n = 1; n <= count; ++n)
        if (Layout::IsGoldLevel(n, count)) gold.push_back(n);
    return gold;
}

// The expected levels are those that leave 4 when divided by 5 and lie below count - 3. For 100
// that is 4, 9 and so on up to 94, 19 in all. For 6 the limit is 3, which shuts out level 4; for 8
// it is 5, which lets it in.
TEST(ProgressMapLayoutTest, GoldOnEveryFifthNodeButNotTheLastThree) {
    const std::vector<int> hundred = GoldLevels(100);
    ASSERT_FALSE(hundred.empty());
    EXPECT_EQ(hundred.front(), 4);
    EXPECT_EQ(hundred[1], 9);
    EXPECT_EQ(hundred.back(), 94) << "99 is not below 100 - 3";
    EXPECT_EQ(hundred.size(), 19u);
    EXPECT_TRUE(GoldLevels(6).empty());
    EXPECT_EQ(GoldLevels(8), std::vector<int>{4});
}

TEST(ProgressMapLayoutTest, SectionsFollowTheCatalogueEndToEnd) {
    // The second theme's requirement 10: section 1 holds 1-10 and section 2 starts at 11.
    const auto sections = Layout::BuildSections(Catalogue({0, 10, 25}), 40);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].startLevel, 1);
    EXPECT_EQ(sections[0].finishLevel, 10);
    EXPECT_EQ(sections[1].startLevel, 11);
    EXPECT_EQ(sections[1].finishLevel, 25);
    EXPECT_EQ(sections[2].startLevel, 26);
    EXPECT_EQ(sections[2].finishLevel, 40);
    // Ten nodes have nine gaps of 140 between them, plus 140 for the section's margins: 1400 in
    // total.
    EXPECT_FLOAT_EQ(sections[0].Width(), 9 * 140.0f + 140.0f);
    for (size_t i = 1; i < sections.size(); ++i)
        EXPECT_FLOAT_EQ(sections[i].startCoordinate, sections[i - 1].finishCoordinate);
    // The end of the last section must agree with the separately computed content width, or the
    // scroll range and the sections would drift apart.
    EXPECT_FLOAT_EQ(sections.back().finishCoordinate, Layout::ContentWidth(40, 3));
    EXPECT_EQ(sections[2].backgroundIndex, 2);
    // Every level keeps the same spacing across section borders.
    EXPECT_FLOAT_EQ(sections[1].startCoordinate + Layout::NodeX(0) - (sections[0].startCoordinate + Layout::NodeX(9)),
                    140.0f);

    // Without themes there is still one section, and it covers all the levels.
    const auto none = Layout::BuildSections({}, 12);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].startLevel, 1);
    EXPECT_EQ(none[0].finishLevel, 12);

    // Level 10 closes the first section and level 11 opens the second, so this pair catches an
    // off-by-one at the border.
    EXPECT_EQ(Layout::SectionIndexForLevel(sections, 10), 0);
    EXPECT_EQ(Layout::SectionIndexForLevel(sections, 11), 1);
    EXPECT_EQ(Layout::SectionIndexForLevel(sections, 0), 0) << "no section holds 0";
    // For level 4 the slide starts at -140 - 560 = -700. The level id -1 means there is no next
    // level, and the end position is then worked out from the last of the 40 nodes: -280 - 5460 =
    // -5740.
    EXPECT_FLOAT_EQ(Layout::SliderStartX(4, 40), -140.0f - 140.0f * 4);
    EXPECT_FLOAT_EQ(Layout::SliderEndX(-1, 40), -280.0f - 140.0f * 39);
}

TEST(ProgressMapLayoutTest, ChestsAlternateStartingWithAHint) {
    using Core::Enums::RewardType;
    using Core::Ui::ChestDialog;
    EXPECT_EQ(ChestDialog::ChestRewardFor(0), RewardType::Hint);
    EXPECT_EQ(ChestDialog::ChestRewardFor(1), RewardType::Coin);
    EXPECT_EQ(ChestDialog::ChestRewardFor(2), RewardType::Hint);
}

// In this table -1 means the reward has no coins or no theme. The segment dialogs appear for coins
// alone; a theme brings the standard dialog whatever the segment, and with neither there is no
// dialog.
TEST(ProgressMapLayoutTest, ALevelRewardPicksItsDialog) {
    using LevelProgressReward::DialogKind;
    using Type = Core::Enums::RewardDialogUiType;
    struct Case {
        int coins, themeId;
        Type type;
        DialogKind expected;
    } cases[] = {
        {25, -1, Type::OfferUiSegmentB, DialogKind::SegmentB}, {25, -1, Type::OfferUiSegmentC, DialogKind::SegmentC},
        {25, -1, Type::DefaultUi, DialogKind::Standard},       {25, 7, Type::OfferUiSegmentB, DialogKind::Standard},
        {-1, 7, Type::OfferUiSegmentC, DialogKind::Standard},  {-1, -1, Type::OfferUiSegmentB, DialogKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelProgressReward::ChooseDialog(c.coins, c.themeId, c.type), c.expected)
            << c.coins << " coins, theme " << c.themeId;
}

// Builds a map on its own in the fixture's scene and reports which levels currently have nodes.
// Tests call BuildMap before the other helpers, since map is null until then. The finish test goes
// through the full screens instead and leaves this pointer unused.
class ProgressMapTest : public UiTests::UiFixture {
protected:
    NewProgressMapUi* BuildMap(const std::vector<Theme>& themes, int levels) {
        map = NewProgressMapUi::Create(Scene(), {0, 0}, {1040, 760}, themes, levels);
        Step();
        return map;
    }
    // NodeOfLevel gives null for a level whose section is not being held, so the result shows
    // which sections are built at the moment.
    std::vector<int> LevelsWithNodes() const {
        std::vector<int> out;
        for (int n = 1; n <= map->LevelCount(); ++n)
            if (map->NodeOfLevel(n)) out.push_back(n);
        return out;
    }
    // Both ends are included: Range(1, 20) has twenty entries.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int n = from; n <= to; ++n) r.push_back(n);
        return r;
    }
    NewProgressMapUi* map = nullptr;
};

TEST_F(ProgressMapTest, ScrollingTwoSectionsAwayRebuildsTheTrio) {
    // Five sections of ten levels; a player with 3 levels passed looks at the first.
    BuildMap(Catalogue({0, 10, 20, 30, 40}), 50);
    while (data->GetCurrentLevelId() < 3) data->LevelPassed();
    // Three passed levels make level 4 the current one. It lies in section 0, which has no left
    // neighbour, so two sections are built instead of three.
    map->ShowSectionsWithinRangeAccordingToCurrentLevel(3);
    EXPECT_EQ(map->CurrentSectionIndex(), 0);
    EXPECT_EQ(LevelsWithNodes(), Range(1, 20)) << "the first section and its one neighbour";
    map->AnimateLevelTransition(2);
    StepSeconds(1.0f);
    EXPECT_FALSE(map->IsTouchBlocked()) << "the slide's end lets the player scroll";
    EXPECT_TRUE(map->NodeOfLevel(3)->Tick()->ActiveSelf());

    // Two sections to the right: the third section is looked at, the first leaves the trio and
    // the fourth joins it.
    const auto& sections = map->Sections();
    // Scrolling right moves the content left, hence the minus sign. The extra 200 puts the
    // position clearly inside the third section and not on its border.
    map->ScrollContentTo(-(sections[2]->sectionStartCoordinate + 200.0f));
    Step();
    EXPECT_EQ(map->CurrentSectionIndex(), 2);
    // The section index is read after one step and the nodes after a second, so the rebuild may
    // finish a step later than the index changes.
    Step();
    EXPECT_EQ(LevelsWithNodes(), Range(11, 40));
    ASSERT_NE(map->NodeOfLevel(34), nullptr);
    // Level 34 leaves 4 when divided by 5 and is clear of the last three nodes, whether counted
    // within levels 31-40 or within all 50.
    EXPECT_TRUE(map->NodeOfLevel(34)->GoldWillBeGiven());
    EXPECT_TRUE(map->NodeOfLevel(31)->IsFirstLevelOfSection());

    // And back: the marker comes back to the current node with it.
    map->ScrollContentTo(-200.0f);
    Step();
    Step();
    EXPECT_EQ(map->CurrentSectionIndex(), 0);
    EXPECT_EQ(LevelsWithNodes(), Range(1, 20));
    // Level 4 had no node while levels 11-40 were held, so the marker has to be attached again to
    // the newly built node.
    EXPECT_EQ(map->CurrentLevelIndicator()->Parent(), map->NodeOfLevel(4)->GetNode());

    // While the map is blocked (sliding, paying) it stays where it is.
    map->SetTouchBlocked(true);
    // The target is well inside the last section, so an index that stays at 0 can be put down to
    // the block.
    map->ScrollContentTo(-(sections[4]->sectionStartCoordinate + 10.0f));
    Step();
    EXPECT_EQ(map->CurrentSectionIndex(), 0);
}

// An empty catalogue makes a single section of levels 1-6, which is therefore also the last. With
// six levels gold would have to lie below 3, so no node gives any.
TEST_F(ProgressMapTest, TheLastSectionsNodeIsMarkedAndNothingIsBuiltOutsideTheGame) {
    BuildMap({}, 6);
    map->ShowSectionsWithinRangeAccordingToCurrentLevel(0);
    EXPECT_EQ(LevelsWithNodes(), Range(1, 6));
    EXPECT_TRUE(map->NodeOfLevel(6)->IsANodeOfTheLastSection());
    EXPECT_FALSE(map->NodeOfLevel(5)->IsANodeOfTheLastSection());
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(map->NodeOfLevel(n)->GoldWillBeGiven()) << n;
}

// The whole finish: level 4 ticks its node, the gold pays through the offer dialog and the claim
// credits the coins and brings the next-level button.
TEST_F(ProgressMapTest, ALevelFourFinishPaysItsGoldThroughTheOfferDialog) {
    BuildScreens(3);
    SettleScreens();
    PlayIntoGame();
    auto* finish = FinishCanvasManager::Instance();
    ASSERT_NE(finish, nullptr);
    // Read before the level finishes, so that the comparison after the claim also catches a reward
    // paid twice or paid too early.
    const int coins = data->GetCoins();
    gm->LevelFinished();
    Core::Ui::RewardDialogUiSegmentB* offer = nullptr;
    // The finish plays out over many steps, so the loop polls for up to 900 of them. A dialog
    // without the offer component leaves the pointer null and the wait goes on.
    for (int i = 0; i < 900 && !offer; ++i) {
        Step();
        if (Engine::Node* dialog = dialogs->CurrentDialog())
            offer = dialog->GetComponent<Core::Ui::RewardDialogUiSegmentB>();
    }
    ASSERT_NE(offer, nullptr) << "the gold node opens the offer dialog";
    NewProgressMapUi* shown = NewProgressMapUi::Instance();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->NodeOfLevel(4)->Tick()->ActiveSelf());
    EXPECT_EQ(shown->CurrentLevelIndicator()->Parent(), shown->NodeOfLevel(5)->GetNode());
    EXPECT_EQ(offer->CoinCount(), Core::Data::Constants::CoinRewardPerLoop());
    // The next-level button must wait for the claim; showing it now would let the player leave
    // with the gold still unclaimed.
    EXPECT_FALSE(finish->IsNextLevelButtonShown());

    // This call is the claim itself, not a getter: the coins are expected straight after it, with
    // no step in between, while the button gets two seconds to appear.
    offer->GetRewardButton();
    EXPECT_EQ(data->GetCoins(), coins + Core::Data::Constants::CoinRewardPerLoop());
    StepSeconds(2.0f);
    EXPECT_TRUE(finish->IsNextLevelButtonShown());
    EXPECT_FALSE(shown->IsTouchBlocked()) << "the player may scroll the map while the button waits";
    // Pointer events are queued in screen coordinates, so the map's canvas position is converted
    // first.
    const Engine::Vec2 centre = runtime->GetCamera().CanvasToScreen(shown->GetNode()->CanvasPosition());
    const float before = shown->ContentTransform()->anchoredPosition.x;
    runtime->GetInput().QueuePointerDown(centre + Engine::Vec2{150, 0});
    Step();
    // The finger goes from 150 right of the centre to 150 left of it in ten moves of 30, with a
    // step after each so the map sees a gradual drag. The final check asks for just over 100 units
    // of the 300 travelled, which leaves room for scaling or a drag threshold.
    for (int i = 1; i <= 10; ++i) {
        runtime->GetInput().QueuePointerMove(centre + Engine::Vec2{150.0f - 30.0f * i, 0});
        Step();
    }
    runtime->GetInput().QueuePointerUp(centre + Engine::Vec2{-150, 0});
    Step();
    EXPECT_LT(shown->ContentTransform()->anchoredPosition.x, before - 100.0f);
}

}  // namespace

namespace {

// The map's continue (the current node): the next level, the no-tickets dialog when the ticket
// gate is shut, and the menu after the last level.
TEST_F(ProgressMapTest, ContinueLoadsTheNextLevelUnlessTheTicketGateOrTheEndSaysOtherwise) {
    BuildMap({}, 20);
    int loads = 0, ticketDialogs = 0, menus = 0;
    // The hook captures this by reference, so changing it later opens the gate without setting the
    // hooks again.
    bool gateShut = false;
    NewProgressMapUi::Hooks hooks;
    hooks.loadNextLevel = [&] { ++loads; };
    hooks.backToMenu = [&] { ++menus; };
    hooks.needsTicketAndHasNone = [&] { return gateShut; };
    hooks.openNoTicketsDialog = [&] { ++ticketDialogs; };
    map->SetHooks(hooks);
    while (data->GetCurrentLevelId() < 3) data->LevelPassed();
    map->ShowSectionsWithinRangeAccordingToCurrentLevel(3);

    // The shut gate is tried first because a successful continue leaves the map blocked, as
    // checked below.
    gateShut = true;
    map->ContinueButtonTapped();
    EXPECT_EQ(ticketDialogs, 1);
    EXPECT_EQ(loads, 0);
    gateShut = false;
    map->ContinueButtonTapped();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(map->IsTouchBlocked());
    EXPECT_EQ(menus, 0);
}

TEST_F(ProgressMapTest, AfterTheLastLevelTheMapShowsTheEndAndContinueGoesToTheMenu) {
    const int levels = 30;
    BuildMap({}, levels);
    int menus = 0, loads = 0;
    NewProgressMapUi::Hooks hooks;
    // Reports -1, the id for no level left, so the test reaches the end of the game without
    // passing all 30 levels.
    hooks.currentLevelId = [] { return -1; };
    hooks.backToMenu = [&] { ++menus; };
    hooks.loadNextLevel = [&] { ++loads; };
    map->SetHooks(hooks);
    map->ShowSectionsWithinRangeAccordingToCurrentLevel(-1);
    // Where the ordinary transition was given 2 to tick level 3, -2 goes with the finished game:
    // the last node gets its tick and the end text appears.
    map->AnimateLevelTransition(-2);
    StepSeconds(1.0f);
    EXPECT_TRUE(map->GameOverText()->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(map->GameOverText()->text, Core::Localization::StringService::Get(Core::Enums::StringKeys::OYUN_BITTI));
    ASSERT_NE(map->NodeOfLevel(levels), nullptr);
    EXPECT_TRUE(map->NodeOfLevel(levels)->Tick()->ActiveSelf());
    // With 30 levels the content comes to rest at -280 - 140 * 29 = -4340.
    EXPECT_FLOAT_EQ(map->ContentTransform()->anchoredPosition.x, ProgressMapLayout::SliderEndX(-1, levels));
    map->ContinueButtonTapped();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(loads, 0);
}

}  // namespace

namespace {

// A finger drag moves the map through the real input path once it has stopped sliding.
TEST_F(ProgressMapTest, AFingerDragScrollsTheMap) {
    BuildMap(Catalogue({0, 10, 20}), 30);
    map->ShowSectionsWithinRangeAccordingToCurrentLevel(0);
    // No level transition runs in this test, so the visible and unblocked state that a finished
    // slide leaves behind is set by hand.
    map->Group()->alpha = 1.0f;
    map->SetTouchBlocked(false);
    // Three node spacings of 140 in from the start. Thirty nodes are far wider than the 1040 view,
    // so the drag to the left has room to move the content.
    map->ScrollContentTo(-420.0f);
    Step();
    const Engine::Vec2 centre = runtime->GetCamera().CanvasToScreen(map->GetNode()->CanvasPosition());
    const float before = map->ContentTransform()->anchoredPosition.x;
    runtime->GetInput().QueuePointerDown(centre + Engine::Vec2{150, 0});
    Step();
    for (int i = 1; i <= 10; ++i) {
        runtime->GetInput().QueuePointerMove(centre + Engine::Vec2{150.0f - 30.0f * i, 0});
        Step();
    }
    runtime->GetInput().QueuePointerUp(centre + Engine::Vec2{-150, 0});
    Step();
    EXPECT_LT(map->ContentTransform()->anchoredPosition.x, before - 100.0f);
}

}  // namespace

/*
 * These tests cover small helpers that turn reward amounts into a list, read a run of letter
 * boxes, set a node's drawing order and wrap text in colour tags. The box helpers work on pointers
 * to a simple box type, with nodes placed in canvas units and results given in world units. The
 * tests for boxes and sorting need a runtime for their nodes, while the reward test runs on plain
 * values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/Letter.h"
#include "core/utils/TarvoExtensions.h"
#include "core/utils/VokarinUtils.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using Core::Enums::RewardType;
using Core::Utils::RewardList;
using Core::Utils::VokarinUtils;

// The result follows a fixed order of coin, hint, shuffle, reveal, theme, ticket, and a value of
// zero or below leaves its reward out.
TEST(VokarinUtilsTest, RewardsConverterKeepsOrderAndDropsWhatIsNotGranted) {
    struct Case {
        const char* name;
        // themeId is an id and not an amount, yet it travels in the same number slot of the
        // reward: theme 7 becomes {Theme, 7}.
        int coins, hints, shuffles, reveals, themeId, tickets;
        RewardList expected;
    };
    const std::vector<Case> cases = {
        {"nothing", -1, -1, -1, -1, -1, -1, {}},
        {"zeros", 0, 0, 0, 0, 0, 0, {}},
        {"everything",
         50,
         1,
         2,
         3,
         7,
         4,
         {{RewardType::Coin, 50},
          {RewardType::Hint, 1},
          {RewardType::Shuffle, 2},
          {RewardType::Reveal, 3},
          {RewardType::Theme, 7},
          {RewardType::Ticket, 4}}},
        {"coins only", 30, -1, -1, -1, -1, -1, {{RewardType::Coin, 30}}},
        // The default theme's id 0 is no theme reward.
        {"gaps", -5, 1, 0, -1, 0, 2, {{RewardType::Hint, 1}, {RewardType::Ticket, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VokarinUtils::RewardsConverter(c.coins, c.hints, c.shuffles, c.reveals, c.themeId, c.tickets),
                  c.expected);
    }
}

// Holds just what the box helpers are given to work with here: the letter data and a way to the
// node. The node belongs to the scene, not to this struct.
struct FakeLetterBox {
    Core::Models::Letter letterData;
    Engine::Node* node = nullptr;
    Engine::Node* GetNode() const { return node; }
};

class VokarinUtilsBoxesTest : public TestSupport::RuntimeFixture {
protected:
    FakeLetterBox* MakeBox(const std::string& letter, Engine::Vec2 canvasPosition, float height) {
        Engine::Node* node = Scene()->CreateChild("Box" + letter);
        node->SetSize({100.0f, height});
        node->SetCanvasPosition(canvasPosition);
        // Each box is allocated on its own, so pointers returned earlier stay valid when the
        // vector grows.
        boxes.push_back(std::make_unique<FakeLetterBox>(FakeLetterBox{{letter, 0, 0}, node}));
        return boxes.back().get();
    }
    std::vector<std::unique_ptr<FakeLetterBox>> boxes;
};

TEST_F(VokarinUtilsBoxesTest, WordPositionsAndBubblePlace) {
    // A run that is not sorted by x, with the highest box in the middle.
    std::vector<FakeLetterBox*> run = {MakeBox("K", {192.0f, 0.0f}, 96.0f), MakeBox("E", {-384.0f, 384.0f}, 50.0f),
                                       MakeBox("D", {0.0f, 192.0f}, 50.0f), MakeBox("İ", {576.0f, -192.0f}, 50.0f)};
    // The word follows the order of the run and not the positions. Sorted by x the same boxes
    // would read "EDKİ".
    EXPECT_EQ(VokarinUtils::GetWord(run), "KEDİ");

    const std::vector<Engine::Vec2> positions = VokarinUtils::GetLetterPositionList(run);
    // Stops the test here on a wrong size, because the next lines index into the list.
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_NEAR(positions[1].x, -2.0f, 1e-4f);  // world units: canvas / 192
    EXPECT_NEAR(positions[1].y, 2.0f, 1e-4f);

    // x halfway between the extremes (-2 and 3), y above the highest (2) by (96 / 2 + 20) x 0.5.
    const Engine::Vec2 bubble = VokarinUtils::GetBubblePosition(run, 0.5f);
    EXPECT_NEAR(bubble.x, 0.5f, 1e-4f);
    // The 96 is the height of K, while the highest box E is only 50 tall. Using E's height would
    // give (50 / 2 + 20) x 0.5 = 22.5 instead of 34.
    EXPECT_NEAR(bubble.y, 2.0f + 34.0f, 1e-4f);

    // An empty run has no extremes to take a middle from, so it is refused with an exception.
    EXPECT_THROW(VokarinUtils::GetBubblePosition(std::vector<FakeLetterBox*>{}, 1.0f), std::invalid_argument);
}

TEST_F(VokarinUtilsBoxesTest, CanvasSortOrderTurnsTheOverrideOn) {
    Engine::Node* node = Scene()->CreateChild("Slot");
    VokarinUtils::SetCanvasSortOrder(node, 6, "Default");
    // Giving a node an order also switches its override on, with no separate call by the user.
    EXPECT_TRUE(node->HasSortingOverride());
    EXPECT_EQ(node->SortingOrder(), 6);
    EXPECT_EQ(node->SortingLayer(), Engine::DrawLayer::Default);

    VokarinUtils::SetCanvasSortOrder(node, 3, "Dialogs");
    EXPECT_EQ(node->SortingLayer(), Engine::DrawLayer::Dialogs);
    // No layer named: the one it has stays; an unknown name changes only the order.
    VokarinUtils::SetCanvasSortOrder(node, 9, "");
    EXPECT_EQ(node->SortingLayer(), Engine::DrawLayer::Dialogs);
    VokarinUtils::SetCanvasSortOrder(node, 11, "NoSuchLayer");
    EXPECT_EQ(node->SortingLayer(), Engine::DrawLayer::Dialogs);
    EXPECT_EQ(node->SortingOrder(), 11);

    // The two helpers take their arguments in opposite order: colour then text here, text then
    // colour in WithColor.
    EXPECT_EQ(TARVO::Utils::TarvoExtensions::GetColoredText("#ff0000", "hata"), "<color=#ff0000>hata</color>");
    EXPECT_EQ(TARVO::Utils::TarvoExtensions::WithColor("hata", "red"), "<color=red>hata</color>");
}

}  // namespace

// How the board closes up after a found word: cells fall into the gap, emptied columns close, and
// the board's rectangle shrinks and re-centres.
#include <gtest/gtest.h>

#include "tests/game/board/BoardFixture.h"

namespace {

using BoardTesting::BoardFixture;
using GameSystem::UI::Board::GameBoardUI;

struct CollapseCase {
    const char* name;
    std::vector<std::string> words;
    std::vector<std::string> before;  // top row first
    int removedWord;
    std::vector<std::string> after;
    bool fallingWords = false;
};

class BoardCollapseTest : public BoardFixture, public ::testing::WithParamInterface<CollapseCase> {};

TEST_P(BoardCollapseTest, RemainingCellsTakeTheirNewPlaces) {
    const CollapseCase& c = GetParam();
    fake.fallingWords = c.fallingWords;
    Place(c.words, c.before);
    const auto removed = CellsOfWord(c.removedWord);
    ASSERT_FALSE(removed.empty());
    board->CheckLettersToFallDown(removed);
    for (auto* cell : removed) std::erase(board->letterBoxList, cell);
    EXPECT_EQ(Picture(), c.after);
    for (auto* cell : board->letterBoxList) {
        EXPECT_EQ(cell->rowMoveCount, 0);
        EXPECT_EQ(cell->columnMoveCount, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardCollapseTest,
    ::testing::Values(
        // The cells above a vertical word fall by its length; the other column stays.
        CollapseCase{"VerticalWordFromTheMiddleOfAColumn",
                     {"ABC", "PQR", "Z"},
                     {"R1 .", "Q1 .", "C0 .", "B0 .", "A0 .", "P1 Z2"},
                     0,
                     {"R1 .", "Q1 .", "P1 Z2"}},
        // Nothing stands right of an emptied last column, so nothing slides.
        CollapseCase{"RightmostColumnEmptied", {"AB", "XY"}, {". . B0", "X1 Y1 A0"}, 0, {"X1 Y1"}},
        CollapseCase{"MiddleColumnEmptied", {"AB", "XY"}, {". B0 .", "X1 A0 Y1"}, 0, {"X1 Y1"}},
        CollapseCase{"TwoEmptiedColumnsLeftOfACell", {"AB", "XYZ"}, {"X1 . . .", "Y1 A0 B0 Z1"}, 0, {"X1 .", "Y1 Z1"}},
        // A word along the bottom row: the cells above it fall one row, a column it emptied closes.
        CollapseCase{"HorizontalWordWithCellsAboveSomeColumns",
                     {"ABC", "PQ", "KLM"},
                     {". . P1 Q1 . .", "K2 L2 A0 B0 C0 M2"},
                     0,
                     {"K2 L2 P1 Q1 M2"}},
        // Falling-words boards keep an emptied column as a gap.
        CollapseCase{"FallingWordsKeepTheGap", {"AB", "XY"}, {". B0 .", "X1 A0 Y1"}, 0, {"X1 . Y1"}, true}),
    [](const ::testing::TestParamInfo<CollapseCase>& info) { return std::string(info.param.name); });

class BoardTrimTest : public BoardFixture {};

TEST_F(BoardTrimTest, RemovingTheRightmostColumnNarrowsAndRecentresTheBoard) {
    Place({"AB", "XY"}, {". . B0", "X1 Y1 A0"});
    Engine::Node* node = board->GetNode();
    EXPECT_EQ(node->Size(), Engine::Vec2(3 * kCell, 2 * kCell));
    EXPECT_FLOAT_EQ(node->anchoredPosition.x, (1000.0f - 3 * kCell) * 0.5f);
    // A low board stands a share of the free height above the area's floor (900 high, 2 rows).
    const float lift = std::min((900.0f - 2 * kCell) * GameBoardUI::LiftShare, GameBoardUI::MaxLift);
    EXPECT_FLOAT_EQ(node->anchoredPosition.y, lift);

    auto word = CellsOfWord(0);
    board->allWords[0].isSolved = true;
    board->AnimateAndDestroyCorrectLetterBoxes(word, 0, false);
    EXPECT_EQ(node->Size(), Engine::Vec2(2 * kCell, 1 * kCell));
    // The board slides to its new centre; its bottom edge stays.
    EXPECT_FLOAT_EQ(board->TargetAnchoredPosition().x, (1000.0f - 2 * kCell) * 0.5f);
    StepSeconds(GameBoardUI::TrimDuration + 0.05f);
    EXPECT_NEAR(node->anchoredPosition.x, (1000.0f - 2 * kCell) * 0.5f, 0.01f);
    // The floor stays where it was for the rest of the level.
    EXPECT_FLOAT_EQ(node->anchoredPosition.y, lift);
}

TEST_F(BoardTrimTest, CellsSlideToTheirNewPlacesAndOnlyTheBottomRowKeepsAShadow) {
    Place({"ABC", "PQR", "Z"}, {"R1 .", "Q1 .", "C0 .", "B0 .", "A0 .", "P1 Z2"});
    auto* q = At(4, 0);
    auto* p = At(0, 0);
    board->allWords[0].isSolved = true;
    board->AnimateAndDestroyCorrectLetterBoxes(CellsOfWord(0), 0, false);
    EXPECT_EQ(q->GetRow(), 1);
    // Still where it was until the move plays.
    EXPECT_FLOAT_EQ(q->GetNode()->anchoredPosition.y, kCell * 4.5f);
    StepSeconds(GameBoardUI::MoveDuration + 0.05f);
    EXPECT_NEAR(q->GetNode()->anchoredPosition.y, kCell * 1.5f, 0.01f);
    EXPECT_TRUE(p->IsShadowVisible());
    EXPECT_FALSE(q->IsShadowVisible());
}

}  // namespace

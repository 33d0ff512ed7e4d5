#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/slots/SlotRowLayout.h"

namespace {

using GameSystem::Slot::SlotRowEntry;
using GameSystem::Slot::SlotRowLayout;

// A row written as word lengths, with '_' for a spacer: "3 _ 3 _ 4".
std::string RowPicture(const SlotRowLayout& layout, int row, const std::vector<int>& lengths) {
    std::string picture;
    for (const SlotRowEntry& entry : layout.rows[row]) {
        if (!picture.empty()) picture += ' ';
        picture += entry.IsSpacer() ? "_" : std::to_string(lengths[entry.wordIndex]);
    }
    return picture;
}

struct LayoutCase {
    const char* name;
    std::vector<int> lengths;
    int maxLettersInRow;
    std::vector<std::string> rows;
    bool fits;
};

TEST(SlotRowLayoutTest, FillsRowsShortestFirstWithSpacersAndWidensWhenSixRowsWouldBeNeeded) {
    const std::vector<LayoutCase> cases = {
        // 3 + gap + 3 + gap + 4 + gap + 5 is exactly 18: no spacer after the 5, the 6 opens row two.
        {"exactly full row", {6, 3, 5, 3, 4}, 18, {"3 _ 3 _ 4 _ 5", "6 _"}, true},
        {"one word", {4}, 18, {"4 _"}, true},
        {"a word as long as a row", {18}, 18, {"18"}, true},
        // The spacer counts as a letter: 8 + gap + 9 is 18, so the second 9 moves down.
        {"spacer counts as a letter", {9, 9, 8}, 18, {"8 _ 9", "9 _"}, true},
        // Fifteen five-letter words take five rows of three at 18: still narrow.
        {"five rows stay narrow",
         std::vector<int>(15, 5),
         18,
         {"5 _ 5 _ 5 _", "5 _ 5 _ 5 _", "5 _ 5 _ 5 _", "5 _ 5 _ 5 _", "5 _ 5 _ 5 _"},
         true},
        // Eight nine-letter words need eight rows at 18, so every row takes 22: two per row, four rows.
        {"widest shipped level", std::vector<int>(8, 9), 22, {"9 _ 9 _", "9 _ 9 _", "9 _ 9 _", "9 _ 9 _"}, true},
        // Sixteen five-letter words need six rows even at 22 (three a row): cannot be shown.
        {"too many words",
         std::vector<int>(16, 5),
         22,
         {"5 _ 5 _ 5 _", "5 _ 5 _ 5 _", "5 _ 5 _ 5 _", "5 _ 5 _ 5 _", "5 _ 5 _ 5 _", "5 _"},
         false},
        // A word longer than any row opens the next row, leaving the first one empty, and overflows it.
        {"word longer than a row", {23}, 18, {"", "23 _"}, false},
        {"no words", {}, 18, {}, true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SlotRowLayout layout = SlotRowLayout::Build(c.lengths);
        EXPECT_EQ(layout.maxLettersInRow, c.maxLettersInRow);
        ASSERT_EQ(layout.RowCount(), static_cast<int>(c.rows.size()));
        for (int row = 0; row < layout.RowCount(); ++row) {
            EXPECT_EQ(RowPicture(layout, row, c.lengths), c.rows[row]) << "row " << row;
            EXPECT_LE(layout.RowFill(row), c.fits ? layout.maxLettersInRow : 1000);
        }
        EXPECT_EQ(layout.Fits(), c.fits);
    }
}

TEST(SlotRowLayoutTest, EqualLengthsKeepLevelOrder) {
    const SlotRowLayout layout = SlotRowLayout::Build({5, 3, 5, 3, 4});
    EXPECT_EQ(layout.order, (std::vector<int>{1, 3, 4, 0, 2}));
    // Each word appears once, in slot order, spacers aside.
    std::vector<int> placed;
    for (const auto& row : layout.rows) {
        for (const SlotRowEntry& entry : row) {
            if (!entry.IsSpacer()) placed.push_back(entry.wordIndex);
        }
    }
    EXPECT_EQ(placed, layout.order);
}

TEST(SlotRowLayoutTest, CapacityDecisionCountsBreaksAtEighteen) {
    // Five rows at 18 (four breaks) stay at 18; six rows (five breaks) go to 22.
    EXPECT_EQ(SlotRowLayout::GetMaximumLettersInRow(std::vector<int>(10, 9)), 22);
    EXPECT_EQ(SlotRowLayout::GetMaximumLettersInRow(std::vector<int>(5, 9)), 18);
    EXPECT_EQ(SlotRowLayout::GetMaximumLettersInRow(std::vector<int>(6, 9)), 22);
    EXPECT_EQ(SlotRowLayout::GetMaximumLettersInRow({}), 18);
}

}  // namespace

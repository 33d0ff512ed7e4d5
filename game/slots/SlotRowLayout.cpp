/*
 * Shares the word slots out over rows, working on word lengths alone. Build sorts the word indices
 * by length, picks a row width of 18 or 22 from the sorted lengths, then fills rows from left to
 * right with words and one-letter spacers. RowFill and Fits read the finished rows back to tell
 * whether the layout can be shown.
 */
#include "game/slots/SlotRowLayout.h"

#include <algorithm>
#include <numeric>

namespace GameSystem::Slot {

int SlotRowLayout::RowFill(int row) const {
    // A row outside the layout counts as empty.
    if (row < 0 || row >= RowCount()) return 0;
    int fill = 0;
    for (const SlotRowEntry& entry : rows[row]) fill += entry.letters;
    return fill;
}

bool SlotRowLayout::Fits() const {
    if (RowCount() > MaxRows) return false;
    for (int row = 0; row < RowCount(); ++row) {
        if (RowFill(row) > maxLettersInRow) return false;
    }
    return true;
}

std::vector<int> SlotRowLayout::OrderByLength(const std::vector<int>& wordLengths) {
    std::vector<int> order(wordLengths.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not lengths, so each entry still leads back to its word: {5, 3, 5, 4} gives
    // {1, 3, 0, 2}.
    std::stable_sort(order.begin(), order.end(),
                     [&wordLengths](int a, int b) { return wordLengths[a] < wordLengths[b]; });
    return order;
}

// Must step exactly as the fill loop in Build does, or the width would be picked for other rows
// than the ones built.
int SlotRowLayout::GetMaximumLettersInRow(const std::vector<int>& orderedLengths) {
    int fill = 0;
    int breaks = 0;
    for (int length : orderedLengths) {
        if (fill + length > NarrowRowLetters) {
            ++breaks;
            fill = length;
        } else {
            fill += length;
        }
        // The gap after a word, unless the word closed the row exactly.
        if (fill != NarrowRowLetters) ++fill;
    }
    // More than four breaks means six rows or more at 18 letters.
    return breaks > 4 ? WideRowLetters : NarrowRowLetters;
}

SlotRowLayout SlotRowLayout::Build(const std::vector<int>& wordLengths) {
    SlotRowLayout layout;
    layout.order = OrderByLength(wordLengths);
    std::vector<int> orderedLengths;
    orderedLengths.reserve(layout.order.size());
    for (int index : layout.order) orderedLengths.push_back(wordLengths[index]);
    layout.maxLettersInRow = GetMaximumLettersInRow(orderedLengths);

    std::size_t row = 0;
    int fill = 0;
    for (int index : layout.order) {
        const int length = wordLengths[index];
        if (fill + length > layout.maxLettersInRow) {
            ++row;
            fill = length;
        } else {
            fill += length;
        }
        if (layout.rows.size() <= row) layout.rows.resize(row + 1);
        layout.rows[row].push_back(SlotRowEntry{index, length});
        // 5, 6 and 5 letters with two spacers make 18, so no third spacer is added.
        if (fill != layout.maxLettersInRow) {
            layout.rows[row].push_back(SlotRowEntry{-1, 1});
            ++fill;
        }
    }
    return layout;
}

}  // namespace GameSystem::Slot

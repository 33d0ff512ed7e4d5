#pragma once

#include <vector>

namespace GameSystem::Slot {

// One place in a slot row: a word's slot, or the spacer after it. The spacer is drawn half a
// letter wide but counts as a whole letter when a row is filled.
struct SlotRowEntry {
    int wordIndex = -1;  // position of the word in the list handed to Build; -1 for a spacer
    int letters = 0;     // letters the entry takes from the row: the word's length, or 1 for a spacer

    bool IsSpacer() const { return wordIndex < 0; }
    bool operator==(const SlotRowEntry&) const = default;
};

// How the word slots above the board share their rows: words shortest first (equal lengths keep
// level order), rows of 18 letters, or of 22 when 18 would need six rows or more. The slot
// container builds its rows from this, and the level checker uses it to prove every level fits,
// so both always agree. Pure logic: no views, no state.
struct SlotRowLayout {
    static constexpr int NarrowRowLetters = 18;
    static constexpr int WideRowLetters = 22;
    // The container has five rows; a level needing more cannot be shown.
    static constexpr int MaxRows = 5;

    int maxLettersInRow = NarrowRowLetters;
    // Word indices in slot order.
    std::vector<int> order;
    // Entries of each row, left to right. A row may stay empty only when a word is longer than a
    // whole row: the word then opens the next row, as the container does.
    std::vector<std::vector<SlotRowEntry>> rows;

    int RowCount() const { return static_cast<int>(rows.size()); }
    // Letters a row takes, spacers included.
    int RowFill(int row) const;
    // At most MaxRows rows and no row fuller than maxLettersInRow.
    bool Fits() const;

    // Word indices ordered by length, shortest first; a stable sort, so ties keep list order.
    static std::vector<int> OrderByLength(const std::vector<int>& wordLengths);
    // 22 when filling rows of 18 with these lengths (already in slot order) needs six rows or
    // more, else 18.
    static int GetMaximumLettersInRow(const std::vector<int>& orderedLengths);
    // The whole layout for words of these lengths (in letters), given in level order.
    static SlotRowLayout Build(const std::vector<int>& wordLengths);
};

}  // namespace GameSystem::Slot

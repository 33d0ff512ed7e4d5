/*
 * Keeps the board's letters in one row-major block and offers the edits a run makes on it:
 * refilling, opening a gap in a column and sliding columns to the left. Reset() fixes the
 * dimensions that the other methods loop over. OccupiedCells() and ToString() read the finished
 * grid without changing it.
 */
#include "game/board/generation/BoardGrid.h"

#include <algorithm>

namespace GameSystem::UI::Board {

using Core::Models::Letter;

BoardGrid::BoardGrid(int widthIn, int heightIn) {
    Reset(widthIn, heightIn);
}

void BoardGrid::Reset(int widthIn, int heightIn) {
    height = std::max(heightIn, 0);
    // Zero rows force zero columns, so Reset(5, 0) compares equal to a default-constructed grid.
    width = height > 0 ? std::max(widthIn, 0) : 0;
    const Letter empty = Letter::Empty();
    cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), empty);
}

int BoardGrid::FirstEmptyRow(int column) const {
    for (int row = 0; row < Height(); ++row) {
        if (!IsOccupied(row, column)) return row;
    }
    return Height();
}

void BoardGrid::PushColumnUp(int column, int fromRow) {
    // Going from the top down reads each cell before it is overwritten; going upward would smear
    // one letter over the column. With height 4 and fromRow 1, row 2 goes to 3, then row 1 to 2.
    for (int row = Height() - 2; row >= fromRow; --row) At(row + 1, column) = At(row, column);
}

void BoardGrid::ShiftColumnsLeft(int count) {
    if (count <= 0) return;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The source lies to the right of the target, so it is still untouched here, and each
            // moved-from cell is refilled later in the same pass. With width 5 and count 2,
            // columns 0 to 2 take 2 to 4, and 3 and 4 become empty.
            const int from = column + count;
            if (from < width) {
                At(row, column) = std::move(At(row, from));
            } else {
                At(row, column) = Letter::Empty();
            }
        }
    }
}

int BoardGrid::FirstOccupiedColumn() const {
    for (int column = 0; column < Width(); ++column) {
        for (int row = 0; row < Height(); ++row) {
            if (IsOccupied(row, column)) return column;
        }
    }
    return Width();
}

std::vector<Letter> BoardGrid::OccupiedCells() const {
    std::vector<Letter> cells;
    for (int row = 0; row < Height(); ++row) {
        for (int column = 0; column < Width(); ++column) {
            if (!IsOccupied(row, column)) continue;
            Letter cell = At(row, column);
            cell.row = row;
            cell.col = column;
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

int BoardGrid::OccupiedCount() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](const Letter& l) { return l.IsOccupied(); }));
}

std::string BoardGrid::ToString() const {
    std::string text;
    for (int row = Height() - 1; row >= 0; --row) {
        text += std::to_string(row) + ":";
        for (int column = 0; column < Width(); ++column) {
            const Letter& cell = At(row, column);
            text += " ";
            if (cell.IsOccupied()) {
                text += cell.letter + std::to_string(cell.wordId) + "." + std::to_string(cell.letterId);
            } else {
                text += "----";
            }
        }
        text += "\n";
    }
    return text;
}

}  // namespace GameSystem::UI::Board

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/models/Letter.h"

namespace GameSystem::UI::Board {

// The generator's letter grid: rows of cells indexed [row][column], row 0 at the bottom (letters
// rest on it and stack upward), column 0 at the left. Every cell holds a Letter; an empty cell is
// Letter::Empty(). All rows have the same length.
//
// Cells are values: a copy of the grid is an independent grid, which is what the board searches
// need when they keep the best candidate while later runs overwrite the working grid. They lie in
// one block, row after row, so a run can empty and refill the grid without allocating.
class BoardGrid {
public:
    BoardGrid() = default;
    // `height` rows of `width` empty cells.
    BoardGrid(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    bool HasRows() const { return height > 0; }
    bool Contains(int row, int column) const { return row >= 0 && row < Height() && column >= 0 && column < Width(); }

    Core::Models::Letter& At(int row, int column) { return cells[Offset(row, column)]; }
    const Core::Models::Letter& At(int row, int column) const { return cells[Offset(row, column)]; }
    bool IsOccupied(int row, int column) const { return cells[Offset(row, column)].IsOccupied(); }

    // The same as assigning BoardGrid(width, height), but keeps the memory already held.
    void Reset(int width, int height);

    // Lowest empty row of the column; Height() when the column is full.
    int FirstEmptyRow(int column) const;
    // Moves every cell from `fromRow` to Height() - 2 one row up, highest first. The top cell's old
    // content is lost; the cell at `fromRow` keeps its content until the caller writes there.
    void PushColumnUp(int column, int fromRow);
    // Moves every column `count` places to the left; new empty cells come in on the right.
    void ShiftColumnsLeft(int count);
    // First column from the left with a letter in any row; Width() when the grid is empty.
    int FirstOccupiedColumn() const;

    // Every occupied cell with `row` and `col` set to its place, rows from 0 upward and, within a
    // row, columns from left to right (the order in which the board creates its letter boxes).
    std::vector<Core::Models::Letter> OccupiedCells() const;
    int OccupiedCount() const;

    // Removes all rows (the grid is handed over and no longer needed).
    void Clear() { Reset(0, 0); }

    // Top row first, one line per row, cells as "L w.l" or blanks; for logs and test failures.
    std::string ToString() const;

    bool operator==(const BoardGrid&) const = default;

private:
    std::size_t Offset(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
    }

    // A grid without rows has no columns either.
    int width = 0;
    int height = 0;
    std::vector<Core::Models::Letter> cells;
};

}  // namespace GameSystem::UI::Board

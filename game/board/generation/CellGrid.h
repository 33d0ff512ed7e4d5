#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GameSystem::UI::Board {

// One cell of the generator's working grid: the letter as a small number (an index into the
// generator's table of letters, 0 for the blank) and the letter's identity. Twelve bytes, so the
// runs move letters around by plain copies.
struct GridCell {
    static constexpr int Blank = 0;

    int wordId = -1;
    int letterId = -1;
    int letter = Blank;

    bool IsOccupied() const { return letter != Blank; }
    bool operator==(const GridCell&) const = default;
};

// The generator's working grid: like BoardGrid (row 0 at the bottom, [row][column], one block of
// cells) but of GridCells. Every change counts up Version(), so a view of it can tell it is stale.
class CellGrid {
public:
    int Width() const { return width; }
    int Height() const { return height; }
    bool HasRows() const { return height > 0; }
    bool Contains(int row, int column) const { return row >= 0 && row < height && column >= 0 && column < width; }
    std::uint64_t Version() const { return version; }

    const GridCell& At(int row, int column) const { return cells[Offset(row, column)]; }
    GridCell& At(int row, int column) {
        ++version;
        return cells[Offset(row, column)];
    }
    bool IsOccupied(int row, int column) const { return cells[Offset(row, column)].IsOccupied(); }

    // `height` rows of `width` blank cells, keeping the memory already held.
    void Reset(int widthIn, int heightIn) {
        ++version;
        height = std::max(heightIn, 0);
        width = height > 0 ? std::max(widthIn, 0) : 0;
        cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), GridCell{});
    }
    void Clear() { Reset(0, 0); }

    // Lowest empty row of the column; Height() when the column is full.
    int FirstEmptyRow(int column) const {
        for (int row = 0; row < height; ++row) {
            if (!IsOccupied(row, column)) return row;
        }
        return height;
    }
    // Moves every cell from `fromRow` to Height() - 2 one row up, highest first. The top cell's old
    // content is lost; the cell at `fromRow` keeps its content until the caller writes there.
    void PushColumnUp(int column, int fromRow) {
        ++version;
        for (int row = height - 2; row >= fromRow; --row) cells[Offset(row + 1, column)] = cells[Offset(row, column)];
    }
    // Moves every column `count` places to the left; blank cells come in on the right.
    void ShiftColumnsLeft(int count) {
        if (count <= 0) return;
        ++version;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int from = column + count;
                cells[Offset(row, column)] = from < width ? cells[Offset(row, from)] : GridCell{};
            }
        }
    }
    // Bit c set when column c of the row holds a letter; only for grids up to 64 columns wide.
    std::uint64_t RowMask(int row) const {
        std::uint64_t mask = 0;
        const GridCell* line = cells.data() + Offset(row, 0);
        for (int column = 0; column < width; ++column) {
            mask |= static_cast<std::uint64_t>(line[column].IsOccupied()) << column;
        }
        return mask;
    }
    // First column from the left with a letter in any row; Width() when the grid is empty.
    int FirstOccupiedColumn() const {
        for (int column = 0; column < width; ++column) {
            for (int row = 0; row < height; ++row) {
                if (IsOccupied(row, column)) return column;
            }
        }
        return width;
    }

private:
    std::size_t Offset(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
    }

    int width = 0;
    int height = 0;
    std::uint64_t version = 0;
    std::vector<GridCell> cells;
};

}  // namespace GameSystem::UI::Board

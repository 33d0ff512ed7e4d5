#include "game/board/generation/BoardGrid.h"

#include <algorithm>

namespace GameSystem::UI::Board {

using Core::Models::Letter;

BoardGrid::BoardGrid(int width, int height)
    : rows(static_cast<std::size_t>(std::max(height, 0)),
           std::vector<Letter>(static_cast<std::size_t>(std::max(width, 0)), Letter::Empty())) {}

int BoardGrid::FirstEmptyRow(int column) const {
    for (int row = 0; row < Height(); ++row) {
        if (!IsOccupied(row, column)) return row;
    }
    return Height();
}

void BoardGrid::PushColumnUp(int column, int fromRow) {
    for (int row = Height() - 2; row >= fromRow; --row) rows[row + 1][column] = rows[row][column];
}

void BoardGrid::ShiftColumnsLeft(int count) {
    if (count <= 0) return;
    const int width = Width();
    for (auto& row : rows) {
        for (int column = 0; column < width; ++column) {
            const int from = column + count;
            row[column] = from < width ? std::move(row[from]) : Letter::Empty();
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
            Letter cell = rows[row][column];
            cell.row = row;
            cell.col = column;
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

int BoardGrid::OccupiedCount() const {
    int count = 0;
    for (const auto& row : rows) {
        count += static_cast<int>(std::count_if(row.begin(), row.end(), [](const Letter& l) { return l.IsOccupied(); }));
    }
    return count;
}

std::string BoardGrid::ToString() const {
    std::string text;
    for (int row = Height() - 1; row >= 0; --row) {
        text += std::to_string(row) + ":";
        for (int column = 0; column < Width(); ++column) {
            const Letter& cell = rows[row][column];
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

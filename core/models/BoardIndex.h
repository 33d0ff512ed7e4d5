#pragma once

namespace Core::Models {

// The cell of a letter box on the live board: row 0 is the bottom row, column 0 the leftmost.
struct BoardIndex {
    int row = 0;
    int column = 0;

    constexpr BoardIndex() = default;
    constexpr BoardIndex(int rowIn, int columnIn) : row(rowIn), column(columnIn) {}

    constexpr bool operator==(const BoardIndex&) const = default;
};

}  // namespace Core::Models

#pragma once

// Small helpers shared by the board tests: word lists, pictures of boards, and a solver that plays
// a board to the end with the game's collapse rule.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/Letter.h"
#include "core/models/Word.h"
#include "engine/text/Utf8.h"
#include "game/board/generation/BoardGrid.h"

namespace BoardTestSupport {

inline std::vector<Core::Models::Word> TurkishWords(const std::vector<std::string>& texts) {
    return Core::Models::Word::FromLevelWords(texts, Core::Localization::CultureInfo::Turkish());
}

// Cells of a picture given top row first; '.' is an empty cell, any other character (UTF-8) a
// letter. Identities are -1: only the letters matter to the tests that use this.
inline std::vector<Core::Models::Letter> CellsFromPicture(const std::vector<std::string>& picture) {
    std::vector<Core::Models::Letter> cells;
    const int height = static_cast<int>(picture.size());
    for (int line = 0; line < height; ++line) {
        const std::vector<std::string> characters = Engine::Utf8::SplitCharacters(picture[line]);
        for (int column = 0; column < static_cast<int>(characters.size()); ++column) {
            if (characters[column] == ".") continue;
            Core::Models::Letter cell(characters[column], -1, -1);
            cell.row = height - 1 - line;
            cell.col = column;
            cells.push_back(cell);
        }
    }
    return cells;
}

// Cells of `wordId` ordered by letter id.
inline std::vector<Core::Models::Letter> CellsOfWord(const std::vector<Core::Models::Letter>& cells, int wordId) {
    std::vector<Core::Models::Letter> own;
    for (const auto& cell : cells) {
        if (cell.wordId == wordId) own.push_back(cell);
    }
    std::sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.letterId < b.letterId; });
    return own;
}

// The word's own cells form one unbroken straight line in letter order (any of the four
// directions).
inline bool LiesStraight(const std::vector<Core::Models::Letter>& own) {
    if (own.size() < 2) return !own.empty();
    const int dRow = own[1].row - own[0].row;
    const int dCol = own[1].col - own[0].col;
    if (std::abs(dRow) + std::abs(dCol) != 1) return false;
    for (std::size_t i = 1; i < own.size(); ++i) {
        if (own[i].row - own[i - 1].row != dRow || own[i].col - own[i - 1].col != dCol) return false;
    }
    return true;
}

// Removes a word's cells the way the board does: cells above fall by the number of removed cells
// beneath them, and columns left without cells close up.
inline std::vector<Core::Models::Letter> RemoveAndCollapse(const std::vector<Core::Models::Letter>& cells, int wordId) {
    std::vector<Core::Models::Letter> removed;
    std::vector<Core::Models::Letter> kept;
    for (const auto& cell : cells) (cell.wordId == wordId ? removed : kept).push_back(cell);
    std::set<int> emptied;
    for (const auto& cell : removed) {
        const bool columnStillUsed =
            std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.col == cell.col; });
        if (!columnStillUsed) emptied.insert(cell.col);
    }
    for (auto& cell : kept) {
        int fall = 0;
        for (const auto& gone : removed) fall += (gone.col == cell.col && gone.row < cell.row) ? 1 : 0;
        int slide = 0;
        for (int column : emptied) slide += column < cell.col ? 1 : 0;
        cell.row -= fall;
        cell.col -= slide;
    }
    return kept;
}

// True when the words can all be found one after another, each lying straight in its own cells at
// the moment it is found.
inline bool CanBeCleared(const std::vector<Core::Models::Letter>& cells, std::set<int> remaining) {
    if (remaining.empty()) return cells.empty();
    for (int wordId : remaining) {
        if (!LiesStraight(CellsOfWord(cells, wordId))) continue;
        std::set<int> rest = remaining;
        rest.erase(wordId);
        if (CanBeCleared(RemoveAndCollapse(cells, wordId), rest)) return true;
    }
    return false;
}

// The grid, top row first, as rows of "L w.l" tokens separated by '|', blanks for empty cells;
// empty cells at the end of a row and empty rows above the letters are left out.
inline std::vector<std::string> Picture(const GameSystem::UI::Board::BoardGrid& grid) {
    int top = -1;
    int right = -1;
    for (const auto& cell : grid.OccupiedCells()) {
        top = std::max(top, cell.row);
        right = std::max(right, cell.col);
    }
    std::vector<std::string> lines;
    for (int row = top; row >= 0; --row) {
        std::string line;
        for (int column = 0; column <= right; ++column) {
            const auto& cell = grid.At(row, column);
            if (column > 0) line += "|";
            if (cell.IsOccupied()) {
                line += cell.letter + " " + std::to_string(cell.wordId) + "." + std::to_string(cell.letterId);
            }
        }
        while (!line.empty() && line.back() == '|') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace BoardTestSupport

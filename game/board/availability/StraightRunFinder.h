#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/models/AvailableWord.h"
#include "core/models/Letter.h"
#include "core/models/Word.h"

namespace GameSystem::UI::Board {

// A maximal line of neighbouring cells: along a row from left to right, or up a column from the
// bottom. `cells` are indices into the cell list that was searched.
struct StraightRun {
    bool vertical = false;
    std::vector<std::size_t> cells;
    std::string text;
};

// A word that can be swiped: the cells (indices into the searched list) in the order a swipe that
// spells it passes them.
struct StraightRunMatch {
    int wordId = -1;
    std::vector<std::size_t> cells;

    bool operator==(const StraightRunMatch&) const = default;
};

struct StraightRunResult {
    std::vector<StraightRun> runs;        // rows from the bottom up, then columns from the left
    std::vector<StraightRunMatch> words;  // at most one entry per word, in the order found
};

// Finds the unsolved words that lie along a straight unbroken line of cells in any of the four
// swipe directions. Only the letters count, not which word a cell was laid for: a swipe across
// other words' cells that spells a word is accepted too. An empty result means the board is stuck.
//
// Cells are Letter records with `row` and `col` set to the cell's place (the board passes its
// boxes, the level checker BoardGrid::OccupiedCells()); their order does not matter. Pure logic:
// inputs are left unchanged and nothing is printed unless asked for.
class StraightRunFinder {
public:
    static StraightRunResult Find(const std::vector<Core::Models::Word>& words,
                                  const std::vector<Core::Models::Letter>& cells);
    // Find, then write the runs and the words found to the debug log.
    static StraightRunResult FindAndLog(const std::vector<Core::Models::Word>& words,
                                        const std::vector<Core::Models::Letter>& cells);
    // True when no unsolved word can be swiped.
    static bool IsStuck(const std::vector<Core::Models::Word>& words, const std::vector<Core::Models::Letter>& cells);

    // Row runs (bottom row first, left to right) followed by column runs (leftmost column first,
    // bottom to top). A gap of one empty cell or more breaks a run.
    static std::vector<StraightRun> BuildRuns(const std::vector<Core::Models::Letter>& cells);

    // "LINES: ABC, DEF, "
    static std::string LinesLogText(const StraightRunResult& result);
    // "COUNT: 2 - AVAILABLE WORDS: 0:ABC | 3:FED | "
    static std::string AvailableLogText(const StraightRunResult& result,
                                        const std::vector<Core::Models::Letter>& cells);

    // The matches with the board's own boxes in place of the indices (`boxes[i]` is the box of
    // `cells[i]` handed to Find).
    template <class Box>
    static std::vector<Core::Models::AvailableWordOf<Box>> ToAvailableWords(const StraightRunResult& result,
                                                                            const std::vector<Box>& boxes) {
        std::vector<Core::Models::AvailableWordOf<Box>> available;
        available.reserve(result.words.size());
        for (const StraightRunMatch& match : result.words) {
            Core::Models::AvailableWordOf<Box> entry;
            entry.wordId = match.wordId;
            entry.letterBoxes.reserve(match.cells.size());
            for (std::size_t index : match.cells) entry.letterBoxes.push_back(boxes[index]);
            available.push_back(std::move(entry));
        }
        return available;
    }
};

}  // namespace GameSystem::UI::Board

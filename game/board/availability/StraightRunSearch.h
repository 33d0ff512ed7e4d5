#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/models/Letter.h"
#include "core/models/Word.h"

namespace GameSystem::UI::Board {

// The straight-line word search with its working memory kept between calls: the unsolved words are
// split into code points (forwards and backwards) once per word list, each cell's letter is read as
// one code point, and the runs and matches go into lists that are reused. After the first call with
// a word list and a board of that size, a search allocates nothing.
//
// StraightRunFinder is the interface the game uses; this is its engine room.
class StraightRunSearch {
public:
    // A maximal line of neighbouring cells: RunCells()[first, first + length).
    struct Run {
        bool vertical = false;
        std::size_t first = 0;
        std::size_t length = 0;
    };
    // A word found in run `run` at place `start` (along the run); backwards when `reversed`.
    struct Match {
        int wordId = -1;
        std::size_t run = 0;
        std::size_t start = 0;
        std::size_t length = 0;
        bool reversed = false;
    };

    // The words to look for; only unsolved words with letters take part. Cheap when the list is the
    // one of the last call.
    void SetWords(const std::vector<Core::Models::Word>& words);
    // Builds the runs of `cells` and finds the words in them. With `firstOnly` it stops at the first
    // word found (enough to tell a stuck board).
    void Search(const std::vector<Core::Models::Letter>& cells, bool firstOnly = false);

    const std::vector<Run>& Runs() const { return runs; }
    // Indices into the searched cells, run after run.
    const std::vector<std::size_t>& RunCells() const { return runCells; }
    const std::vector<Match>& Matches() const { return matches; }
    // The cell (index into the searched cells) of letter `k` of `match`, in swipe order.
    std::size_t MatchCell(const Match& match, std::size_t k) const {
        const std::size_t along = match.reversed ? match.start + match.length - 1 - k : match.start + k;
        return runCells[runs[match.run].first + along];
    }

    // The code point a cell's letter stands for; NoLetter when it is not exactly one well-formed
    // character (such a cell never matches a word's letter).
    static char32_t LetterCode(const std::string& letter);
    static constexpr char32_t NoLetter = 0xFFFFFFFFu;

private:
    struct Candidate {
        int wordId = -1;
        std::string text;  // Word::word and Word::reversedWord, to tell whether the list changed
        std::string reversedText;
        std::u32string letters;
        std::u32string reversedLetters;
    };

    void OrderCells(const std::vector<Core::Models::Letter>& cells);
    template <class Line, class Step>
    void AppendRuns(const std::vector<Core::Models::Letter>& cells, const std::vector<std::size_t>& order,
                    bool vertical, Line line, Step step);
    long FindInRun(const Run& run, const std::u32string& letters) const;

    std::vector<Candidate> candidates;
    std::vector<char32_t> codes;  // per searched cell
    std::vector<std::size_t> byRow;
    std::vector<std::size_t> byColumn;
    std::vector<int> placeGrid;
    std::vector<Run> runs;
    std::vector<std::size_t> runCells;
    std::vector<char32_t> runCodes;  // codes in RunCells() order
    std::vector<unsigned char> found;
    std::vector<Match> matches;
};

}  // namespace GameSystem::UI::Board

#include "game/board/availability/StraightRunFinder.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "engine/core/Printer.h"
#include "engine/text/Utf8.h"

namespace GameSystem::UI::Board {

using Core::Models::Letter;
using Core::Models::Word;

namespace {

// Splits cells ordered along one axis into runs. `line` gives the row (or column) the cell lies
// on, `step` its place along that line.
template <class Line, class Step>
void AppendRuns(const std::vector<Letter>& cells, const std::vector<std::size_t>& order, bool vertical, Line line,
                Step step, std::vector<StraightRun>& runs) {
    StraightRun current;
    current.vertical = vertical;
    for (std::size_t index : order) {
        const Letter& cell = cells[index];
        if (!current.cells.empty()) {
            const Letter& previous = cells[current.cells.back()];
            if (line(cell) != line(previous) || std::abs(step(cell) - step(previous)) >= 2) {
                runs.push_back(std::move(current));
                current = StraightRun();
                current.vertical = vertical;
            }
        }
        current.cells.push_back(index);
        current.text += cell.letter;
    }
    if (!current.cells.empty()) runs.push_back(std::move(current));
}

// First place in the run where the cells spell `letters`, one cell per letter; -1 when none.
long FindInRun(const StraightRun& run, const std::vector<Letter>& cells, const std::vector<std::string>& letters) {
    const std::size_t length = letters.size();
    if (length == 0 || length > run.cells.size()) return -1;
    for (std::size_t start = 0; start + length <= run.cells.size(); ++start) {
        bool match = true;
        for (std::size_t k = 0; k < length && match; ++k) match = cells[run.cells[start + k]].letter == letters[k];
        if (match) return static_cast<long>(start);
    }
    return -1;
}

}  // namespace

std::vector<StraightRun> StraightRunFinder::BuildRuns(const std::vector<Letter>& cells) {
    std::vector<std::size_t> byRow(cells.size());
    std::iota(byRow.begin(), byRow.end(), std::size_t{0});
    std::stable_sort(byRow.begin(), byRow.end(), [&](std::size_t a, std::size_t b) {
        if (cells[a].row != cells[b].row) return cells[a].row < cells[b].row;
        return cells[a].col < cells[b].col;
    });
    std::vector<std::size_t> byColumn = byRow;
    std::stable_sort(byColumn.begin(), byColumn.end(), [&](std::size_t a, std::size_t b) {
        if (cells[a].col != cells[b].col) return cells[a].col < cells[b].col;
        return cells[a].row < cells[b].row;
    });

    std::vector<StraightRun> runs;
    AppendRuns(cells, byRow, false, [](const Letter& c) { return c.row; }, [](const Letter& c) { return c.col; },
               runs);
    AppendRuns(cells, byColumn, true, [](const Letter& c) { return c.col; }, [](const Letter& c) { return c.row; },
               runs);
    return runs;
}

StraightRunResult StraightRunFinder::Find(const std::vector<Word>& words, const std::vector<Letter>& cells) {
    StraightRunResult result;
    result.runs = BuildRuns(cells);

    struct Candidate {
        const Word* word;
        std::vector<std::string> letters;
        std::vector<std::string> reversedLetters;
        bool found = false;
    };
    std::vector<Candidate> candidates;
    for (const Word& word : words) {
        // A word with no letters cannot be swiped at all.
        if (word.isSolved || word.word.empty()) continue;
        candidates.push_back({&word, Engine::Utf8::SplitCharacters(word.word),
                              Engine::Utf8::SplitCharacters(word.reversedWord)});
    }

    for (const StraightRun& run : result.runs) {
        for (Candidate& candidate : candidates) {
            if (candidate.found) continue;
            bool reversed = false;
            long start = FindInRun(run, cells, candidate.letters);
            if (start < 0) {
                start = FindInRun(run, cells, candidate.reversedLetters);
                reversed = true;
            }
            if (start < 0) continue;
            StraightRunMatch match;
            match.wordId = candidate.word->id;
            const auto first = run.cells.begin() + start;
            match.cells.assign(first, first + static_cast<long>(candidate.letters.size()));
            // Found backwards along the run: a swipe spelling it goes the other way.
            if (reversed) std::reverse(match.cells.begin(), match.cells.end());
            result.words.push_back(std::move(match));
            candidate.found = true;
        }
    }
    return result;
}

StraightRunResult StraightRunFinder::FindAndLog(const std::vector<Word>& words, const std::vector<Letter>& cells) {
    StraightRunResult result = Find(words, cells);
    Engine::Printer::Print(LinesLogText(result));
    Engine::Printer::Print(AvailableLogText(result, cells));
    return result;
}

bool StraightRunFinder::IsStuck(const std::vector<Word>& words, const std::vector<Letter>& cells) {
    return Find(words, cells).words.empty();
}

std::string StraightRunFinder::LinesLogText(const StraightRunResult& result) {
    std::string text = "LINES: ";
    for (const StraightRun& run : result.runs) text += run.text + ", ";
    return text;
}

std::string StraightRunFinder::AvailableLogText(const StraightRunResult& result, const std::vector<Letter>& cells) {
    std::string text = "COUNT: " + std::to_string(result.words.size()) + " - AVAILABLE WORDS: ";
    for (const StraightRunMatch& match : result.words) {
        text += std::to_string(match.wordId) + ":";
        for (std::size_t index : match.cells) text += cells[index].letter;
        text += " | ";
    }
    return text;
}

}  // namespace GameSystem::UI::Board

/*
 * Looks for words along the rows and columns of a cell list. SetWords keeps the unsolved words in
 * decoded form; Search turns the cell letters into codes, orders the cells by row and by column,
 * cuts both orders into unbroken runs and looks for each word, forwards and backwards, in every
 * run. Runs are slices of the flat lists `runCells` and `runCodes`, and matches point to a run by
 * its index, so all of them hold only until the next Search.
 */
#include "game/board/availability/StraightRunSearch.h"

#include <algorithm>
#include <cstdlib>

#include "engine/text/Utf8.h"

namespace GameSystem::UI::Board {

using Core::Models::Letter;
using Core::Models::Word;

namespace {

// Both passes of SetWords must skip the same words, or comparing by position would go wrong.
bool TakesPart(const Word& word) {
    return !word.isSolved && !word.word.empty();
}

// Boards are far smaller than this; a place outside it (or two cells on one place) makes the search
// sort the cells instead of dropping them on a grid.
constexpr int MaxGridSide = 64;

}  // namespace

char32_t StraightRunSearch::LetterCode(const std::string& letter) {
    if (letter.size() == 1) {
        const auto byte = static_cast<unsigned char>(letter[0]);
        return byte < 0x80 ? static_cast<char32_t>(byte) : NoLetter;
    }
    // A well-formed sequence of 2 to 4 bytes and nothing else: a lead byte, continuation bytes,
    // no overlong form, no surrogate, nothing above U+10FFFF.
    const std::size_t size = letter.size();
    if (size < 2 || size > 4) return NoLetter;
    const auto lead = static_cast<unsigned char>(letter[0]);
    // The lead byte alone tells the length. 0xC0 and 0xC1 could only begin overlong forms, and
    // leads above 0xF4 would exceed the largest code point.
    const std::size_t expected = lead >= 0xC2 && lead <= 0xDF   ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                : 0;
    if (expected != size) return NoLetter;
    // The mask keeps the lead byte's payload bits. For C3 A9 the size is 2 and the mask 0x1F,
    // leaving 3; the next byte adds 0x29, giving 0xE9.
    char32_t code = lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(letter[i]);
        if ((next & 0xC0) != 0x80) return NoLetter;
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by sequence length. E0 9F BF decodes to 0x7FF, below the 0x800 that three bytes must
    // reach, so it is refused as overlong.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[size] || code > Engine::Utf8::MaxCodePoint || (code >= 0xD800 && code <= 0xDFFF)) {
        return NoLetter;
    }
    return code;
}

// First compares the words with the stored candidates and decodes again only if something differs,
// so repeated searches of an unchanged level skip that work. A word that has since been solved
// counts as a difference.
void StraightRunSearch::SetWords(const std::vector<Word>& words) {
    std::size_t next = 0;
    bool same = true;
    for (const Word& word : words) {
        if (!TakesPart(word)) continue;
        if (next >= candidates.size() || candidates[next].wordId != word.id || candidates[next].text != word.word ||
            candidates[next].reversedText != word.reversedWord) {
            same = false;
            break;
        }
        ++next;
    }
    // The count check catches a list that matches the stored one but ends earlier, for example
    // when the last word was solved.
    if (same && next == candidates.size()) return;
    candidates.clear();
    for (const Word& word : words) {
        if (!TakesPart(word)) continue;
        candidates.push_back({word.id, word.word, word.reversedWord, Engine::Utf8::Decode(word.word),
                              Engine::Utf8::Decode(word.reversedWord)});
    }
}

// Fills `byRow` and `byColumn` with cell indices in reading order. The grid gives both orders
// without sorting, but it needs every cell within bounds and on a place of its own; otherwise the
// cells are sorted.
void StraightRunSearch::OrderCells(const std::vector<Letter>& cells) {
    const std::size_t count = cells.size();
    byRow.clear();
    byColumn.clear();
    int rows = 0;
    int columns = 0;
    bool onGrid = true;
    for (const Letter& cell : cells) {
        if (cell.row < 0 || cell.col < 0 || cell.row >= MaxGridSide || cell.col >= MaxGridSide) {
            onGrid = false;
            break;
        }
        rows = std::max(rows, cell.row + 1);
        columns = std::max(columns, cell.col + 1);
    }
    if (onGrid) {
        // One slot per place, -1 meaning empty. With 4 columns, the cell at row 2, column 1 goes
        // to slot 2 * 4 + 1 = 9.
        placeGrid.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), -1);
        for (std::size_t i = 0; i < count && onGrid; ++i) {
            int& place = placeGrid[static_cast<std::size_t>(cells[i].row) * columns + cells[i].col];
            // A slot that is already taken means two cells on one place; the loop ends and the
            // sorting below takes over, with both orders still empty.
            onGrid = place < 0;
            place = static_cast<int>(i);
        }
    }
    if (onGrid) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const int index = placeGrid[static_cast<std::size_t>(row) * columns + column];
                if (index >= 0) byRow.push_back(static_cast<std::size_t>(index));
            }
        }
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                const int index = placeGrid[static_cast<std::size_t>(row) * columns + column];
                if (index >= 0) byColumn.push_back(static_cast<std::size_t>(index));
            }
        }
        return;
    }
    // The general case: sorted by place, cells on one place in list order.
    for (std::size_t i = 0; i < count; ++i) byRow.push_back(i);
    byColumn = byRow;
    std::sort(byRow.begin(), byRow.end(), [&](std::size_t a, std::size_t b) {
        if (cells[a].row != cells[b].row) return cells[a].row < cells[b].row;
        if (cells[a].col != cells[b].col) return cells[a].col < cells[b].col;
        return a < b;
    });
    std::sort(byColumn.begin(), byColumn.end(), [&](std::size_t a, std::size_t b) {
        if (cells[a].col != cells[b].col) return cells[a].col < cells[b].col;
        if (cells[a].row != cells[b].row) return cells[a].row < cells[b].row;
        return a < b;
    });
}

// Splits cells ordered along one axis into runs. `line` gives the row (or column) the cell lies
// on, `step` its place along that line.
template <class Line, class Step>
void StraightRunSearch::AppendRuns(const std::vector<Letter>& cells, const std::vector<std::size_t>& order,
                                   bool vertical, Line line, Step step) {
    // A run starts at the current end of the shared lists, so the column runs can follow the row
    // runs in them. A change of line or a step of 2 or more closes the run: places 1, 2, 4 on one
    // line give a run of two cells and a run of one.
    Run current{vertical, runCells.size(), 0};
    for (std::size_t index : order) {
        const Letter& cell = cells[index];
        if (current.length > 0) {
            const Letter& previous = cells[runCells.back()];
            if (line(cell) != line(previous) || std::abs(step(cell) - step(previous)) >= 2) {
                runs.push_back(current);
                current = Run{vertical, runCells.size(), 0};
            }
        }
        // Both lists grow together, so a run's first index is valid in either.
        runCells.push_back(index);
        runCodes.push_back(codes[index]);
        ++current.length;
    }
    // No later cell closes the last run, so it is added here.
    if (current.length > 0) runs.push_back(current);
}

// First place in the run where the cells spell `letters`, one cell per letter; -1 when none.
long StraightRunSearch::FindInRun(const Run& run, const std::u32string& letters) const {
    const std::size_t length = letters.size();
    // An empty word must stop here, because its first letter is read below.
    if (length == 0 || length > run.length) return -1;
    const char32_t* line = runCodes.data() + run.first;
    const char32_t* word = letters.data();
    // The last start still leaves room for the whole word: a run of 5 and a word of 3 allow starts
    // 0 to 2.
    for (std::size_t start = 0; start + length <= run.length; ++start) {
        if (line[start] != word[0]) continue;
        std::size_t k = 1;
        while (k < length && line[start + k] == word[k]) ++k;
        if (k == length) return static_cast<long>(start);
    }
    return -1;
}

// The steps depend on each other: AppendRuns reads the codes and the orders, and matching reads
// the finished runs.
void StraightRunSearch::Search(const std::vector<Letter>& cells, bool firstOnly) {
    codes.clear();
    for (const Letter& cell : cells) codes.push_back(LetterCode(cell.letter));
    OrderCells(cells);
    runs.clear();
    runCells.clear();
    runCodes.clear();
    AppendRuns(
        cells, byRow, false, [](const Letter& c) { return c.row; }, [](const Letter& c) { return c.col; });
    AppendRuns(
        cells, byColumn, true, [](const Letter& c) { return c.col; }, [](const Letter& c) { return c.row; });

    matches.clear();
    // One flag per candidate, so a word that lies on the board twice is reported once, from the
    // first run that holds it.
    found.assign(candidates.size(), 0);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            if (found[c]) continue;
            const Candidate& candidate = candidates[c];
            bool reversed = false;
            long start = FindInRun(runs[r], candidate.letters);
            if (start < 0) {
                // Looks for the reversed spelling instead of reading the run backwards: a row DEF
                // holds the word FED at start 0, marked reversed. The forward spelling is tried
                // first, so a word that reads the same both ways counts as forward.
                start = FindInRun(runs[r], candidate.reversedLetters);
                reversed = true;
            }
            if (start < 0) continue;
            // Found backwards along the run: a swipe spelling it goes the other way.
            matches.push_back(
                {candidate.wordId, r, static_cast<std::size_t>(start), candidate.letters.size(), reversed});
            found[c] = 1;
            // The runs are complete at this point, but the matches hold just this one word.
            if (firstOnly) return;
        }
    }
}

}  // namespace GameSystem::UI::Board

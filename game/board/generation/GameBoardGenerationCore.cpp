/*
 * Lays words out as a letter grid in which row 0 is the floor and each letter above it rests on
 * another. MakeRun drives the work: the words are split into numbered letters, the grid is sized,
 * a fixed or random layout is written and shifted left, and the result is checked against a table
 * of expected letters. A layout that fails is thrown away and drawn again, with stacked rows as
 * the last resort. The steps share the grid, maxWidth and maxHeight, the direction counters and
 * the scratch lists, so sizing must come before placement and Prepare before the soundness check.
 * The layout functions then read the finished grid.
 */
#include "game/board/generation/GameBoardGenerationCore.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/Random.h"

namespace GameSystem::UI::Board {

using Core::Models::BoardIndex;
using Core::Models::Letter;
using Core::Models::Word;

namespace {

// The upper bound is exclusive, which is why callers pass a size directly to draw an index and add
// 1 where the last value may also be drawn.
int RandomRange(int a, int b) {
    return Engine::Random::Instance().Range(a, b);
}

// In-place shuffle: for each i, swap with a j drawn in [i, n).
template <class T>
void ShuffleInPlace(std::vector<T>& items) {
    const int count = static_cast<int>(items.size());
    // The last i can only swap with itself but still takes a draw, so n items always use n draws
    // from the shared random source.
    for (int i = 0; i < count; ++i) {
        const int j = RandomRange(i, count);
        std::swap(items[i], items[j]);
    }
}

}  // namespace

GameBoardGenerationCore::GameBoardGenerationCore(Core::Enums::GameLanguage languageIn) : language(languageIn) {}

// ---- One generation run ---------------------------------------------------------------------------

void GameBoardGenerationCore::MakeRun(const std::vector<Word>& unsolvedWords, int specialLevelNumber) {
    // Prepare also brings soundTable in line with these words. The IsSound call below compares
    // against that table, so this must come first.
    const std::vector<PreparedWord>& prepared = Prepare(unsolvedWords);
    lastRunAttempts = 0;
    lastRunUsedFallback = false;
    while (lastRunAttempts < MaxRunAttempts) {
        ++lastRunAttempts;
        // Each try starts with even counters. Otherwise the directions drawn in a rejected layout
        // would influence those of the next one.
        straightWordCount = 0;
        reversedWordCount = 0;
        SetBoardSizeFor(prepared);
        InitializeBoardFor(unsolvedWords, prepared, specialLevelNumber);
        TrimBoard();
        // This catches a letter pushed out of the top of a full column, since the count of letters
        // found then falls short. For an empty word list an empty grid passes, as no letters are
        // expected.
        if (IsSound(board, soundTable, scratchSeen)) return;
    }
    // Only many long words in a small grid get here; a plain stack is better than a lost letter.
    lastRunUsedFallback = true;
    // Stacking writes every word straight without calling DecideIsReversed, so both counters stay
    // 0 after a fallback.
    straightWordCount = 0;
    reversedWordCount = 0;
    SetBoardSizeFor(prepared);
    StackWordsInRowsFor(prepared);
    TrimBoard();
}

// ---- Words split once -----------------------------------------------------------------------------

const std::vector<GameBoardGenerationCore::PreparedWord>& GameBoardGenerationCore::Prepare(
    const std::vector<Word>& words) {
    // The sizes are compared first because std::equal with three iterators would read past the end
    // of preparedWords if it were shorter. Order counts too: the same words in another order are
    // prepared again.
    const bool same = words.size() == preparedWords.size() &&
                      std::equal(words.begin(), words.end(), preparedWords.begin(),
                                 [](const Word& w, const PreparedWord& p) { return w.id == p.id && w.word == p.text; });
    if (same) return preparedWords;
    // Refilling the list invalidates references and pointers to the earlier prepared words,
    // including those left in horizontalOrder and verticalOrder. DecideWordPlacementsFor refills
    // both before it reads them.
    preparedWords.clear();
    preparedWords.reserve(words.size());
    for (const Word& word : words) preparedWords.push_back(PrepareOne(word, letterTable));
    soundTable = MakeSoundTable(preparedWords);
    return preparedWords;
}

GameBoardGenerationCore::PreparedWord GameBoardGenerationCore::PrepareOne(const Word& word,
                                                                          std::vector<std::string>& table) {
    PreparedWord prepared{word.id, word.word, {}};
    for (const std::string& letter : word.Letters()) prepared.letters.push_back(InternLetter(letter, table));
    return prepared;
}

// Equal letters get equal numbers only within one table, so a grid and the words it is checked
// against must be interned into the same one.
int GameBoardGenerationCore::InternLetter(const std::string& letter, std::vector<std::string>& table) {
    const auto it = std::find(table.begin(), table.end(), letter);
    if (it != table.end()) return static_cast<int>(it - table.begin());
    table.push_back(letter);
    return static_cast<int>(table.size()) - 1;
}

void GameBoardGenerationCore::CopyIntoCells(const BoardGrid& grid, CellGrid& cells, std::vector<std::string>& table) {
    cells.Reset(grid.Width(), grid.Height());
    for (int row = 0; row < grid.Height(); ++row) {
        for (int column = 0; column < grid.Width(); ++column) {
            const Letter& letter = grid.At(row, column);
            cells.At(row, column) = GridCell{letter.wordId, letter.letterId, InternLetter(letter.letter, table)};
        }
    }
}

Letter GameBoardGenerationCore::LetterOf(const GridCell& cell) const {
    return Letter(letterTable[static_cast<std::size_t>(cell.letter)], cell.wordId, cell.letterId);
}

const BoardGrid& GameBoardGenerationCore::Board() const {
    // The copy is reused while the working grid's version is unchanged. The returned reference is
    // to this one shared view, so a call after a change overwrites what earlier callers hold.
    if (boardViewVersion == board.Version()) return boardView;
    boardView.Reset(board.Width(), board.Height());
    for (int row = 0; row < board.Height(); ++row) {
        for (int column = 0; column < board.Width(); ++column) {
            const GridCell& cell = board.At(row, column);
            Letter& letter = boardView.At(row, column);
            letter.wordId = cell.wordId;
            letter.letterId = cell.letterId;
            letter.letter = letterTable[static_cast<std::size_t>(cell.letter)];
        }
    }
    boardViewVersion = board.Version();
    return boardView;
}

// Works in passes: find the length of each id's slot, give each slot its start in one shared
// block, index the small ids, then fill in the letters. The starts need the final lengths, so the
// passes can't be merged.
GameBoardGenerationCore::SoundTable GameBoardGenerationCore::MakeSoundTable(const std::vector<PreparedWord>& words) {
    // Two words with one id share their slots: a later word's letter replaces an earlier one's.
    SoundTable table;
    for (const PreparedWord& word : words) {
        auto slot = std::find_if(table.slots.begin(), table.slots.end(),
                                 [&](const SoundTable::Slot& s) { return s.id == word.id; });
        if (slot == table.slots.end()) {
            table.slots.push_back({word.id, 0, word.Length()});
        } else {
            // For a repeated id the slot takes the longest length, so the letters of both words
            // fit. Lengths 3 and then 5 give a slot of 5.
            slot->length = std::max(slot->length, word.Length());
        }
    }
    std::size_t next = 0;
    for (SoundTable::Slot& slot : table.slots) {
        // Running total of the lengths: slots of 4, 3 and 5 letters start at 0, 4 and 7, and the
        // block holds 12 letters.
        slot.first = next;
        next += static_cast<std::size_t>(slot.length);
    }
    table.letters.resize(next);
    for (std::size_t i = 0; i < table.slots.size(); ++i) {
        const int id = table.slots[i].id;
        // Ids outside the direct range stay out of slotById, and SlotOf finds them by scanning the
        // slots.
        if (id < 0 || id >= SoundTable::MaxDirectId) continue;
        // Gaps are filled with -1, which SlotOf reads as an unknown id. If id 3 comes first, the
        // index grows to four entries and 0 to 2 hold -1.
        if (table.slotById.size() <= static_cast<std::size_t>(id)) table.slotById.resize(id + 1, -1);
        table.slotById[id] = static_cast<int>(i);
    }
    for (const PreparedWord& word : words) {
        const auto slot = std::find_if(table.slots.begin(), table.slots.end(),
                                       [&](const SoundTable::Slot& s) { return s.id == word.id; });
        for (int k = 0; k < word.Length(); ++k)
            table.letters[slot->first + static_cast<std::size_t>(k)] = word.letters[k];
    }
    return table;
}

// ---- Sizing and placement -------------------------------------------------------------------------

void GameBoardGenerationCore::SetBoardSize(const std::vector<Word>& words) {
    SetBoardSizeFor(Prepare(words));
}

// The width is always at least two columns more than the longest word. Four words with a longest
// of 5 letters get 8 columns by 9 rows, and seven such words get 8 by 11. A longest word of 8
// letters gives 10 by 11 for any word count.
void GameBoardGenerationCore::SetBoardSizeFor(const std::vector<PreparedWord>& words) {
    int longest = 0;
    for (const PreparedWord& word : words) longest = std::max(longest, word.Length());
    const bool manyWords = words.size() >= 7;
    if (longest <= 6) {
        maxWidth = longest + 3;
        maxHeight = manyWords ? 11 : longest + 4;
    } else if (longest == 7) {
        maxWidth = 9;
        maxHeight = manyWords ? 11 : 10;
    } else {
        maxWidth = longest + 2;
        maxHeight = 11;
    }
}

void GameBoardGenerationCore::GenerateEmptyBoard() {
    board.Reset(maxWidth, maxHeight);
}

void GameBoardGenerationCore::InitializeBoard(const std::vector<Word>& words, int specialLevelNumber) {
    InitializeBoardFor(words, Prepare(words), specialLevelNumber);
}

void GameBoardGenerationCore::InitializeBoardFor(const std::vector<Word>& words,
                                                 const std::vector<PreparedWord>& prepared, int specialLevelNumber) {
    // The grid is emptied before either kind of layout, so nothing from a rejected try remains.
    GenerateEmptyBoard();
    if (WriteFixedBoardIfAny(words, specialLevelNumber)) return;
    DecideWordPlacementsFor(prepared);
}

void GameBoardGenerationCore::DecideWordPlacements(const std::vector<Word>& words) {
    DecideWordPlacementsFor(Prepare(words));
}

void GameBoardGenerationCore::DecideWordPlacementsFor(const std::vector<PreparedWord>& words) {
    std::vector<const PreparedWord*>& horizontal = horizontalOrder;
    horizontal.clear();
    // The lists hold pointers into `words`, which must therefore stay unchanged until the
    // placement is done.
    for (const PreparedWord& word : words) horizontal.push_back(&word);
    ShuffleInPlace(horizontal);

    // These columns belong to the previous layout. Left in place, they would bar vertical words
    // from columns that are free in the new grid.
    columnsContainVerticalWords.clear();

    const int verticalCount = DecideVerticalWordCount(static_cast<int>(horizontal.size()));
    // Taking position k each time skips one word per removal: the vertical words are those that
    // stood at 0, 2, 4 and 6 of the shuffled list.
    std::vector<const PreparedWord*>& vertical = verticalOrder;
    vertical.clear();
    // With six words and a count of 3, positions 0, 2 and 4 become vertical and 1, 3 and 5 stay
    // horizontal. Words 1 and 3 are then placed first, followed by 4, 2 and 0, and finally 5.
    for (int k = 0; k < verticalCount && k < static_cast<int>(horizontal.size()); ++k) {
        vertical.push_back(horizontal[k]);
        horizontal.erase(horizontal.begin() + k);
    }

    if (horizontal.empty()) return;  // no words at all
    // All horizontal words but the last go in first. A vertical word needs an occupied neighbour
    // column, and DecideVerticalWordCount leaves at least two horizontal words whenever there is a
    // vertical one, so one is already on the grid by then.
    for (std::size_t i = 0; i + 1 < horizontal.size(); ++i) PlaceHorizontallyFor(*horizontal[i]);
    for (auto it = vertical.rbegin(); it != vertical.rend(); ++it) PlaceVerticallyFor(**it);
    // The last horizontal word goes in after the vertical ones so that it can slide under them.
    PlaceHorizontallyFor(*horizontal.back());
}

void GameBoardGenerationCore::ShuffleSortedWordList(std::vector<const Word*>& words) {
    ShuffleInPlace(words);
}

// As the upper bounds are exclusive, 3 words give 0 or 1 vertical, 5 give 2 or 3, and 7 give 3 or
// 4. From 8 words on the count stays at 4.
int GameBoardGenerationCore::DecideVerticalWordCount(int wordCount) {
    if (wordCount <= 2) return 0;
    switch (wordCount) {
        case 3:
            return RandomRange(0, 2);
        case 4:
            return 2;
        case 5:
            return RandomRange(2, 4);
        case 6:
            return 3;
        case 7:
            return RandomRange(3, 5);
        default:
            return 4;
    }
}

// Starting from even counters, reversed words can lead by one at most: once they do, the next word
// is forced straight without a draw. Otherwise it is an even chance. Each call counts as a placed
// word, so it should be called once per placement.
bool GameBoardGenerationCore::DecideIsReversed() {
    if (reversedWordCount > straightWordCount) {
        ++straightWordCount;
        return false;
    }
    if (RandomRange(0, 2) == 1) {
        ++reversedWordCount;
        return true;
    }
    ++straightWordCount;
    return false;
}

void GameBoardGenerationCore::WriteLetter(int row, int column, const PreparedWord& word, int letterId) {
    // letterId is the letter's position in the word, not on the grid, so a reversed word keeps the
    // same ids and only their cells differ.
    board.At(row, column) = GridCell{word.id, letterId, word.letters[letterId]};
}

void GameBoardGenerationCore::PlaceHorizontally(const Word& word) {
    // Preparing the word alone leaves preparedWords and soundTable as they are.
    PlaceHorizontallyFor(PrepareOne(word, letterTable));
}

void GameBoardGenerationCore::PlaceHorizontallyFor(const PreparedWord& word) {
    const bool reversed = DecideIsReversed();
    const int length = word.Length();

    // The row is chosen before the column because the column candidates depend on what lies just
    // below that row.
    const int row = GetHorizontalRowSelect(length);
    FillHorizontalAvailableColumns(row, length, scratchColumns);
    const int startColumn = GetHorizontalColumnSelect(scratchColumns, length);

    for (int k = 0; k < length; ++k) {
        const int column = startColumn + k;
        if (!board.Contains(row, column)) continue;  // only a word longer than the grid gets here
        // The column's letters from this row up are lifted before the cell is written, so a word
        // can be inserted beneath letters already there.
        board.PushColumnUp(column, row);
        // Columns always run left to right and only the letter order turns: a reversed word of 4
        // letters writes ids 3, 2, 1, 0.
        WriteLetter(row, column, word, reversed ? length - 1 - k : k);
    }
}

void GameBoardGenerationCore::PlaceVertically(const Word& word) {
    PlaceVerticallyFor(PrepareOne(word, letterTable));
}

void GameBoardGenerationCore::PlaceVerticallyFor(const PreparedWord& word) {
    const bool reversed = DecideIsReversed();
    const int length = word.Length();

    std::vector<int>& candidates = scratchColumns;
    FillVerticalAvailableColumns(length, candidates, scratchFirstEmptyRows);
    // PlaceHorizontallyFor draws a direction of its own and reuses scratchColumns, to which
    // `candidates` refers, so the list must not be read after this call.
    if (candidates.empty()) {
        PlaceHorizontallyFor(word);
        return;
    }
    const int column = candidates[RandomRange(0, static_cast<int>(candidates.size()))];
    // Recorded so that no second vertical word of this layout enters the same column.
    columnsContainVerticalWords.push_back(column);

    const int firstEmptyRow = GetFirstEmptyRowNumber(column);
    int startRow = 0;
    if (firstEmptyRow > 0) {
        // The word may start on any row from the floor to the top of the stack. With 2 letters in
        // the column, the start is 0, 1 or 2. For start 1 and a word of 4, the letter on row 1
        // moves to row 5 and the word fills rows 1 to 4.
        startRow = RandomRange(0, firstEmptyRow + 1);
        if (startRow < firstEmptyRow) SwipeUpwardByInput(column, startRow, firstEmptyRow, length);
    }
    // Row 0 is the bottom, so a straight word reads upward and a reversed one reads downward.
    for (int k = 0; k < length; ++k) WriteLetter(startRow + k, column, word, reversed ? length - 1 - k : k);
}

// Collects the rows where an occupied cell begins a stretch of `length` columns that is filled on
// the row below; row 0 needs no support. The word later takes that row and lifts what was there.
// Each row is listed once, so a row with many possible stretches is no likelier to be drawn than
// one with a single stretch.
int GameBoardGenerationCore::GetHorizontalRowSelect(int length) {
    std::vector<int>& rows = scratchRows;
    rows.clear();
    // The bit masks hold 64 columns and need the grid to have the current maximum size. Other
    // cases take the cell-by-cell path, which finds the rows in the same order, so an equal draw
    // picks an equal row.
    if (maxWidth <= 64 && maxWidth == board.Width() && maxHeight == board.Height() && length >= 0) {
        // The occupied cells of each row as bits, so a stretch of `length` is checked at once.
        std::vector<std::uint64_t>& occupied = scratchRowMasks;
        occupied.resize(static_cast<std::size_t>(maxHeight));
        for (int row = 0; row < maxHeight; ++row) occupied[row] = board.RowMask(row);
        // Shifting a 64-bit value by 64 is undefined in C++, so that length gets a full mask of
        // its own. A length of 5 gives 31, five set bits.
        const std::uint64_t stretch = length >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << length) - 1;
        // With 8 columns and a word of 5, the columns tried are 0, 1 and 2.
        for (int column = 0; column < maxWidth - length; ++column) {
            for (int row = 0; row < maxHeight; ++row) {
                if (!((occupied[row] >> column) & 1)) continue;
                const bool supported = row == 0 || ((occupied[row - 1] >> column) & stretch) == stretch;
                if (supported && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
            }
        }
    } else {
        for (int column = 0; column < maxWidth; ++column) {
            for (int row = 0; row < maxHeight; ++row) {
                if (!board.IsOccupied(row, column) || length >= maxWidth - column) continue;
                bool supported = true;
                if (row > 0) {
                    for (int k = 0; k < length && supported; ++k) supported = board.IsOccupied(row - 1, column + k);
                }
                if (supported && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
            }
        }
    }
    // On an empty grid no row qualifies and the word goes on the floor.
    if (rows.empty()) return 0;
    return rows[RandomRange(0, static_cast<int>(rows.size()))];
}

std::vector<int> GameBoardGenerationCore::GetHorizontalAvailableColumnIndices(int row, int length) const {
    std::vector<int> columns;
    FillHorizontalAvailableColumns(row, length, columns);
    return columns;
}

// On row 0 a start fits if the word would cover at least one letter already there, which keeps the
// floor connected. Higher up, every cell below must be filled and the top cell of each column
// free. For 8 columns, a word of 5 and letters in columns 0 to 2 of row 0, the starts are 0, 1 and
// 2.
void GameBoardGenerationCore::FillHorizontalAvailableColumns(int row, int length, std::vector<int>& columns) const {
    columns.clear();
    for (int start = 0; start + length <= maxWidth; ++start) {
        bool fits;
        if (row == 0) {
            fits = false;
            for (int k = 0; k < length && !fits; ++k) fits = board.IsOccupied(0, start + k);
        } else {
            fits = true;
            for (int k = 0; k < length && fits; ++k) {
                // The word lifts each column by one row, so a letter in the top row would be
                // pushed off the grid. The row 0 branch does not test this; MakeRun relies on
                // IsSound to reject such a layout.
                fits = board.IsOccupied(row - 1, start + k) && !board.IsOccupied(maxHeight - 1, start + k);
            }
        }
        if (fits) columns.push_back(start);
    }
}

int GameBoardGenerationCore::GetHorizontalColumnSelect(const std::vector<int>& candidates, int length) {
    // With no candidates, as for the first word on an empty grid, each start inside the grid is
    // possible: 8 columns and a word of 5 give 0 to 3.
    if (candidates.empty()) return RandomRange(0, maxWidth - length + 1);
    return candidates[RandomRange(0, static_cast<int>(candidates.size()))];
}

std::vector<int> GameBoardGenerationCore::GetVerticalAvailableColumnIndices(int length) const {
    std::vector<int> columns;
    std::vector<int> firstEmptyRows;
    FillVerticalAvailableColumns(length, columns, firstEmptyRows);
    return columns;
}

void GameBoardGenerationCore::FillVerticalAvailableColumns(int length, std::vector<int>& columns,
                                                           std::vector<int>& firstEmptyRows) const {
    columns.clear();
    firstEmptyRows.clear();
    // The last column never takes a vertical word.
    for (int column = 0; column <= maxWidth - 2; ++column) {
        if (std::find(columnsContainVerticalWords.begin(), columnsContainVerticalWords.end(), column) !=
            columnsContainVerticalWords.end()) {
            continue;
        }
        const int firstEmptyRow = GetFirstEmptyRowNumber(column);
        // Two rows stay free above the word, leaving room for later horizontal words to lift the
        // column. With 9 rows and a word of 5, the stack may hold 2 letters at most.
        if (firstEmptyRow + length > maxHeight - 2) continue;
        bool free = true;
        for (int k = 0; k < length && free; ++k) free = !board.IsOccupied(firstEmptyRow + k, column);
        if (!free) continue;
        const bool leftNeighbour = column > 0 && board.IsOccupied(firstEmptyRow, column - 1);
        // The loop ends one column before the last, so column + 1 still lies within maxWidth.
        const bool rightNeighbour = board.IsOccupied(firstEmptyRow, column + 1);
        if (!leftNeighbour && !rightNeighbour) continue;

        // A column lower than every one kept so far starts the list again: lower stacks win.
        const bool lowerThanAllKept =
            !firstEmptyRows.empty() &&
            std::all_of(firstEmptyRows.begin(), firstEmptyRows.end(), [&](int kept) { return firstEmptyRow < kept; });
        // Only a strictly lower column clears the list; an equal or higher one is added to it.
        // Stacks of 2, 3, 1, 1 and 2 letters, from left to right, leave the last three as
        // candidates.
        if (lowerThanAllKept) {
            columns.clear();
            firstEmptyRows.clear();
        }
        columns.push_back(column);
        firstEmptyRows.push_back(firstEmptyRow);
    }
}

void GameBoardGenerationCore::SwipeUpwardByInput(int column, int fromRow, int toRow, int distance) {
    // Going from the top down keeps letters from overwriting ones not yet moved. Lifting rows 1 to
    // 3 by 2 moves 3 to 5, 2 to 4 and then 1 to 3. The cells left behind keep their old letters,
    // so the caller must write over them, as PlaceVerticallyFor does.
    for (int row = toRow - 1; row >= fromRow; --row) {
        if (row + distance < maxHeight) board.At(row + distance, column) = board.At(row, column);
    }
}

void GameBoardGenerationCore::StackWordsInRows(const std::vector<Word>& words) {
    StackWordsInRowsFor(Prepare(words));
}

void GameBoardGenerationCore::StackWordsInRowsFor(const std::vector<PreparedWord>& words) {
    std::vector<const PreparedWord*> ordered;
    for (const PreparedWord& word : words) ordered.push_back(&word);
    // With the longest word at the bottom, each row is at least as long as the one above it, so
    // every letter has support. Words of equal length keep their given order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const PreparedWord* a, const PreparedWord* b) { return a->Length() > b->Length(); });
    // The grid may grow here but never shrinks: 12 words in a grid of 11 rows raise maxHeight to
    // 12. Both sizes must be final before the empty grid is made.
    maxHeight = std::max(maxHeight, static_cast<int>(ordered.size()));
    for (const PreparedWord* word : ordered) maxWidth = std::max(maxWidth, word->Length());
    GenerateEmptyBoard();
    for (std::size_t row = 0; row < ordered.size(); ++row) {
        for (int k = 0; k < ordered[row]->Length(); ++k) WriteLetter(static_cast<int>(row), k, *ordered[row], k);
    }
}

// ---- Trimming and layout --------------------------------------------------------------------------

void GameBoardGenerationCore::TrimBoard() {
    board.ShiftColumnsLeft(board.FirstOccupiedColumn());
}

void GameBoardGenerationCore::SetTrimmedBoardSize() {
    trimmedBoardWidth = 0;
    trimmedBoardHeight = 0;
    for (int row = 0; row < board.Height(); ++row) {
        for (int column = 0; column < board.Width(); ++column) {
            if (!board.IsOccupied(row, column)) continue;
            trimmedBoardHeight = std::max(trimmedBoardHeight, row);
            trimmedBoardWidth = std::max(trimmedBoardWidth, column);
        }
    }
    // Turns the highest index into a count. An empty grid gives 1 by 1, which keeps GetItemSize
    // from dividing by zero. Empty columns on the left are counted too, so trim the board first.
    ++trimmedBoardWidth;
    ++trimmedBoardHeight;
}

float GameBoardGenerationCore::GetItemSize(Engine::Vec2 target) {
    SetTrimmedBoardSize();
    // A target of 600 by 800 with 6 columns and 5 rows gives min(100, 160) = 100.
    const float size =
        std::min(target.x / static_cast<float>(trimmedBoardWidth), target.y / static_cast<float>(trimmedBoardHeight));
    return size > boxSizeLimit ? boxSizeLimit : size;
}

BoardLayout GameBoardGenerationCore::BuildLayout(Engine::Vec2 target) {
    BoardLayout layout;
    // This call also refreshes the trimmed sizes copied just below, so it has to come first.
    layout.cellSize = GetItemSize(target);
    layout.trimmedBoardWidth = trimmedBoardWidth;
    layout.trimmedBoardHeight = trimmedBoardHeight;
    const float size = layout.cellSize;
    for (int row = 0; row < board.Height(); ++row) {
        for (int column = 0; column < board.Width(); ++column) {
            const GridCell& cell = std::as_const(board).At(row, column);
            if (!cell.IsOccupied()) continue;
            // The half cell makes this the cell's centre, measured from the outer corner of row 0
            // and column 0. With a size of 100, row 1 and column 2 give (250, 150).
            layout.cells.push_back(
                {BoardIndex(row, column), LetterOf(cell),
                 Engine::Vec2(size * (static_cast<float>(column) + 0.5f), size * (static_cast<float>(row) + 0.5f))});
        }
    }
    return layout;
}

std::vector<std::optional<BoardIndex>> GameBoardGenerationCore::PlanNewPositions(
    const std::vector<Letter>& boxes) const {
    // Scanned rows upward and columns rightward; should an identity occur twice, its box ends up at
    // the last occurrence.
    std::map<std::pair<int, int>, BoardIndex> cellOf;
    for (int row = 0; row < board.Height(); ++row) {
        for (int column = 0; column < board.Width(); ++column) {
            const GridCell& cell = board.At(row, column);
            if (cell.IsOccupied()) cellOf[{cell.wordId, cell.letterId}] = BoardIndex(row, column);
        }
    }
    // The result has one entry per box in the same order, so callers can match the two lists by
    // index.
    std::vector<std::optional<BoardIndex>> result;
    result.reserve(boxes.size());
    for (const Letter& box : boxes) {
        const auto it = cellOf.find({box.wordId, box.letterId});
        result.push_back(it == cellOf.end() ? std::nullopt : std::optional<BoardIndex>(it->second));
    }
    return result;
}

// ---- Checks ---------------------------------------------------------------------------------------

bool GameBoardGenerationCore::IsSoundBoard(const BoardGrid& grid, const std::vector<Word>& words) {
    // Words and grid are interned into one local table so that their letter numbers can be
    // compared, and the generator's own table is not needed.
    std::vector<std::string> table{" "};
    std::vector<PreparedWord> prepared;
    for (const Word& word : words) prepared.push_back(PrepareOne(word, table));
    CellGrid cells;
    CopyIntoCells(grid, cells, table);
    std::vector<unsigned char> seen;
    return IsSound(cells, MakeSoundTable(prepared), seen);
}

bool GameBoardGenerationCore::IsSound(const CellGrid& grid, const SoundTable& table, std::vector<unsigned char>& seen) {
    // One mark per expected letter, cleared for each check because the buffer is reused between
    // tries.
    seen.assign(table.letters.size(), 0);
    std::size_t seenCount = 0;
    for (int row = 0; row < grid.Height(); ++row) {
        for (int column = 0; column < grid.Width(); ++column) {
            const GridCell& cell = grid.At(row, column);
            if (!cell.IsOccupied()) continue;
            // Testing just the cell below is enough: applied to every letter, it rules out a gap
            // anywhere in a column.
            if (row > 0 && !grid.IsOccupied(row - 1, column)) return false;
            const SoundTable::Slot* slot = table.SlotOf(cell.wordId);
            if (!slot || cell.letterId < 0 || cell.letterId >= slot->length) return false;
            const std::size_t place = slot->first + static_cast<std::size_t>(cell.letterId);
            // A second copy of the same letter finds its slot taken.
            if (seen[place] || table.letters[place] != cell.letter) return false;
            seen[place] = 1;
            ++seenCount;
        }
    }
    // The checks above reject wrong or repeated letters, and this count finds missing ones. Words
    // of 4 and 3 letters need 7 marks, so a grid with 6 valid letters fails here.
    return seenCount == table.letters.size();
}

void GameBoardGenerationCore::SetBoard(BoardGrid grid) {
    CopyIntoCells(grid, board, letterTable);
    // The maximum sizes follow the adopted grid so that later placement works within its bounds. A
    // grid without rows leaves them as they were.
    if (board.HasRows()) {
        maxWidth = board.Width();
        maxHeight = board.Height();
    }
}

}  // namespace GameSystem::UI::Board

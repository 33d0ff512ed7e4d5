#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/enums/GameLanguage.h"
#include "core/models/BoardIndex.h"
#include "core/models/Letter.h"
#include "core/models/Word.h"
#include "engine/core/Math.h"
#include "game/board/generation/BoardGrid.h"
#include "game/board/generation/BoardLayout.h"
#include "game/board/generation/CellGrid.h"

namespace GameSystem::UI::Board {

// The board generator without its views: lays the unsolved words of a level into a letter grid,
// trims it, measures it and turns it into cell positions. The generator node (which creates and
// moves the letter boxes) and the level checker both drive this one class, so the game and the
// tool always agree on what a board looks like.
//
// All random choices go through Engine::Random::Instance().
class GameBoardGenerationCore {
public:
    // Grid size before the first sizing.
    static constexpr int InitialMaxWidth = 9;
    static constexpr int InitialMaxHeight = 10;
    // A run that loses a letter off the top of a full column, or leaves a letter hanging over an
    // empty cell, is thrown away and made again; after this many tries the words are simply
    // stacked in rows (see StackWordsInRows), which is always playable.
    static constexpr int MaxRunAttempts = 32;

    explicit GameBoardGenerationCore(Core::Enums::GameLanguage language = Core::Enums::GameLanguage::Turkish);

    void SetLanguage(Core::Enums::GameLanguage language) { this->language = language; }
    Core::Enums::GameLanguage Language() const { return language; }

    // ---- One generation run -------------------------------------------------------------------

    // Resets the direction counters, sizes the grid, fills it (a fixed board for the first levels,
    // else the random placement) and trims it. `specialLevelNumber` is the level id for the first
    // seven normal levels and -1 otherwise (shuffles always pass -1). Repeats until the grid is
    // sound (every letter present once, nothing hanging in the air).
    void MakeRun(const std::vector<Core::Models::Word>& unsolvedWords, int specialLevelNumber);
    // How many tries the last MakeRun needed, and whether it had to fall back to stacked rows.
    int LastRunAttempts() const { return lastRunAttempts; }
    bool LastRunUsedFallback() const { return lastRunUsedFallback; }

    // ---- Sizing and placement -----------------------------------------------------------------

    // Fixes maxWidth and maxHeight from the longest word (in letters) and the word count.
    void SetBoardSize(const std::vector<Core::Models::Word>& words);
    // A new grid of maxHeight rows of maxWidth empty cells.
    void GenerateEmptyBoard();
    // Empty grid, then the fixed board of the level when there is one and the words are the ones it
    // was drawn for, else DecideWordPlacements.
    void InitializeBoard(const std::vector<Core::Models::Word>& words, int specialLevelNumber);
    // The random layout: shuffles the words, picks the vertical ones and places them all.
    void DecideWordPlacements(const std::vector<Core::Models::Word>& words);
    // In-place shuffle: for each i, swap with a j drawn in [i, n).
    void ShuffleSortedWordList(std::vector<const Core::Models::Word*>& words);
    // How many of n words go vertically (draws for 3, 5 and 7 words).
    int DecideVerticalWordCount(int wordCount);
    // True to write the next word reversed; keeps reversed words from outnumbering straight ones.
    bool DecideIsReversed();
    void PlaceHorizontally(const Core::Models::Word& word);
    // Falls back to PlaceHorizontally when no column takes the word.
    void PlaceVertically(const Core::Models::Word& word);

    // Row for a horizontal word of `length` letters: 0 on an empty grid, else drawn from the rows
    // that have a supported stretch of that length.
    int GetHorizontalRowSelect(int length);
    // Start columns, in increasing order, where the word fits on `row`.
    std::vector<int> GetHorizontalAvailableColumnIndices(int row, int length) const;
    // A candidate drawn uniformly, or any column the word fits in when there is none.
    int GetHorizontalColumnSelect(const std::vector<int>& candidates, int length);
    // Columns that can take a vertical word of `length` letters, the lowest stacks preferred.
    std::vector<int> GetVerticalAvailableColumnIndices(int length) const;
    int GetFirstEmptyRowNumber(int column) const { return board.FirstEmptyRow(column); }
    // Lifts the letters in rows [fromRow, toRow) of the column by `distance` rows, highest first.
    void SwipeUpwardByInput(int column, int fromRow, int toRow, int distance);

    // Words laid one per row from row 0, longest first, each from column 0: every word lies
    // straight and every letter rests on another. The last resort of MakeRun.
    void StackWordsInRows(const std::vector<Core::Models::Word>& words);

    // ---- Fixed boards of the first levels -------------------------------------------------------

    // The first normal levels may have hand-made boards; the generator is told their level id.
    static constexpr int kFixedBoardLevelCount = 7;
    // The level id a normal puzzle passes to the generator so it can pick a fixed board, -1 for a
    // daily puzzle and every later level.
    static constexpr int SpecialLevelNumberFor(int levelId, bool normalPuzzle) {
        return normalPuzzle && levelId >= 0 && levelId < kFixedBoardLevelCount ? levelId : -1;
    }

    // The words (upper case, in id order) the fixed board of this level was drawn for, or none when
    // the level is generated. Turkish levels 0 to 6 and English level 0 have one.
    static std::optional<std::vector<std::string>> FixedBoardWords(Core::Enums::GameLanguage language,
                                                                   int specialLevelNumber);

    // Each writes its board into the current grid (which is enlarged first if it is too small).
    void SetStaticBoardForLevel0();
    void SetStaticBoardForLevel1();
    void SetStaticBoardForLevel2();
    void SetStaticBoardForLevel3();
    void SetStaticBoardForLevel4();
    void SetStaticBoardForLevel5();
    void SetStaticBoardForLevel6Test();
    void SetStaticBoardForEnglishLevel0();

    // ---- Trimming and layout ------------------------------------------------------------------

    // Moves every letter left so that column 0 holds one. Rows stay: letters rest on row 0 already.
    void TrimBoard();
    // trimmedBoardWidth / trimmedBoardHeight: 1 + the highest occupied column / row (1 if empty).
    void SetTrimmedBoardSize();
    // Cell size for the current grid in a `target` area (width, height): the largest square that
    // lets the occupied area fit, but never above the box size limit. Also the measure of how
    // compact a grid is: larger is better.
    float GetItemSize(Engine::Vec2 target);
    // The current grid as cells to create, with their positions for GetItemSize(target).
    BoardLayout BuildLayout(Engine::Vec2 target);
    // After a shuffle: the new cell of each existing box, matched by (wordId, letterId); none when
    // the box's letter is not on the grid (such a box keeps its place).
    std::vector<std::optional<Core::Models::BoardIndex>> PlanNewPositions(
        const std::vector<Core::Models::Letter>& boxes) const;

    // ---- Checks -------------------------------------------------------------------------------

    // Every letter of every word is on the grid exactly once with its ids, nothing else is, and
    // every letter above row 0 stands on another letter.
    static bool IsSoundBoard(const BoardGrid& grid, const std::vector<Core::Models::Word>& words);

    // ---- State ---------------------------------------------------------------------------------

    // The current grid as letters (made from the working grid when it has changed since the last call).
    const BoardGrid& Board() const;
    // Takes a kept grid (a search's best candidate) as the current one.
    void SetBoard(BoardGrid grid);
    // The grid's rows are removed once the boxes carry the board.
    void ClearBoard() { board.Clear(); }

    int MaxWidth() const { return maxWidth; }
    int MaxHeight() const { return maxHeight; }
    int TrimmedBoardWidth() const { return trimmedBoardWidth; }
    int TrimmedBoardHeight() const { return trimmedBoardHeight; }
    int StraightWordCount() const { return straightWordCount; }
    int ReversedWordCount() const { return reversedWordCount; }
    void SetDirectionCounts(int straight, int reversed) {
        straightWordCount = straight;
        reversedWordCount = reversed;
    }
    const std::vector<int>& ColumnsContainVerticalWords() const { return columnsContainVerticalWords; }

    // The largest cell size ever used: a sixth of the generator's screen area width, measured by
    // the view. Unlimited until set.
    float BoxSizeLimit() const { return boxSizeLimit; }
    void SetBoxSizeLimit(float limit) { boxSizeLimit = limit; }

private:
    // A word as the runs use it: split into letters once, not on every run.
    struct PreparedWord {
        int id = 0;
        std::string text;          // Word::word, to tell whether the next run has the same words
        std::vector<int> letters;  // in the letter table
        int Length() const { return static_cast<int>(letters.size()); }
    };
    // The letters IsSoundBoard expects: per word id, the letters at letterId 0, 1, ... in one block.
    struct SoundTable {
        struct Slot {
            int id = 0;
            std::size_t first = 0;
            int length = 0;
        };
        std::vector<Slot> slots;
        std::vector<int> letters;
        // Word ids are list positions, so most are found by index; others by a scan.
        static constexpr int MaxDirectId = 256;
        std::vector<int> slotById;

        const Slot* SlotOf(int id) const {
            if (id >= 0 && id < MaxDirectId) {
                const auto index = static_cast<std::size_t>(id);
                return index < slotById.size() && slotById[index] >= 0 ? &slots[slotById[index]] : nullptr;
            }
            for (const Slot& slot : slots) {
                if (slot.id == id) return &slot;
            }
            return nullptr;
        }
    };

    // The words of the runs, split once: rebuilt only when a run gets other words (a new level or
    // fewer unsolved words), so a run itself allocates nothing.
    const std::vector<PreparedWord>& Prepare(const std::vector<Core::Models::Word>& words);
    static PreparedWord PrepareOne(const Core::Models::Word& word, std::vector<std::string>& letterTable);
    // The letter's number in the table, added when it is new. The table only grows (the blank is 0),
    // so a number once given keeps its meaning.
    static int InternLetter(const std::string& letter, std::vector<std::string>& letterTable);
    static void CopyIntoCells(const BoardGrid& grid, CellGrid& cells, std::vector<std::string>& letterTable);
    static SoundTable MakeSoundTable(const std::vector<PreparedWord>& words);
    static bool IsSound(const CellGrid& grid, const SoundTable& table, std::vector<unsigned char>& seen);
    Core::Models::Letter LetterOf(const GridCell& cell) const;

    void SetBoardSizeFor(const std::vector<PreparedWord>& words);
    void InitializeBoardFor(const std::vector<Core::Models::Word>& words, const std::vector<PreparedWord>& prepared,
                            int specialLevelNumber);
    void DecideWordPlacementsFor(const std::vector<PreparedWord>& words);
    void PlaceHorizontallyFor(const PreparedWord& word);
    void PlaceVerticallyFor(const PreparedWord& word);
    void FillHorizontalAvailableColumns(int row, int length, std::vector<int>& columns) const;
    void FillVerticalAvailableColumns(int length, std::vector<int>& columns, std::vector<int>& firstEmptyRows) const;
    void StackWordsInRowsFor(const std::vector<PreparedWord>& words);

    // Grows the grid (emptying it) when a fixed board would not fit; only a direct call on a grid
    // sized for other words needs it.
    void EnsureBoardFits(int width, int height);
    bool WriteFixedBoardIfAny(const std::vector<Core::Models::Word>& words, int specialLevelNumber);
    void WriteLetter(int row, int column, const PreparedWord& word, int letterId);

    Core::Enums::GameLanguage language;
    CellGrid board;
    std::vector<std::string> letterTable{" "};
    mutable BoardGrid boardView;
    mutable std::uint64_t boardViewVersion = ~std::uint64_t{0};
    int maxWidth = InitialMaxWidth;
    int maxHeight = InitialMaxHeight;
    std::vector<int> columnsContainVerticalWords;
    int straightWordCount = 0;
    int reversedWordCount = 0;
    int trimmedBoardWidth = 1;
    int trimmedBoardHeight = 1;
    float boxSizeLimit = std::numeric_limits<float>::infinity();
    int lastRunAttempts = 0;
    bool lastRunUsedFallback = false;

    std::vector<PreparedWord> preparedWords;
    SoundTable soundTable;
    // Working lists of a run, kept so that their memory is reused.
    std::vector<const PreparedWord*> horizontalOrder;
    std::vector<const PreparedWord*> verticalOrder;
    std::vector<int> scratchRows;
    std::vector<std::uint64_t> scratchRowMasks;
    std::vector<int> scratchColumns;
    std::vector<int> scratchFirstEmptyRows;
    std::vector<unsigned char> scratchSeen;
};

}  // namespace GameSystem::UI::Board

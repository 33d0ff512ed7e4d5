#include "game/board/generation/GameBoardGenerationCore.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Random.h"

namespace GameSystem::UI::Board {

using Core::Models::BoardIndex;
using Core::Models::Letter;
using Core::Models::Word;

namespace {

int RandomRange(int a, int b) { return Engine::Random::Instance().Range(a, b); }

}  // namespace

GameBoardGenerationCore::GameBoardGenerationCore(Core::Enums::GameLanguage languageIn) : language(languageIn) {}

// ---- One generation run ---------------------------------------------------------------------------

void GameBoardGenerationCore::MakeRun(const std::vector<Word>& unsolvedWords, int specialLevelNumber) {
    lastRunAttempts = 0;
    lastRunUsedFallback = false;
    while (lastRunAttempts < MaxRunAttempts) {
        ++lastRunAttempts;
        straightWordCount = 0;
        reversedWordCount = 0;
        SetBoardSize(unsolvedWords);
        InitializeBoard(unsolvedWords, specialLevelNumber);
        TrimBoard();
        if (IsSoundBoard(board, unsolvedWords)) return;
    }
    // Only many long words in a small grid get here; a plain stack is better than a lost letter.
    lastRunUsedFallback = true;
    straightWordCount = 0;
    reversedWordCount = 0;
    SetBoardSize(unsolvedWords);
    StackWordsInRows(unsolvedWords);
    TrimBoard();
}

// ---- Sizing and placement -------------------------------------------------------------------------

void GameBoardGenerationCore::SetBoardSize(const std::vector<Word>& words) {
    int longest = 0;
    for (const Word& word : words) longest = std::max(longest, word.Length());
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

void GameBoardGenerationCore::GenerateEmptyBoard() { board = BoardGrid(maxWidth, maxHeight); }

void GameBoardGenerationCore::InitializeBoard(const std::vector<Word>& words, int specialLevelNumber) {
    GenerateEmptyBoard();
    if (WriteFixedBoardIfAny(words, specialLevelNumber)) return;
    DecideWordPlacements(words);
}

void GameBoardGenerationCore::DecideWordPlacements(const std::vector<Word>& words) {
    std::vector<const Word*> horizontal;
    horizontal.reserve(words.size());
    for (const Word& word : words) horizontal.push_back(&word);
    ShuffleSortedWordList(horizontal);

    columnsContainVerticalWords.clear();

    const int verticalCount = DecideVerticalWordCount(static_cast<int>(horizontal.size()));
    // Taking position k each time skips one word per removal: the vertical words are those that
    // stood at 0, 2, 4 and 6 of the shuffled list.
    std::vector<const Word*> vertical;
    for (int k = 0; k < verticalCount && k < static_cast<int>(horizontal.size()); ++k) {
        vertical.push_back(horizontal[k]);
        horizontal.erase(horizontal.begin() + k);
    }

    if (horizontal.empty()) return;  // no words at all
    for (std::size_t i = 0; i + 1 < horizontal.size(); ++i) PlaceHorizontally(*horizontal[i]);
    for (auto it = vertical.rbegin(); it != vertical.rend(); ++it) PlaceVertically(**it);
    // The last horizontal word goes in after the vertical ones so that it can slide under them.
    PlaceHorizontally(*horizontal.back());
}

void GameBoardGenerationCore::ShuffleSortedWordList(std::vector<const Word*>& words) {
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        const int j = RandomRange(i, count);
        std::swap(words[i], words[j]);
    }
}

int GameBoardGenerationCore::DecideVerticalWordCount(int wordCount) {
    if (wordCount <= 2) return 0;
    switch (wordCount) {
        case 3: return RandomRange(0, 2);
        case 4: return 2;
        case 5: return RandomRange(2, 4);
        case 6: return 3;
        case 7: return RandomRange(3, 5);
        default: return 4;
    }
}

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

void GameBoardGenerationCore::WriteLetter(int row, int column, const Word& word,
                                          const std::vector<std::string>& letters, int letterId) {
    board.At(row, column) = Letter(letters[letterId], word.id, letterId);
}

void GameBoardGenerationCore::PlaceHorizontally(const Word& word) {
    const bool reversed = DecideIsReversed();
    const std::vector<std::string> letters = word.Letters();
    const int length = static_cast<int>(letters.size());

    const int row = GetHorizontalRowSelect(length);
    const std::vector<int> candidates = GetHorizontalAvailableColumnIndices(row, length);
    const int startColumn = GetHorizontalColumnSelect(candidates, length);

    for (int k = 0; k < length; ++k) {
        const int column = startColumn + k;
        if (!board.Contains(row, column)) continue;  // only a word longer than the grid gets here
        board.PushColumnUp(column, row);
        WriteLetter(row, column, word, letters, reversed ? length - 1 - k : k);
    }
}

void GameBoardGenerationCore::PlaceVertically(const Word& word) {
    const bool reversed = DecideIsReversed();
    const std::vector<std::string> letters = word.Letters();
    const int length = static_cast<int>(letters.size());

    const std::vector<int> candidates = GetVerticalAvailableColumnIndices(length);
    if (candidates.empty()) {
        PlaceHorizontally(word);
        return;
    }
    const int column = candidates[RandomRange(0, static_cast<int>(candidates.size()))];
    columnsContainVerticalWords.push_back(column);

    const int firstEmptyRow = GetFirstEmptyRowNumber(column);
    int startRow = 0;
    if (firstEmptyRow > 0) {
        startRow = RandomRange(0, firstEmptyRow + 1);
        if (startRow < firstEmptyRow) SwipeUpwardByInput(column, startRow, firstEmptyRow, length);
    }
    for (int k = 0; k < length; ++k) {
        WriteLetter(startRow + k, column, word, letters, reversed ? length - 1 - k : k);
    }
}

int GameBoardGenerationCore::GetHorizontalRowSelect(int length) {
    std::vector<int> rows;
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
    if (rows.empty()) return 0;
    return rows[RandomRange(0, static_cast<int>(rows.size()))];
}

std::vector<int> GameBoardGenerationCore::GetHorizontalAvailableColumnIndices(int row, int length) const {
    std::vector<int> columns;
    for (int start = 0; start + length <= maxWidth; ++start) {
        bool fits;
        if (row == 0) {
            fits = false;
            for (int k = 0; k < length && !fits; ++k) fits = board.IsOccupied(0, start + k);
        } else {
            fits = true;
            for (int k = 0; k < length && fits; ++k) {
                fits = board.IsOccupied(row - 1, start + k) && !board.IsOccupied(maxHeight - 1, start + k);
            }
        }
        if (fits) columns.push_back(start);
    }
    return columns;
}

int GameBoardGenerationCore::GetHorizontalColumnSelect(const std::vector<int>& candidates, int length) {
    if (candidates.empty()) return RandomRange(0, maxWidth - length + 1);
    return candidates[RandomRange(0, static_cast<int>(candidates.size()))];
}

std::vector<int> GameBoardGenerationCore::GetVerticalAvailableColumnIndices(int length) const {
    std::vector<int> columns;
    std::vector<int> firstEmptyRows;
    // The last column never takes a vertical word.
    for (int column = 0; column <= maxWidth - 2; ++column) {
        if (std::find(columnsContainVerticalWords.begin(), columnsContainVerticalWords.end(), column) !=
            columnsContainVerticalWords.end()) {
            continue;
        }
        const int firstEmptyRow = GetFirstEmptyRowNumber(column);
        if (firstEmptyRow + length > maxHeight - 2) continue;
        bool free = true;
        for (int k = 0; k < length && free; ++k) free = !board.IsOccupied(firstEmptyRow + k, column);
        if (!free) continue;
        const bool leftNeighbour = column > 0 && board.IsOccupied(firstEmptyRow, column - 1);
        const bool rightNeighbour = board.IsOccupied(firstEmptyRow, column + 1);
        if (!leftNeighbour && !rightNeighbour) continue;

        // A column lower than every one kept so far starts the list again: lower stacks win.
        const bool lowerThanAllKept =
            !firstEmptyRows.empty() &&
            std::all_of(firstEmptyRows.begin(), firstEmptyRows.end(), [&](int kept) { return firstEmptyRow < kept; });
        if (lowerThanAllKept) {
            columns.clear();
            firstEmptyRows.clear();
        }
        columns.push_back(column);
        firstEmptyRows.push_back(firstEmptyRow);
    }
    return columns;
}

void GameBoardGenerationCore::SwipeUpwardByInput(int column, int fromRow, int toRow, int distance) {
    for (int row = toRow - 1; row >= fromRow; --row) {
        if (row + distance < maxHeight) board.At(row + distance, column) = board.At(row, column);
    }
}

void GameBoardGenerationCore::StackWordsInRows(const std::vector<Word>& words) {
    std::vector<const Word*> ordered;
    for (const Word& word : words) ordered.push_back(&word);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Word* a, const Word* b) { return a->Length() > b->Length(); });
    maxHeight = std::max(maxHeight, static_cast<int>(ordered.size()));
    for (const Word* word : ordered) maxWidth = std::max(maxWidth, word->Length());
    GenerateEmptyBoard();
    for (std::size_t row = 0; row < ordered.size(); ++row) {
        const std::vector<std::string> letters = ordered[row]->Letters();
        for (int k = 0; k < static_cast<int>(letters.size()); ++k) {
            WriteLetter(static_cast<int>(row), k, *ordered[row], letters, k);
        }
    }
}

// ---- Trimming and layout --------------------------------------------------------------------------

void GameBoardGenerationCore::TrimBoard() { board.ShiftColumnsLeft(board.FirstOccupiedColumn()); }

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
    ++trimmedBoardWidth;
    ++trimmedBoardHeight;
}

float GameBoardGenerationCore::GetItemSize(Engine::Vec2 target) {
    SetTrimmedBoardSize();
    const float size = std::min(target.x / static_cast<float>(trimmedBoardWidth),
                                target.y / static_cast<float>(trimmedBoardHeight));
    return size > boxSizeLimit ? boxSizeLimit : size;
}

BoardLayout GameBoardGenerationCore::BuildLayout(Engine::Vec2 target) {
    BoardLayout layout;
    layout.cellSize = GetItemSize(target);
    layout.trimmedBoardWidth = trimmedBoardWidth;
    layout.trimmedBoardHeight = trimmedBoardHeight;
    const float size = layout.cellSize;
    for (int row = 0; row < board.Height(); ++row) {
        for (int column = 0; column < board.Width(); ++column) {
            const Letter& cell = board.At(row, column);
            if (!cell.IsOccupied()) continue;
            layout.cells.push_back({BoardIndex(row, column), cell,
                                    Engine::Vec2(size * (static_cast<float>(column) + 0.5f),
                                                 size * (static_cast<float>(row) + 0.5f))});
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
            const Letter& cell = board.At(row, column);
            if (cell.IsOccupied()) cellOf[{cell.wordId, cell.letterId}] = BoardIndex(row, column);
        }
    }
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
    std::map<std::pair<int, int>, std::string> expected;
    for (const Word& word : words) {
        const std::vector<std::string> letters = word.Letters();
        for (int k = 0; k < static_cast<int>(letters.size()); ++k) expected[{word.id, k}] = letters[k];
    }
    for (int row = 0; row < grid.Height(); ++row) {
        for (int column = 0; column < grid.Width(); ++column) {
            const Letter& cell = grid.At(row, column);
            if (!cell.IsOccupied()) continue;
            if (row > 0 && !grid.IsOccupied(row - 1, column)) return false;
            const auto it = expected.find({cell.wordId, cell.letterId});
            if (it == expected.end() || it->second != cell.letter) return false;
            expected.erase(it);  // a second copy of the same letter will not find it again
        }
    }
    return expected.empty();
}

void GameBoardGenerationCore::SetBoard(BoardGrid grid) {
    board = std::move(grid);
    if (board.HasRows()) {
        maxWidth = board.Width();
        maxHeight = board.Height();
    }
}

}  // namespace GameSystem::UI::Board

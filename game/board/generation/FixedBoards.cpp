// The hand-made boards of the first levels. They teach the game: several hide a letter of one
// word under another word, so the words have to be found in a particular order. Cells carry word
// ids, so each board only makes sense for its own words in its own order.

#include <algorithm>
#include <iterator>

#include "game/board/generation/GameBoardGenerationCore.h"

namespace GameSystem::UI::Board {

using Core::Enums::GameLanguage;
using Core::Models::Letter;
using Core::Models::Word;

namespace {

// One letter of a hand-made board. The letter is text because characters such as İ do not fit in a
// single char. `wordId` is the word's index in the board's word list and `letterId` the letter's
// place in that word, both from 0.
struct FixedBoardCell {
    int row;
    int column;
    const char* letter;
    int wordId;
    int letterId;
};

// Rows are listed from the top; row 0 is the bottom row.
constexpr FixedBoardCell Level0Cells[] = {
    {6, 2, "H", 2, 2}, {5, 2, "K", 0, 0}, {4, 2, "O", 0, 1}, {3, 2, "L", 0, 2}, {2, 2, "T", 0, 3}, {1, 0, "Y", 1, 0},
    {1, 1, "A", 1, 1}, {1, 2, "U", 0, 4}, {1, 3, "T", 1, 2}, {1, 4, "A", 1, 3}, {0, 0, "A", 2, 4}, {0, 1, "P", 2, 3},
    {0, 2, "K", 0, 5}, {0, 3, "E", 2, 1}, {0, 4, "S", 2, 0}, {0, 5, "K", 1, 4},
};

constexpr FixedBoardCell Level1Cells[] = {
    {5, 3, "D", 0, 0}, {4, 3, "O", 0, 1}, {3, 3, "K", 0, 2}, {2, 3, "U", 0, 3}, {1, 1, "S", 2, 0},
    {1, 2, "E", 2, 1}, {1, 3, "K", 2, 2}, {1, 4, "İ", 2, 3}, {1, 5, "Z", 2, 4}, {0, 0, "S", 1, 0},
    {0, 1, "I", 1, 1}, {0, 2, "F", 1, 2}, {0, 3, "Z", 0, 4}, {0, 4, "I", 1, 3}, {0, 5, "R", 1, 4},
};

// OCAK and KAR read downward without a break. The R of KAR stands between the U and K of SOĞUK, so
// KAR has to go before SOĞUK can be joined.
constexpr FixedBoardCell Level2Cells[] = {
    {4, 2, "O", 2, 0}, {3, 2, "C", 2, 1}, {2, 2, "A", 2, 2}, {2, 4, "K", 0, 0}, {1, 2, "K", 2, 3}, {1, 4, "A", 0, 1},
    {0, 0, "S", 1, 0}, {0, 1, "O", 1, 1}, {0, 2, "Ğ", 1, 2}, {0, 3, "U", 1, 3}, {0, 4, "R", 0, 2}, {0, 5, "K", 1, 4},
};

// No word is interrupted here. GİTAR runs from right to left along the bottom, DAVUL lies on top
// of it, and KEMAN reads down column 0.
constexpr FixedBoardCell Level3Cells[] = {
    {4, 0, "K", 1, 0}, {3, 0, "E", 1, 1}, {2, 0, "M", 1, 2}, {1, 0, "A", 1, 3}, {1, 1, "D", 2, 0},
    {1, 2, "A", 2, 1}, {1, 3, "V", 2, 2}, {1, 4, "U", 2, 3}, {1, 5, "L", 2, 4}, {0, 0, "N", 1, 4},
    {0, 1, "R", 0, 4}, {0, 2, "A", 0, 3}, {0, 3, "T", 0, 2}, {0, 4, "İ", 0, 1}, {0, 5, "G", 0, 0},
};

// REÇEL reads upward in column 5, standing on the M of LOKUM. The N of SABUN cuts LOKUM between O
// and K.
constexpr FixedBoardCell Level4Cells[] = {
    {5, 5, "L", 1, 4}, {4, 2, "S", 2, 0}, {4, 5, "E", 1, 3}, {3, 2, "A", 2, 1}, {3, 5, "Ç", 1, 2},
    {2, 2, "B", 2, 2}, {2, 5, "E", 1, 1}, {1, 2, "U", 2, 3}, {1, 5, "R", 1, 0}, {0, 0, "L", 0, 0},
    {0, 1, "O", 0, 1}, {0, 2, "N", 2, 4}, {0, 3, "K", 0, 2}, {0, 4, "U", 0, 3}, {0, 5, "M", 0, 4},
};

// A chain of three: the A of KAHVE separates the S and İ of TEPSİ, and that İ separates the İ and
// Ş of NİŞAN. ÇİÇEK stands whole in column 6.
constexpr FixedBoardCell Level5Cells[] = {
    {5, 2, "T", 1, 0}, {4, 2, "E", 1, 1}, {4, 6, "Ç", 3, 0}, {3, 2, "P", 1, 2}, {3, 6, "İ", 3, 1},
    {2, 2, "S", 1, 3}, {2, 6, "Ç", 3, 2}, {1, 1, "K", 2, 0}, {1, 2, "A", 2, 1}, {1, 3, "H", 2, 2},
    {1, 4, "V", 2, 3}, {1, 5, "E", 2, 4}, {1, 6, "E", 3, 3}, {0, 0, "N", 0, 0}, {0, 1, "İ", 0, 1},
    {0, 2, "İ", 1, 4}, {0, 3, "Ş", 0, 2}, {0, 4, "A", 0, 3}, {0, 5, "N", 0, 4}, {0, 6, "K", 3, 4},
};

// VİDA reads upward in column 2, but the Ç of ÇİVİ sits between its V and İ. Its V also splits
// DİKEN, so ÇİVİ goes first, then VİDA, then DİKEN. TOPUK is whole from the start.
constexpr FixedBoardCell Level6Cells[] = {
    {5, 0, "T", 0, 0}, {4, 0, "O", 0, 1}, {4, 2, "A", 3, 3}, {3, 0, "P", 0, 2}, {3, 2, "D", 3, 2}, {2, 0, "U", 0, 3},
    {2, 2, "İ", 3, 1}, {1, 0, "K", 0, 4}, {1, 2, "Ç", 1, 0}, {1, 3, "İ", 1, 1}, {1, 4, "V", 1, 2}, {1, 5, "İ", 1, 3},
    {0, 0, "D", 2, 0}, {0, 1, "İ", 2, 1}, {0, 2, "V", 3, 0}, {0, 3, "K", 2, 2}, {0, 4, "E", 2, 3}, {0, 5, "N", 2, 4},
};

// PEACH runs from right to left along the bottom, with its A on top of APPLE in column 2. Without
// APPLE's five cells that A is alone in the column, and at row 0 it fits between E and C.
constexpr FixedBoardCell EnglishLevel0Cells[] = {
    {5, 2, "A", 2, 2}, {4, 2, "A", 0, 0}, {3, 2, "P", 0, 1}, {2, 2, "P", 0, 2}, {1, 0, "M", 1, 0},
    {1, 1, "A", 1, 1}, {1, 2, "L", 0, 3}, {1, 3, "N", 1, 2}, {1, 4, "G", 1, 3}, {0, 0, "H", 2, 4},
    {0, 1, "C", 2, 3}, {0, 2, "E", 0, 4}, {0, 3, "E", 2, 1}, {0, 4, "P", 2, 0}, {0, 5, "O", 1, 4},
};

// Ties a language and level number to the words a board was made for and the member function that
// writes it. The order of `words` must match the word ids in the cell table.
struct FixedBoard {
    GameLanguage language;
    int levelId;
    std::vector<std::string> words;
    void (GameBoardGenerationCore::*write)();
};

// Built on the first call and kept for the rest of the program, so pointers to its entries stay
// valid. Taking the addresses here requires the writer functions to be public.
const std::vector<FixedBoard>& FixedBoards() {
    static const std::vector<FixedBoard> boards = {
        {GameLanguage::Turkish, 0, {"KOLTUK", "YATAK", "SEHPA"}, &GameBoardGenerationCore::SetStaticBoardForLevel0},
        {GameLanguage::Turkish, 1, {"DOKUZ", "SIFIR", "SEKİZ"}, &GameBoardGenerationCore::SetStaticBoardForLevel1},
        {GameLanguage::Turkish, 2, {"KAR", "SOĞUK", "OCAK"}, &GameBoardGenerationCore::SetStaticBoardForLevel2},
        {GameLanguage::Turkish, 3, {"GİTAR", "KEMAN", "DAVUL"}, &GameBoardGenerationCore::SetStaticBoardForLevel3},
        {GameLanguage::Turkish, 4, {"LOKUM", "REÇEL", "SABUN"}, &GameBoardGenerationCore::SetStaticBoardForLevel4},
        {GameLanguage::Turkish,
         5,
         {"NİŞAN", "TEPSİ", "KAHVE", "ÇİÇEK"},
         &GameBoardGenerationCore::SetStaticBoardForLevel5},
        {GameLanguage::Turkish,
         6,
         {"TOPUK", "ÇİVİ", "DİKEN", "VİDA"},
         &GameBoardGenerationCore::SetStaticBoardForLevel6Test},
        {GameLanguage::English,
         0,
         {"APPLE", "MANGO", "PEACH"},
         &GameBoardGenerationCore::SetStaticBoardForEnglishLevel0},
    };
    return boards;
}

// The language is part of the key because level 0 exists in both Turkish and English. No entry has
// a negative number, so -1 gives null.
const FixedBoard* FindFixedBoard(GameLanguage language, int specialLevelNumber) {
    for (const FixedBoard& board : FixedBoards()) {
        if (board.language == language && board.levelId == specialLevelNumber) return &board;
    }
    return nullptr;
}

// Overwrites just the listed cells and leaves the others as they are. At() does no bounds check,
// so the grid must already cover the table's extent.
template <std::size_t N, class Intern>
void Write(CellGrid& grid, const FixedBoardCell (&cells)[N], Intern intern) {
    for (const FixedBoardCell& cell : cells) {
        grid.At(cell.row, cell.column) = GridCell{cell.wordId, cell.letterId, intern(cell.letter)};
    }
}

// The size is the highest index plus one: Level0Cells reaches column 5 and row 6, which gives 6 by
// 7.
template <std::size_t N>
std::pair<int, int> Extent(const FixedBoardCell (&cells)[N]) {
    int width = 0;
    int height = 0;
    for (const FixedBoardCell& cell : cells) {
        width = std::max(width, cell.column + 1);
        height = std::max(height, cell.row + 1);
    }
    return {width, height};
}

}  // namespace

std::optional<std::vector<std::string>> GameBoardGenerationCore::FixedBoardWords(GameLanguage language,
                                                                                 int specialLevelNumber) {
    const FixedBoard* board = FindFixedBoard(language, specialLevelNumber);
    if (!board) return std::nullopt;
    return board->words;
}

// Returns true only after a board has been written; every false return comes before the grid is
// touched.
bool GameBoardGenerationCore::WriteFixedBoardIfAny(const std::vector<Word>& words, int specialLevelNumber) {
    const FixedBoard* fixed = FindFixedBoard(language, specialLevelNumber);
    if (!fixed) return false;
    // A level file that does not carry the board's words (or has some of them solved already)
    // would get a board of letters that spell nothing; such a level is generated instead.
    if (words.size() != fixed->words.size()) return false;
    // Ids must equal the positions, since the tables store them as numbers: level 2 needs KAR as
    // 0, SOĞUK as 1 and OCAK as 2.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].id != static_cast<int>(i) || words[i].word != fixed->words[i]) return false;
    }
    (this->*(fixed->write))();
    return true;
}

// A grid that is large enough keeps its size and contents. Otherwise the limits only grow: for a 6
// by 7 board, limits of 5 by 8 become 6 by 8.
void GameBoardGenerationCore::EnsureBoardFits(int width, int height) {
    if (board.Width() >= width && board.Height() >= height) return;
    maxWidth = std::max(maxWidth, width);
    maxHeight = std::max(maxHeight, height);
    GenerateEmptyBoard();
}

// The writers share one order: measure the table, make room, then write. Writing first could index
// past the grid, and making room later could discard the letters.
void GameBoardGenerationCore::SetStaticBoardForLevel0() {
    const auto [width, height] = Extent(Level0Cells);
    EnsureBoardFits(width, height);
    // Grid cells hold numbers, so each letter's text is exchanged for its number in the core's
    // letter table.
    Write(board, Level0Cells, [this](const char* letter) { return InternLetter(letter, letterTable); });
}

void GameBoardGenerationCore::SetStaticBoardForLevel1() {
    const auto [width, height] = Extent(Level1Cells);
    EnsureBoardFits(width, height);
    Write(board, Level1Cells, [this](const char* letter) { return InternLetter(letter, letterTable); });
}

void GameBoardGenerationCore::SetStaticBoardForLevel2() {
    const auto [width, height] = Extent(Level2Cells);
    EnsureBoardFits(width, height);
    Write(board, Level2Cells, [this](const char* letter) { return InternLetter(letter, letterTable); });
}

void GameBoardGenerationCore::SetStaticBoardForLevel3() {
    const auto [width, height] = Extent(Level3Cells);
    EnsureBoardFits(width, height);
    Write(board, Level3Cells, [this](const char* letter) { return InternLetter(letter, letterTable); });
}

void GameBoardGenerationCore::SetStaticBoardForLevel4() {
    const auto [width, height] = Extent(Level4Cells);
    EnsureBoardFits(width, height);
    Write(board, Level4Cells, [this](const char* letter) { return InternLetter(letter, letterTable); });
}

// The only fixed board that needs a seventh column, for ÇİÇEK.
void GameBoardGenerationCore::SetStaticBoardForLevel5() {
    const auto [width, height] = Extent(Level5Cells);
    EnsureBoardFits(width, height);
    Write(board, Level5Cells, [this](const char* letter) { return InternLetter(letter, letterTable); });
}

void GameBoardGenerationCore::SetStaticBoardForLevel6Test() {
    const auto [width, height] = Extent(Level6Cells);
    EnsureBoardFits(width, height);
    Write(board, Level6Cells, [this](const char* letter) { return InternLetter(letter, letterTable); });
}

void GameBoardGenerationCore::SetStaticBoardForEnglishLevel0() {
    const auto [width, height] = Extent(EnglishLevel0Cells);
    EnsureBoardFits(width, height);
    Write(board, EnglishLevel0Cells, [this](const char* letter) { return InternLetter(letter, letterTable); });
}

}  // namespace GameSystem::UI::Board

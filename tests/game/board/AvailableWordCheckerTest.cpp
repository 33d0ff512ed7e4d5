// Which words can be swiped: the live-board wrapper of the default search, and the falling-words
// search over each word's own cells.
#include <gtest/gtest.h>

#include "game/board/availability/FallingWordsAvailableWordChecker.h"
#include "tests/game/board/BoardFixture.h"

namespace {

using BoardTesting::BoardFixture;
using Core::Models::Letter;
using GameSystem::FallingWords::FallingWordsAvailableWordChecker;
using GameSystem::UI::LetterBox::LetterBoxUi;

Letter Cell(const char* letter, int wordId, int letterId, int row, int col) {
    Letter cell(letter, wordId, letterId);
    cell.row = row;
    cell.col = col;
    return cell;
}

TEST(FallingWordsAvailableWordCheckerTest, AWordCountsWhenItsOwnCellsJoinUpInLetterOrder) {
    const auto words = BoardTestSupport::TurkishWords({"KAR", "SU", "AY", "EL"});
    std::vector<Letter> cells = {
        // KAR bends: K and A in column 0, R to the right of A; listed out of order.
        Cell("R", 0, 2, 1, 1), Cell("K", 0, 0, 0, 0), Cell("A", 0, 1, 1, 0),
        // SU: the U is two columns away from the S.
        Cell("S", 1, 0, 0, 2), Cell("U", 1, 1, 0, 4),
        // AY: its letters touch, but only diagonally.
        Cell("A", 2, 0, 2, 2), Cell("Y", 2, 1, 3, 3),
        // EL has no cell left at all.
    };
    const auto found = FallingWordsAvailableWordChecker::Find(words, cells);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].wordId, 0);
    EXPECT_EQ(found[0].letterBoxes, std::vector<std::size_t>({1, 2, 0}));
    EXPECT_EQ(found[1].wordId, 3);
    EXPECT_TRUE(found[1].letterBoxes.empty());
    EXPECT_EQ(FallingWordsAvailableWordChecker::LogText(found, cells), "AVAILABLE COUNT: 2 - WORDS: 0:KAR | 3: | ");
}

TEST(FallingWordsAvailableWordCheckerTest, SolvedWordsAndOtherWordsCellsDoNotCount) {
    auto words = BoardTestSupport::TurkishWords({"AB", "BA"});
    // BA could be read on A's cells, but only a word's own cells spell it here.
    std::vector<Letter> cells = {Cell("A", 0, 0, 0, 0), Cell("B", 0, 1, 0, 1), Cell("B", 1, 0, 1, 0),
                                 Cell("A", 1, 1, 2, 1)};
    auto found = FallingWordsAvailableWordChecker::Find(words, cells);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].wordId, 0);
    words[0].isSolved = true;
    EXPECT_TRUE(FallingWordsAvailableWordChecker::Find(words, cells).empty());
}

class AvailableWordCheckerTest : public BoardFixture {};

TEST_F(AvailableWordCheckerTest, EntriesPointAtTheBoardsCellsInSwipeOrder) {
    // ÇAY lies right to left on the bottom row; KAR reads down column 3.
    Place({"ÇAY", "KAR"}, {". . . K1", ". . . A1", "Y0 A0 Ç0 R1"});
    ASSERT_EQ(board->availableWords.size(), 2u);
    const auto& cay = board->availableWords[0];
    EXPECT_EQ(cay.wordId, 0);
    EXPECT_EQ(cay.letterBoxes, std::vector<LetterBoxUi*>({At(0, 2), At(0, 1), At(0, 0)}));
    const auto& kar = board->availableWords[1];
    EXPECT_EQ(kar.wordId, 1);
    EXPECT_EQ(kar.letterBoxes, std::vector<LetterBoxUi*>({At(2, 3), At(1, 3), At(0, 3)}));
    // The autoplay bot: press on the first cell's centre, jump to the last one's, let go. The
    // sweep from the first cell picks up every cell between in that one frame.
    Press(kar.letterBoxes.front()->GetCenterPosition());
    Drag(kar.letterBoxes.back()->GetCenterPosition());
    EXPECT_EQ(Selected(), "KAR");
    Release();
    EXPECT_TRUE(board->allWords[1].isSolved);
}

}  // namespace

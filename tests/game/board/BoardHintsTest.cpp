// The board's hint, reveal and tutorial operations.
#include <gtest/gtest.h>

#include "tests/game/board/BoardFixture.h"

namespace {

using BoardTesting::BoardFixture;
using GameSystem::UI::LetterBox::LetterBoxUi;

// Two swipeable words: KAR along the bottom row, ÇAY along the row above.
const std::vector<std::string> kWords = {"KAR", "ÇAY"};
// The first line is row 1 and the second is row 0, so Ç stands at (1, 0) and R at (0, 2). Letter
// ids run 0 to 2 from left to right in both words.
const std::vector<std::string> kBoard = {"Ç1 A1 Y1", "K0 A0 R0"};

class BoardHintsTest : public BoardFixture {
protected:
    // Each test starts with both words swipeable: entry 0 of availableWords is KAR and entry 1 is
    // ÇAY.
    void SetUp() override {
        BoardFixture::SetUp();
        Place(kWords, kBoard);
        ASSERT_EQ(board->availableWords.size(), 2u);
    }
};

TEST_F(BoardHintsTest, HintsStartOnTheLastSwipeableWordAndContinueTheMostHintedOne) {
    ASSERT_TRUE(board->UseHintPowerUpIfAvailable());
    EXPECT_TRUE(At(1, 0)->hintApplied);  // Ç of ÇAY, the last entry
    EXPECT_EQ(board->allWords[1].hintsUsed, 1);
    board->allWords[0].hintsUsed = 2;  // KAR has more marks now
    // Fetched before the hint, because solving KAR takes its cells off the board and a later
    // lookup at (0, 2) would not find this one. Two marks used means the next one goes to letter
    // id 2, the R.
    LetterBoxUi* r = At(0, 2);
    ASSERT_TRUE(board->UseHintPowerUpIfAvailable());
    EXPECT_TRUE(r->hintApplied);  // its third letter
    EXPECT_EQ(board->allWords[0].hintsUsed, 3);
    // That was KAR's last letter: hints solved it.
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_TRUE(fake.Has("greet:0:kar"));
    // Six cells less the three of KAR.
    EXPECT_EQ(board->letterBoxList.size(), 3u);
}

TEST_F(BoardHintsTest, AShuffleMovesTheHintsIntoTheSlots) {
    board->UseHintPowerUpIfAvailable();
    board->UseHintPowerUpIfAvailable();
    ASSERT_EQ(board->allWords[1].hintsUsed, 2);
    // Two marks become slot hints for letters 0 and 1. The word's count then returns to 0 and the
    // cells lose their marks, so no hint is shown twice.
    board->BoardStateChanged();
    EXPECT_TRUE(fake.Has("slotHint:1:0"));
    EXPECT_TRUE(fake.Has("slotHint:1:1"));
    EXPECT_EQ(board->allWords[1].hintsUsed, 0);
    for (auto* box : board->letterBoxList) EXPECT_FALSE(box->hintApplied);
}

TEST_F(BoardHintsTest, AWordThatCanNoLongerBeSwipedLosesItsHints) {
    board->UseHintPowerUpIfAvailable();
    ASSERT_TRUE(At(1, 0)->hintApplied);
    // The Y leaves ÇAY's row: the word is broken.
    std::erase(board->letterBoxList, At(1, 2));
    // KAR can still be swiped, so no shuffle is needed, yet the call refreshes availableWords and
    // takes back the hint on the broken word.
    ASSERT_FALSE(board->ShuffleIfNecessary());
    EXPECT_EQ(board->availableWords.size(), 1u);
    EXPECT_EQ(board->allWords[1].hintsUsed, 0);
    EXPECT_FALSE(At(1, 0)->hintApplied);
}

TEST_F(BoardHintsTest, RevealTakesTheFirstSwipeableUnrevealedWord) {
    EXPECT_TRUE(board->RevealNextWord({0, -4}));
    EXPECT_TRUE(board->allWords[0].isRevealed);
    for (auto* box : CellsOfWord(0)) EXPECT_TRUE(box->IsRevealed());
    for (auto* box : CellsOfWord(1)) EXPECT_FALSE(box->IsRevealed());
    EXPECT_TRUE(board->RevealNextWord({0, -4}));
    EXPECT_TRUE(board->allWords[1].isRevealed);
    // Both words are revealed by now, so nothing is left to take.
    EXPECT_FALSE(board->RevealNextWord({0, -4}));
}

TEST_F(BoardHintsTest, TheTutorialShowsOnlyTheFirstSwipeableWord) {
    const auto shown = board->GetAvailableLetterBoxListForTutorial();
    EXPECT_EQ(shown, board->availableWords[0].letterBoxes);
    for (auto* box : board->letterBoxList) {
        const bool isShown = std::find(shown.begin(), shown.end(), box) != shown.end();
        EXPECT_EQ(box->IsTouchable(), isShown);
        EXPECT_FLOAT_EQ(box->letterImage->GetAlpha(), isShown ? 1.0f : 0.6f);
    }
    EXPECT_FALSE(board->IsLastWordOnTutorial());
    board->RevertBackToNormalLetterBoxUi();
    // Going back to normal makes the dimmed cells touchable again too.
    for (auto* box : board->letterBoxList) EXPECT_TRUE(box->IsTouchable());
    EXPECT_FALSE(board->IsTutorialFinished());
}

}  // namespace

// What a finished selection means: a level word, an extra dictionary word or a wrong attempt, and
// the identities the swiped cells take over.
#include <gtest/gtest.h>

#include "game/board/GameBoardWordValidator.h"
#include "game/letterbox/LetterBoxAnimator.h"
#include "tests/game/board/BoardFixture.h"

namespace {

using BoardTesting::BoardFixture;
using GameSystem::UI::Board::GameBoardUI;
using GameSystem::UI::Board::GameBoardWordValidator;
using GameSystem::UI::LetterBox::LetterBoxTheme;
using GameSystem::UI::LetterBox::LetterBoxUi;

class WordValidationTest : public BoardFixture {
protected:
    void Check(std::vector<LetterBoxUi*> cells) { GameBoardWordValidator::CheckSelectedList(cells); }
    std::string LettersOf(const std::vector<LetterBoxUi*>& cells) const { return GameBoardUI::GetSelectedWord(cells); }
};

TEST_F(WordValidationTest, AnUnsolvedWordIsAcceptedAndItsCellsLeave) {
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    Check({At(0, 0), At(0, 1), At(0, 2)});
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_TRUE(fake.Has("greet:0:kar"));
    EXPECT_EQ(Picture(), std::vector<std::string>({"Ç1 A1 Y1"}));
    EXPECT_EQ(holder->GetHorizontalFoundWordCount(), 1);
    EXPECT_EQ(holder->GetWrongAttemptCount(), 0);
    // Not the combo variant: no points or combo.
    EXPECT_FALSE(fake.Has("points"));
}

TEST_F(WordValidationTest, AReversedSwipeDoesNotSpellTheWord) {
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    Check({At(0, 2), At(0, 1), At(0, 0)});
    EXPECT_FALSE(board->allWords[0].isSolved);
    EXPECT_EQ(holder->GetWrongAttemptCount(), 1);
    EXPECT_TRUE(fake.Has("sound:WrongAttempt"));
    EXPECT_TRUE(fake.Has("comboReset"));
    EXPECT_EQ(board->letterBoxList.size(), 6u);
}

TEST_F(WordValidationTest, AReversedSwipeThatIsADictionaryWordBecomesAnExtraWord) {
    fake.dictionary = {"RAK"};
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    Check({At(0, 2), At(0, 1), At(0, 0)});
    EXPECT_TRUE(fake.Has("extra:RAK"));
    EXPECT_TRUE(fake.Has("extraLetters:3"));
    EXPECT_EQ(holder->GetExtraWordCount(), 1);
    // Still a rejected selection for the level's count, but it looks and sounds like a find:
    // its own colour and tick, its own sound, no shake and no wrong sound.
    EXPECT_EQ(holder->GetWrongAttemptCount(), 1);
    EXPECT_FALSE(fake.Has("sound:WrongAttempt"));
    EXPECT_TRUE(fake.Has("sound:ExtraWord"));
    EXPECT_FALSE(fake.Has("comboReset"));
    LetterBoxUi* k = At(0, 0);
    EXPECT_EQ(k->CurrentMark(), "Sprites/LetterBox/MarkExtra");
    EXPECT_FALSE(k->letterBoxAnimator->IsShaking());
    EXPECT_NE(k->CurrentMainSprite(), LetterBoxTheme::Default().wrongBackgroundSprite);
    StepSeconds(LetterBoxUi::ExtraWordLookSeconds + 0.05f);
    EXPECT_EQ(k->CurrentMark(), "");
    // The second time it is a plain wrong attempt, with the shake.
    Check({At(0, 2), At(0, 1), At(0, 0)});
    EXPECT_EQ(holder->GetExtraWordCount(), 1);
    EXPECT_TRUE(fake.Has("sound:WrongAttempt"));
    EXPECT_TRUE(k->letterBoxAnimator->IsShaking());
    EXPECT_EQ(k->CurrentMark(), "");
}

TEST_F(WordValidationTest, SelectionAndHintShowAShapeBesidesTheirColour) {
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    LetterBoxUi* k = At(0, 0);
    EXPECT_EQ(k->CurrentMark(), "");
    k->PopForSelection();
    EXPECT_EQ(k->CurrentMark(), "Sprites/LetterBox/MarkSelected");
    k->Deselect();
    EXPECT_EQ(k->CurrentMark(), "");
    k->FlashForHint();
    EXPECT_EQ(k->CurrentMark(), "Sprites/LetterBox/MarkHint");
    k->PopForSelection();
    k->Deselect();
    EXPECT_EQ(k->CurrentMark(), "Sprites/LetterBox/MarkHint");
    k->ResetHint();
    EXPECT_EQ(k->CurrentMark(), "");
}

TEST_F(WordValidationTest, ExtraWordsNeedThreeLettersAndALevelAfterTheFirstTwo) {
    fake.dictionary = {"RA", "RAK"};
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    Check({At(0, 2), At(0, 1)});
    EXPECT_FALSE(fake.Has("extra:RA"));
    fake.currentLevelId = 1;
    Check({At(0, 2), At(0, 1), At(0, 0)});
    EXPECT_FALSE(fake.Has("extra:RAK"));
    EXPECT_EQ(holder->GetWrongAttemptCount(), 2);
}

TEST_F(WordValidationTest, SwipedCellsTakeTheSolvedWordsIdentities) {
    // TA spelled right to left on the cells laid for AT; TA's own cells stand above them.
    Place({"AT", "TA"}, {"T1.0 A1.1", "A0.0 T0.1"});
    Check({At(0, 1), At(0, 0)});
    ASSERT_TRUE(board->allWords[1].isSolved);
    EXPECT_TRUE(fake.Has("greet:1:ta"));
    // The cells left on the board carry AT whole, letter by letter.
    const auto at = CellsOfWord(0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(LettersOf(at), "AT");
    EXPECT_TRUE(CellsOfWord(1).empty());
    EXPECT_EQ(board->availableWords.size(), 1u);
    EXPECT_EQ(board->availableWords[0].wordId, 0);
}

TEST_F(WordValidationTest, ALongerWordSwipedOverAnotherWordsCellsTradesIdentitiesByPosition) {
    // KAR read right to left on RAK's cells; KAR's own cells lie below. Two-letter words cannot
    // tell a trade by position from one by letter id: three letters can.
    Place({"KAR", "RAK"}, {"R1.0 A1.1 K1.2", "K0.0 A0.1 R0.2"});
    Check({At(1, 2), At(1, 1), At(1, 0)});
    ASSERT_TRUE(board->allWords[0].isSolved);
    // Every cell left keeps the letter it showed, and together they still spell RAK.
    EXPECT_EQ(Picture(), std::vector<std::string>({"K1 A1 R1"}));
    EXPECT_EQ(LettersOf(CellsOfWord(1)), "RAK");
    EXPECT_TRUE(CellsOfWord(0).empty());
    ASSERT_EQ(board->availableWords.size(), 1u);
    EXPECT_EQ(board->availableWords[0].wordId, 1);
}

TEST_F(WordValidationTest, ASolvedWordSwipedAgainIsAWrongAttempt) {
    Place({"AT", "TA"}, {"T1.0 A1.1", "A0.0 T0.1"});
    Check({At(0, 0), At(0, 1)});
    ASSERT_TRUE(board->allWords[0].isSolved);
    gm->gameState = Core::Enums::GameState::Playing;
    // The TA cells, now on the bottom row, read AT from right to left.
    Check({At(0, 1), At(0, 0)});
    EXPECT_EQ(holder->GetWrongAttemptCount(), 1);
    EXPECT_FALSE(board->allWords[1].isSolved);
}

TEST_F(WordValidationTest, TwoWordsWithOneTextSolveTheLastOneInLevelOrder) {
    Place({"AT", "AT"}, {"A1 T1", "A0 T0"});
    Check({At(1, 0), At(1, 1)});
    EXPECT_FALSE(board->allWords[0].isSolved);
    EXPECT_TRUE(board->allWords[1].isSolved);
}

TEST_F(WordValidationTest, OneLetterIsAlwaysWrongButQuiet) {
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    At(0, 0)->PopForSelection();
    Check({At(0, 0)});
    EXPECT_EQ(holder->GetWrongAttemptCount(), 1);
    EXPECT_FALSE(fake.Has("sound:WrongAttempt"));
    EXPECT_FALSE(fake.Has("comboReset"));
    EXPECT_EQ(At(0, 0)->CurrentMainSprite(), LetterBoxTheme::Default().mainBackgroundSprite);
}

TEST_F(WordValidationTest, AWrongAttemptShakesTheCellsAndKeepsAHintLook) {
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    LetterBoxUi* a = At(0, 1);
    LetterBoxUi* r = At(0, 2);
    r->FlashForHint();
    const float startX = a->GetNode()->anchoredPosition.x;
    Check({a, r});
    EXPECT_EQ(a->CurrentMainSprite(), LetterBoxTheme::Default().wrongBackgroundSprite);
    EXPECT_TRUE(a->letterBoxAnimator->IsShaking());
    Step();
    EXPECT_NE(a->GetNode()->anchoredPosition.x, startX);
    // The wrong look lasts long enough to be seen, then the cells are as they were.
    StepSeconds(GameSystem::UI::LetterBox::LetterBoxAnimator::ShakeSeconds * 0.6f);
    EXPECT_EQ(a->CurrentMainSprite(), LetterBoxTheme::Default().wrongBackgroundSprite);
    StepSeconds(GameSystem::UI::LetterBox::LetterBoxAnimator::ShakeSeconds * 0.5f);
    EXPECT_FLOAT_EQ(a->GetNode()->anchoredPosition.x, startX);
    EXPECT_EQ(a->CurrentMainSprite(), LetterBoxTheme::Default().mainBackgroundSprite);
    EXPECT_EQ(r->CurrentMainSprite(), LetterBoxTheme::Default().hintBackgroundSprite);
}

class ComboValidationTest : public WordValidationTest {
protected:
    void SetUp() override {
        WordValidationTest::SetUp();
        fake.pointSystem = Core::Enums::PointSystemType::Combo;
        fake.comboCount = 2;
    }
};

TEST_F(ComboValidationTest, ANewWordScoresAndRaisesTheCombo) {
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    Check({At(0, 0), At(0, 1), At(0, 2)});
    EXPECT_TRUE(fake.Has("saveWord:KAR"));
    EXPECT_TRUE(fake.Has("comboSound:2"));
    EXPECT_LT(fake.IndexOf("comboSound:2"), fake.IndexOf("combo++"));
    EXPECT_TRUE(fake.Has("points"));
    EXPECT_TRUE(fake.Has("comboBadge"));
    EXPECT_EQ(fake.comboCount, 3);
}

TEST_F(ComboValidationTest, AWordFoundBeforeARestartScoresNothing) {
    fake.foundWords = "ÇAY,KAR";
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    Check({At(0, 0), At(0, 1), At(0, 2)});
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_FALSE(fake.Has("points"));
    EXPECT_FALSE(fake.Has("combo++"));
    EXPECT_FALSE(fake.Has("comboBadge"));
}

TEST_F(ComboValidationTest, AWordInsideAStoredWordIsNotAlreadyFound) {
    fake.foundWords = "KARA";
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    Check({At(0, 0), At(0, 1), At(0, 2)});
    EXPECT_TRUE(fake.Has("points"));
}

TEST_F(ComboValidationTest, AWrongAttemptBreaksTheCombo) {
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    Check({At(0, 1), At(0, 2)});
    EXPECT_EQ(fake.comboCount, 0);
}

}  // namespace

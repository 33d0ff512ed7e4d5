// The swipe through the real pointer path: press, drag and release on the headless engine's input,
// cells found by their touch areas in world units.
#include <gtest/gtest.h>

#include "game/board/PuzzleGenerationLoading.h"
#include "tests/game/board/BoardFixture.h"

namespace {

using BoardTesting::BoardFixture;
using Core::Enums::SwipeDirection;
using Engine::Vec2;
using GameSystem::UI::Board::GameBoardLetterBoxDetector;
using GameSystem::UI::LetterBox::LetterBoxTheme;

// Twelve different letters, so every selection reads back unambiguously; no level word among them.
const std::vector<std::string> kGrid = {"I0 J0 K0 L0", "E0 F0 G0 H0", "A0 B0 C0 D0"};

class SwipeSelectionTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Place({"ZZZZ"}, kGrid);
    }
    float HalfCell() const { return board->letterBoxWorldWidth; }
};

TEST_F(SwipeSelectionTest, StraightRunGrowsUnderTheFingerAndIsPublished) {
    Press(CenterOf(0, 0));
    EXPECT_EQ(Selected(), "A");
    DragSmoothly(CenterOf(0, 3));
    EXPECT_EQ(Selected(), "ABCD");
    EXPECT_EQ(board->Detector()->swipeDirection, SwipeDirection::Right);
    EXPECT_EQ(selectedWords, std::vector<std::string>({"A", "AB", "ABC", "ABCD"}));
    EXPECT_EQ(touches, std::vector<bool>({true}));
    for (const char* blob : {"blob:1", "blob:2", "blob:3", "blob:4"}) EXPECT_TRUE(fake.Has(blob)) << blob;
    EXPECT_EQ(At(0, 2)->CurrentMainSprite(), LetterBoxTheme::Default().selectedBackgroundSprite);

    Release();
    // Not a word: a wrong attempt, and the detector is idle again.
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(selectedWords.back(), "");
    EXPECT_EQ(touches, std::vector<bool>({true, false}));
    EXPECT_EQ(holder->GetWrongAttemptCount(), 1);
    EXPECT_TRUE(fake.Has("sound:WrongAttempt"));
    EXPECT_EQ(board->Detector()->FirstSelection(), nullptr);
}

TEST_F(SwipeSelectionTest, EveryDirectionRunsFromTheFirstCell) {
    struct Case {
        int fromRow, fromColumn, toRow, toColumn;
        const char* expected;
    };
    for (const Case& c :
         {Case{0, 0, 2, 0, "AEI"}, Case{2, 3, 0, 3, "LHD"}, Case{1, 3, 1, 0, "HGFE"}, Case{1, 1, 1, 3, "FGH"}}) {
        Swipe(CenterOf(c.fromRow, c.fromColumn), CenterOf(c.toRow, c.toColumn));
        EXPECT_EQ(selectedWords[selectedWords.size() - 2], c.expected);
    }
}

TEST_F(SwipeSelectionTest, TurningRestartsTheRunFromTheFirstCell) {
    Press(CenterOf(0, 0));
    DragSmoothly(CenterOf(0, 2));
    ASSERT_EQ(Selected(), "ABC");
    DragSmoothly(CenterOf(2, 0));
    EXPECT_EQ(Selected(), "AEI");
    EXPECT_EQ(board->Detector()->swipeDirection, SwipeDirection::Up);
    // The dropped cells look normal again.
    EXPECT_EQ(At(0, 1)->CurrentMainSprite(), LetterBoxTheme::Default().mainBackgroundSprite);
    EXPECT_EQ(At(0, 2)->CurrentMainSprite(), LetterBoxTheme::Default().mainBackgroundSprite);
}

TEST_F(SwipeSelectionTest, PullingBackDropsTheLastCellOnlyMoreThanHalfACellBehindIt) {
    Press(CenterOf(0, 0));
    DragSmoothly(CenterOf(0, 3));
    ASSERT_EQ(Selected(), "ABCD");
    const Vec2 d = CenterOf(0, 3);
    Drag({d.x - HalfCell() + 0.02f, d.y});
    EXPECT_EQ(Selected(), "ABCD");
    Drag({d.x - HalfCell() - 0.02f, d.y});
    EXPECT_EQ(Selected(), "ABC");

    // Back over the first cell in one frame: the sweep ends before the second-to-last cell.
    const Vec2 a = CenterOf(0, 0);
    Drag({a.x + 0.03f, a.y});
    EXPECT_EQ(Selected(), "ABC");
    // Over the second-to-last cell and far enough behind the last: it goes.
    Drag(CenterOf(0, 1));
    EXPECT_EQ(Selected(), "AB");
}

TEST_F(SwipeSelectionTest, DirectionFollowsTheDominantAxisAndTiesAreVertical) {
    struct Case {
        Vec2 offset;
        SwipeDirection expected;
    };
    for (const Case& c :
         {Case{{1, 1}, SwipeDirection::Up}, Case{{-1, 1}, SwipeDirection::Up}, Case{{1, -1}, SwipeDirection::Down},
          Case{{0, 0}, SwipeDirection::Down}, Case{{2, 1}, SwipeDirection::Right}, Case{{-2, -1}, SwipeDirection::Left},
          Case{{0.5f, -2}, SwipeDirection::Down}}) {
        EXPECT_EQ(GameBoardLetterBoxDetector::DirectionFor(c.offset.x, c.offset.y), c.expected)
            << c.offset.x << "," << c.offset.y;
    }
    // A diagonal drag selects along the stronger axis only.
    const Vec2 a = CenterOf(0, 0);
    const Vec2 c = CenterOf(0, 2);
    Press(a);
    DragSmoothly({c.x, a.y + (c.x - a.x) * 0.4f});
    EXPECT_EQ(Selected(), "ABC");
}

TEST_F(SwipeSelectionTest, RunStopsAtAGapAndAtAnUntouchableCell) {
    Place({"ZZZZ"}, {"A0 B0 . C0 D0", "E0 F0 G0 H0 I0"});
    Swipe(CenterOf(1, 0), CenterOf(1, 4));
    EXPECT_EQ(selectedWords[selectedWords.size() - 2], "AB");

    At(0, 2)->SetAsUntouchable();
    Swipe(CenterOf(0, 0), CenterOf(0, 4));
    EXPECT_EQ(selectedWords[selectedWords.size() - 2], "EF");
    // Starting on it starts nothing: the run begins at the first touchable cell the finger reaches.
    Press(CenterOf(0, 2));
    EXPECT_EQ(Selected(), "");
    DragSmoothly(CenterOf(0, 4));
    EXPECT_EQ(Selected(), "HI");
}

TEST_F(SwipeSelectionTest, NothingIsSelectedOutOfPlay) {
    auto expectIgnored = [&](const char* why) {
        const size_t published = selectedWords.size();
        Press(CenterOf(0, 0));
        DragSmoothly(CenterOf(0, 3));
        EXPECT_EQ(Selected(), "") << why;
        EXPECT_EQ(selectedWords.size(), published) << why;
        Release();
    };
    gm->gameState = Core::Enums::GameState::Animating;
    expectIgnored("animating");
    gm->gameState = Core::Enums::GameState::End;
    expectIgnored("level over");
    gm->gameState = Core::Enums::GameState::Playing;
    fake.dialogOpen = true;
    expectIgnored("dialog open");
    fake.dialogOpen = false;
    GameSystem::UI::Board::PuzzleGenerationLoading::Instance()->Show();
    expectIgnored("shuffle overlay");
    EXPECT_TRUE(touches.empty());
    EXPECT_EQ(holder->GetWrongAttemptCount(), 0);
}

TEST_F(SwipeSelectionTest, ASingleTapIsAQuietWrongAttempt) {
    Press(CenterOf(1, 1), /*touch=*/true);
    Release();
    EXPECT_EQ(holder->GetWrongAttemptCount(), 1);
    EXPECT_FALSE(fake.Has("sound:WrongAttempt"));
    EXPECT_FALSE(fake.Has("comboReset"));
    EXPECT_EQ(At(1, 1)->CurrentMainSprite(), LetterBoxTheme::Default().mainBackgroundSprite);
}

TEST_F(SwipeSelectionTest, ADialogOpeningDropsTheSelection) {
    Press(CenterOf(0, 0));
    DragSmoothly(CenterOf(0, 2));
    hub->DialogStarted();
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(selectedWords.back(), "");
    EXPECT_EQ(touches.back(), false);
    EXPECT_EQ(At(0, 1)->CurrentMainSprite(), LetterBoxTheme::Default().mainBackgroundSprite);
}

class FallingWordsSwipeTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        fake.fallingWords = true;
    }
};

TEST_F(FallingWordsSwipeTest, PathMayTurnAndShrinksOnlyFromItsEnd) {
    Place({"ABCD", "XY"}, {"B0.1 C0.2 X1.0", "A0.0 D0.3 Y1.1"});
    Press(CenterOf(0, 0));
    Drag(CenterOf(1, 0));
    Drag(CenterOf(1, 1));
    Drag(CenterOf(0, 1));
    EXPECT_EQ(Selected(), "ABCD");
    // Path marks: B joins A below and C to the right; the selected look stays the normal one.
    EXPECT_TRUE(At(1, 0)->touchImage->GetNode()->ActiveSelf());
    EXPECT_EQ(At(1, 0)->touchImage->GetSprite(), "Sprites/LetterBox/Touch/Touch_0110");
    EXPECT_EQ(At(1, 0)->CurrentMainSprite(), LetterBoxTheme::Default().mainBackgroundSprite);
    // Two steps back changes nothing; the second-to-last cell drops the last.
    Drag(CenterOf(1, 0));
    EXPECT_EQ(Selected(), "ABCD");
    Drag(CenterOf(1, 1));
    EXPECT_EQ(Selected(), "ABC");
    Drag(CenterOf(0, 1));
    Release();
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_EQ(holder->GetFwFoundWordCount(), 1);
}

TEST_F(FallingWordsSwipeTest, AWordSpelledAcrossTwoWordsCellsIsWrong) {
    // "AB" can be read along the bottom row, but the B there belongs to the other word.
    Place({"AB", "BC"}, {"B0.1 C1.1", "A0.0 B1.0"});
    Swipe(CenterOf(0, 0), CenterOf(0, 1));
    EXPECT_FALSE(board->allWords[0].isSolved);
    EXPECT_FALSE(board->allWords[1].isSolved);
    EXPECT_EQ(holder->GetWrongAttemptCount(), 1);
}

}  // namespace

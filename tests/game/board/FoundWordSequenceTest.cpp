// A level on the board from start to finish: the generator's hand-over, the opening animation,
// each found word's sequence, automatic shuffles and the level end.
#include <gtest/gtest.h>

#include "game/board/PuzzleGenerationLoading.h"
#include "tests/game/board/BoardFixture.h"

namespace {

using BoardTesting::BoardFixture;
using Core::Enums::GameState;
using GameSystem::UI::Board::GameBoardGenerator;
using GameSystem::UI::Board::GameBoardUI;
using GameSystem::UI::Board::PuzzleGenerationLoading;
using GameSystem::UI::LetterBox::LetterBoxUi;

// Turkish level 0 has a fixed board: KOLTUK stands upright in column 2 with the H of SEHPA on
// top; the words are meant to be found as KOLTUK, SEHPA, YATAK.
Core::Models::Level LevelZero() {
    return {0, "Ev", {"KOLTUK", "YATAK", "SEHPA"}, std::nullopt};
}

class FoundWordSequenceTest : public BoardFixture {
protected:
    void PlayLevelZero() {
        StartLevel(LevelZero());
        EnterPlay();
        StepSeconds(1.6f);
    }
    void LandLetters() {
        ASSERT_FALSE(fake.finishActions.empty());
        auto finish = fake.finishActions.back();
        finish();
        Step();
    }
};

TEST_F(FoundWordSequenceTest, OpeningBuildsTheBoardRowByRowFromTheBottom) {
    StartLevel(LevelZero());
    // Variant A: the board is there as soon as the level is set up, every cell at 1 % scale.
    ASSERT_EQ(board->letterBoxList.size(), 16u);
    for (auto* box : board->letterBoxList) EXPECT_FLOAT_EQ(box->GetNode()->localScale.x, LetterBoxUi::CreationScale);
    EnterPlay();
    StepSeconds(GameBoardUI::OpeningDelay - 0.04f);
    EXPECT_FALSE(fake.Has("sound:BoardOpening"));
    StepSeconds(0.06f);
    EXPECT_TRUE(fake.Has("sound:BoardOpening"));

    // Row r starts 0.1 s after row r - 1 and takes 0.25 s; rows overlap.
    const double opened = runtime->GetTime().RunningTime() - 0.02;
    std::vector<LetterBoxUi*> column;
    for (int row = 0; row <= 6; ++row) column.push_back(At(row, 2));
    while (runtime->GetTime().RunningTime() < opened + 1.2) {
        const double t = runtime->GetTime().RunningTime() - opened;
        for (int row = 0; row <= 6; ++row) {
            const double starts = row * GameBoardUI::RowShowUpDelay;
            const float scale = column[static_cast<size_t>(row)]->GetNode()->localScale.x;
            if (t < starts - 0.03) {
                EXPECT_FLOAT_EQ(scale, LetterBoxUi::CreationScale) << "row " << row << " at " << t;
            }
            if (t > starts + 0.25 + 0.03) {
                EXPECT_FLOAT_EQ(scale, 1.0f) << "row " << row << " at " << t;
            }
        }
        Step();
    }
}

TEST_F(FoundWordSequenceTest, FoundWordRunsItsStepsInOrderAndHandsPlayBack) {
    PlayLevelZero();
    ASSERT_EQ(board->availableWords.size(), 1u);
    auto* h = At(6, 2);
    fake.log.clear();

    // KOLTUK reads from the top of column 2 down.
    Swipe(CenterOf(5, 2), CenterOf(0, 2));
    EXPECT_EQ(gm->gameState, GameState::Animating);
    EXPECT_EQ(holder->GetVerticalFoundWordCount(), 1);
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_EQ(board->letterBoxList.size(), 10u);
    const int whoop = fake.IndexOf("sound:CorrectWhoop");
    const int greet = fake.IndexOf("greet:0:koltuk");
    const int solved = fake.IndexOf("WordSolved");
    ASSERT_GE(whoop, 0);
    EXPECT_LT(whoop, greet);
    EXPECT_LT(greet, solved);
    EXPECT_FALSE(fake.Has("resetWrittenWords"));
    // The letter pictures outlive their cells, on the board, for the slot to fly them in.
    for (auto* image : fake.greetedImages.back()) EXPECT_EQ(image->Parent(), board->GetNode());
    // H falls from the top to the bottom row; the board is now two rows high.
    EXPECT_EQ(h->GetBoardIndex(), Core::Models::BoardIndex(0, 2));
    EXPECT_EQ(board->GetNode()->Size(), Engine::Vec2(6 * h->GetBoxSize(), 2 * h->GetBoxSize()));

    // While the letters fly, swipes are ignored.
    Swipe(CenterOf(0, 4), CenterOf(0, 0));
    EXPECT_FALSE(board->allWords[2].isSolved);
    EXPECT_EQ(fake.Count("greet:2:sehpa"), 0);

    LandLetters();
    EXPECT_EQ(gm->gameState, GameState::Playing);
    EXPECT_TRUE(fake.Has("sound:CorrectPop"));
}

TEST_F(FoundWordSequenceTest, TheLastWordFinishesTheLevelAfterTheLettersLand) {
    PlayLevelZero();
    Swipe(CenterOf(5, 2), CenterOf(0, 2));  // KOLTUK, top down
    LandLetters();
    StepSeconds(0.6f);
    Swipe(CenterOf(0, 4), CenterOf(0, 0));  // SEHPA, right to left
    ASSERT_TRUE(board->allWords[2].isSolved);
    EXPECT_EQ(holder->GetHorizontalFoundWordCount(), 1);
    LandLetters();
    StepSeconds(0.6f);
    // The column of the H emptied: YATAK has closed up along the bottom row.
    EXPECT_EQ(Picture(), std::vector<std::string>({"Y1 A1 T1 A1 K1"}));
    Swipe(CenterOf(0, 0), CenterOf(0, 4));
    ASSERT_TRUE(board->IsGameFinished());
    EXPECT_TRUE(fake.Has("resetWrittenWords"));
    EXPECT_TRUE(finishedLevels.empty());

    LandLetters();
    EXPECT_TRUE(fake.Has("wordsFound:3"));
    EXPECT_TRUE(finishedLevels.empty());
    EXPECT_EQ(gm->gameState, GameState::Animating);
    StepSeconds(GameBoardUI::FinishLevelDelay + 0.02f);
    EXPECT_EQ(finishedLevels, std::vector<int>({0}));
    EXPECT_EQ(gm->gameState, GameState::End);
}

TEST_F(FoundWordSequenceTest, LevelStartSearchOfVariantBHandsOverWhenTheLevelStarts) {
    fake.generation = Core::Enums::PuzzleGenerationType::B;
    StartLevel({20, "Hayvanlar", {"KEDİ", "KÖPEK", "KUŞ", "BALIK"}, std::nullopt});
    StepSeconds(0.5f);
    EXPECT_TRUE(board->Generator()->IsSearchingForLevelStart());
    EXPECT_TRUE(board->letterBoxList.empty());
    EnterPlay();
    Step();
    EXPECT_FALSE(board->Generator()->IsSearchingForLevelStart());
    EXPECT_EQ(board->letterBoxList.size(), 17u);
    // One run a frame for the half second before, then the last step hands over.
    EXPECT_GE(board->Generator()->LastLevelStartRunCount(), 20);
    // In time for the opening animation.
    StepSeconds(1.5f);
    for (auto* box : board->letterBoxList) EXPECT_FLOAT_EQ(box->GetNode()->localScale.x, 1.0f);
}

TEST_F(FoundWordSequenceTest, StuckBoardAfterAFoundWordIsShuffledInsteadOfFalling) {
    Place({"AB", "CD", "XY"}, {"C1 . . Y2", "A0 B0 X2 D1"});
    StepSeconds(0.1f);
    // AB leaves; C drops onto the row and the board reads C X D / Y: nothing is swipeable.
    Swipe(CenterOf(0, 0), CenterOf(0, 1));
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_EQ(holder->GetAutoShuffleCount(), 1);
    EXPECT_TRUE(fake.Has("BoardShuffled"));
    EXPECT_TRUE(fake.Has("sound:Shuffle"));
    // The cells slide straight to the new layout.
    StepSeconds(GameBoardGenerator::ShuffleMoveDuration + 0.05f);
    for (auto* box : board->letterBoxList) {
        const Engine::Vec2 expected = box->TargetLocalPosition();
        EXPECT_NEAR(box->GetNode()->anchoredPosition.x, expected.x, 0.01f);
        EXPECT_NEAR(box->GetNode()->anchoredPosition.y, expected.y, 0.01f);
    }
    // The follow-up check finds the words of the new layout.
    StepSeconds(0.15f);
    EXPECT_FALSE(board->availableWords.empty());
}

TEST_F(FoundWordSequenceTest, VariantBShuffleShowsTheOverlayForAboutASecond) {
    fake.generation = Core::Enums::PuzzleGenerationType::B;
    // A stuck board from the start: neither word lies in a straight line.
    Place({"AB", "CD"}, {"C1 . D1", "B0 . A0"});
    ASSERT_TRUE(board->availableWords.empty());
    ASSERT_TRUE(board->ShuffleIfNecessary());
    auto* overlay = PuzzleGenerationLoading::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsShowing());
    for (auto* box : board->letterBoxList) EXPECT_FLOAT_EQ(box->GetGroupAlpha(), GameBoardUI::ShuffleFadeAlpha);
    EXPECT_FALSE(board->Detector()->IsAvailable());
    EXPECT_FALSE(fake.Has("sound:Shuffle"));

    StepSeconds(0.9f);
    EXPECT_TRUE(overlay->IsShowing());
    StepSeconds(0.2f);
    EXPECT_FALSE(overlay->IsShowing());
    EXPECT_EQ(fake.Count("sound:Shuffle"), 1);
    for (auto* box : board->letterBoxList) EXPECT_FLOAT_EQ(box->GetGroupAlpha(), 1.0f);
    EXPECT_GE(board->Generator()->LastShuffleRunCount(), 45);
    EXPECT_TRUE(board->Detector()->IsAvailable());
    // 0.4 s after the shuffle the board is checked again.
    StepSeconds(GameBoardGenerator::FollowUpCheckDelay + 0.05f);
    EXPECT_FALSE(board->availableWords.empty());
}

TEST_F(FoundWordSequenceTest, ComboVariantExplodesTheCellsAndCountsTheWord) {
    fake.pointSystem = Core::Enums::PointSystemType::Combo;
    Place({"KAR", "ÇAY"}, {"Ç1 A1 Y1", "K0 A0 R0"});
    auto cells = CellsOfWord(0);
    Swipe(CenterOf(0, 0), CenterOf(0, 2));
    ASSERT_TRUE(board->allWords[0].isSolved);
    EXPECT_TRUE(fake.Has("saveWord:KAR"));
    EXPECT_TRUE(fake.Has("combo++"));
    EXPECT_TRUE(fake.Has("points"));
    EXPECT_TRUE(fake.Has("comboBadge"));
    EXPECT_TRUE(fake.Has("sound:WordExplosion"));
    EXPECT_FALSE(fake.Has("sound:CorrectWhoop"));
    // The exploding cells leave the board at once but fly above it for a while.
    EXPECT_EQ(board->letterBoxList.size(), 3u);
    Engine::Ref<Engine::Node> flying(cells[1]->GetNode());
    EXPECT_EQ(flying->Parent(), area);
    EXPECT_TRUE(cells[1]->isExploding);
    StepSeconds(0.8f);
    ASSERT_NE(flying.Get(), nullptr);
    StepSeconds(0.6f);
    EXPECT_EQ(flying.Get(), nullptr);
}

TEST_F(FoundWordSequenceTest, ComboVariantRestoresTheWordsFoundBeforeARestartAfterLevelSeven) {
    fake.pointSystem = Core::Enums::PointSystemType::Combo;
    fake.foundWords = "KEDİ";
    fake.currentLevelId = 9;
    StartLevel({9, "Hayvanlar", {"KEDİ", "KÖPEK"}, std::nullopt});
    EXPECT_TRUE(board->allWords[0].isSolved);
    EXPECT_FALSE(board->allWords[1].isSolved);
    EXPECT_EQ(board->letterBoxList.size(), 5u);

    fake.currentLevelId = 5;
    StartLevel({5, "Hayvanlar", {"KEDİ", "KÖPEK"}, std::nullopt});
    EXPECT_FALSE(board->allWords[0].isSolved);
    EXPECT_EQ(board->letterBoxList.size(), 9u);
}

TEST_F(FoundWordSequenceTest, IdleTimersRemindAndOfferTheLightTutorial) {
    StartLevel({1, "Sayılar", {"BİR", "İKİ"}, std::nullopt});
    EnterPlay();
    StepSeconds(14.9f);
    EXPECT_FALSE(fake.Has("remind"));
    StepSeconds(0.2f);
    EXPECT_EQ(fake.Count("remind"), 1);
    StepSeconds(5.0f);
    EXPECT_EQ(fake.Count("lightTutorial"), 1);
    EXPECT_EQ(prefs->GetInt("isLightTutorialSeen"), 1);

    // Seen once, never again.
    StartLevel({1, "Sayılar", {"BİR", "İKİ"}, std::nullopt});
    StepSeconds(21.0f);
    EXPECT_EQ(fake.Count("lightTutorial"), 1);
}

TEST_F(FoundWordSequenceTest, FallingWordsLevelsBringTheirBoardAndAreNeverShuffled) {
    fake.fallingWords = true;
    Core::Models::Level level{3, "Renkler", {"AL", "MOR"}, Core::Models::Board{}};
    auto letter = [](const char* l, int w, int i, int row, int col) {
        Core::Models::Letter cell(l, w, i);
        cell.row = row;
        cell.col = col;
        return cell;
    };
    // Columns 0 and 1 stay empty; MOR bends; AL is broken from the start.
    level.board->letters = {letter("M", 1, 0, 0, 2), letter("O", 1, 1, 1, 2), letter("R", 1, 2, 1, 3),
                            letter("A", 0, 0, 0, 3), letter("L", 0, 1, 0, 6)};
    StartLevel(level);
    ASSERT_EQ(board->letterBoxList.size(), 5u);
    // Seven columns in a 1000-wide area, capped at a sixth of the width.
    const float e = board->letterBoxList.front()->GetBoxSize();
    EXPECT_FLOAT_EQ(e, 1000.0f / 7.0f);
    EXPECT_EQ(board->GetNode()->Size(), Engine::Vec2(7 * e, 2 * e));
    EXPECT_EQ(board->letterBoxList[2]->GetNode()->anchoredPosition, Engine::Vec2(e * 3.5f, e * 1.5f));
    ASSERT_EQ(board->availableWords.size(), 1u);
    EXPECT_EQ(board->availableWords[0].wordId, 1);

    EnterPlay();
    StepSeconds(1.2f);
    Press(CenterOf(0, 2));
    Drag(CenterOf(1, 2));
    Drag(CenterOf(1, 3));
    Release();
    ASSERT_TRUE(board->allWords[1].isSolved);
    EXPECT_EQ(holder->GetFwFoundWordCount(), 1);
    // Nothing can be swiped now, and still no shuffle; the emptied column stays a gap.
    EXPECT_TRUE(board->availableWords.empty());
    EXPECT_FALSE(fake.Has("BoardShuffled"));
    EXPECT_EQ(At(0, 3)->GetLetter(), "A");
}

TEST_F(FoundWordSequenceTest, LevelQuitClearsTheBoard) {
    PlayLevelZero();
    Engine::Ref<Engine::Node> cell(board->letterBoxList.front()->GetNode());
    hub->LevelQuited();
    Step();
    EXPECT_TRUE(board->letterBoxList.empty());
    EXPECT_TRUE(board->availableWords.empty());
    EXPECT_EQ(cell.Get(), nullptr);
    StepSeconds(16.0f);
    EXPECT_FALSE(fake.Has("remind"));
}

}  // namespace

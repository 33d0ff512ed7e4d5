// One cell of the board: its letter pictures, looks, drawing orders and theme.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/models/FileReader.h"
#include "core/models/LevelData.h"
#include "engine/scene/Image.h"
#include "engine/storage/Resources.h"
#include "game/letterbox/LetterBoxAnimator.h"
#include "game/letterbox/LetterSpriteService.h"
#include "tests/game/board/BoardFixture.h"

namespace {

using BoardTesting::BoardFixture;
using Core::Localization::CultureInfo;
using GameSystem::UI::LetterBox::LetterBoxTheme;
using GameSystem::UI::LetterBox::LetterBoxUi;
using GameSystem::UI::LetterBox::LetterSpriteService;

// The casing rule decides the picture for the two i letters. In Turkish "I" and "ı" share the
// dotless picture while "i" and "İ" share the dotted one; in English "i" gets the dotless picture.
// A letter without a picture, such as "é" or "7", gives an empty path and not a substitute.
TEST(LetterSpriteServiceTest, LettersMapToTheirPicturesWithTheLanguagesCasing) {
    struct Case {
        const char* letter;
        bool turkish;
        const char* sprite;  // written out: the shipped file names are what saves and art rely on
    };
    for (const Case& c :
         {Case{"A", true, "Sprites/LetterBox/Letters/a"}, Case{"ç", true, "Sprites/LetterBox/Letters/c-cedilla"},
          Case{"Ğ", true, "Sprites/LetterBox/Letters/g-breve"}, Case{"I", true, "Sprites/LetterBox/Letters/i-dotless"},
          Case{"ı", true, "Sprites/LetterBox/Letters/i-dotless"}, Case{"i", true, "Sprites/LetterBox/Letters/i-dotted"},
          Case{"İ", true, "Sprites/LetterBox/Letters/i-dotted"}, Case{"ş", true, "Sprites/LetterBox/Letters/s-cedilla"},
          Case{"w", true, "Sprites/LetterBox/Letters/w"}, Case{"i", false, "Sprites/LetterBox/Letters/i-dotless"},
          Case{"q", false, "Sprites/LetterBox/Letters/q"}, Case{"é", true, ""}, Case{"7", false, ""}}) {
        const CultureInfo culture = c.turkish ? CultureInfo::Turkish() : CultureInfo::English();
        // The letter is streamed into the failure message because all rows share this one
        // assertion.
        EXPECT_EQ(LetterSpriteService::SpriteForLetter(c.letter, culture), c.sprite) << c.letter;
    }
}

// The fixed count guards the loop below: a shortened or empty name list would otherwise pass with
// fewer files looked at. Adding a picture means changing the number too.
TEST(LetterSpriteServiceTest, EveryPictureIsShippedAsAnSvg) {
    const std::filesystem::path assets = VOKARIN_SOURCE_ASSETS;
    ASSERT_EQ(LetterSpriteService::PictureNames().size(), 32u);
    for (const std::string& name : LetterSpriteService::PictureNames()) {
        const std::filesystem::path file = assets / (LetterSpriteService::PicturePath(name) + ".svg");
        // Reading a size out of the file asks for more than its existence, so a file whose size
        // can't be read fails here as well.
        EXPECT_TRUE(Engine::Image::ReadPictureSize(file).has_value()) << name << " at " << file;
    }
}

TEST(LetterSpriteServiceTest, EveryLetterOfTheShippedLevelsHasAPicture) {
    Engine::Resources resources(VOKARIN_SOURCE_ASSETS);
    // Each level file is paired with the culture its letters are looked up in, since the same
    // letter can map to another picture under the other language's casing.
    for (const auto& [file, culture] :
         {std::pair{"LevelData", CultureInfo::Turkish()}, std::pair{"LevelDataEnglish", CultureInfo::English()},
          std::pair{"DailyPuzzlesData", CultureInfo::Turkish()}}) {
        auto data = Core::Models::FileReader::GetDataFromFile<Core::Models::LevelData>(
            file, "Data/LevelData/DefaultMechanics", resources);
        // Stops the test before the data is dereferenced when a file can't be loaded.
        ASSERT_TRUE(data.has_value()) << file;
        EXPECT_TRUE(LetterSpriteService::TestAllPuzzleCharacters(data->levels, culture)) << file;
    }
    // The counterexample shows that the check can fail: É has no picture, so one such word is
    // enough to turn the result false.
    EXPECT_FALSE(
        LetterSpriteService::TestAllPuzzleCharacters({{3, "T", {"CAFÉ"}, std::nullopt}}, CultureInfo::English()));
}

class LetterBoxUiTest : public BoardFixture {
protected:
    // The cell gets word id 2, letter id 4 and column 1; only the row varies. Setting the board
    // index doesn't move the node, so the snap is needed for the cell to start at its place.
    LetterBoxUi* MakeCell(int row = 0) {
        LetterBoxUi* box = LetterBoxUi::Create(board->GetNode(), kCell);
        box->Initialize(Core::Models::Letter("Ş", 2, 4));
        box->SetBoardIndex({row, 1});
        box->SnapToBoardIndex();
        return box;
    }
    static int OrderOf(const Engine::Image* image) { return image->GetNode()->SortingOrder(); }
};

// Positions are cell centres: column 1 and row 3 give 1.5 and 3.5 cell sizes. The shadow belongs
// to the bottom row, so it is hidden at row 3 and appears once the index says row 0, without a
// snap. Neighbours share a side; a diagonal cell and the cell itself don't count.
TEST_F(LetterBoxUiTest, ACellShowsItsLetterAndIsNamedForItsIdentityAndPlace) {
    LetterBoxUi* box = MakeCell(3);
    EXPECT_EQ(box->letterImage->GetSprite(), "Sprites/LetterBox/Letters/s-cedilla");
    EXPECT_EQ(box->GetNode()->Name(), "W2,  L4 | Ş | row:3, col:1");
    EXPECT_EQ(box->GetNode()->anchoredPosition, Engine::Vec2(kCell * 1.5f, kCell * 3.5f));
    EXPECT_FALSE(box->IsShadowVisible());
    box->SetBoardIndex({0, 1});
    EXPECT_TRUE(box->IsShadowVisible());
    EXPECT_TRUE(box->IsNeighbor({1, 1}));
    EXPECT_TRUE(box->IsNeighbor({0, 0}));
    EXPECT_FALSE(box->IsNeighbor({1, 2}));
    EXPECT_FALSE(box->IsNeighbor({0, 1}));
}

// The parts keep their distances while the base changes. The letter sits 7 above the top
// background in each state checked: 1 and 8 at rest, 2 and 9 when selected, 12 and 19 under the
// tutorial highlight.
TEST_F(LetterBoxUiTest, DrawingOrdersFollowTheState) {
    LetterBoxUi* box = MakeCell();
    EXPECT_EQ(OrderOf(box->topBackgroundImage), 1);
    EXPECT_EQ(OrderOf(box->backgroundImage), 3);
    EXPECT_EQ(OrderOf(box->touchImage), 4);
    EXPECT_EQ(OrderOf(box->letterImage), 8);
    box->PopForSelection();
    EXPECT_EQ(OrderOf(box->topBackgroundImage), 2);
    EXPECT_EQ(OrderOf(box->letterImage), 9);
    box->Deselect();
    EXPECT_EQ(OrderOf(box->letterImage), 8);
    box->SetCanvasSortingOrdersForTutorialHighlight();
    EXPECT_EQ(OrderOf(box->topBackgroundImage), 12);
    EXPECT_EQ(OrderOf(box->letterImage), 19);
}

TEST_F(LetterBoxUiTest, ARevealedCellDrawsAboveTheBoardWithItsFrameFadingIn) {
    LetterBoxUi* box = MakeCell();
    box->EnableRevealPowerUp();
    EXPECT_TRUE(box->IsRevealed());
    // The frame is drawn one order below the raised base, 11 against 12, so it shows behind the
    // cell's own pictures.
    EXPECT_EQ(box->baseSortOrder, 12);
    EXPECT_EQ(OrderOf(box->revealImage), 11);
    EXPECT_LT(OrderOf(box->revealImage), OrderOf(box->topBackgroundImage));
    // The frame is still inactive after 0.45 s, active by 0.55 s and fully opaque by 0.8 s.
    StepSeconds(0.45f);
    EXPECT_FALSE(box->revealImage->GetNode()->ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(box->revealImage->GetNode()->ActiveSelf());
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(box->revealImage->GetAlpha(), 1.0f);
    // Selecting and releasing it keeps it above its neighbours.
    box->PopForSelection();
    // Releasing an ordinary cell returns it to order 1; a revealed one must return to its raised
    // base of 12.
    box->Deselect();
    EXPECT_EQ(OrderOf(box->topBackgroundImage), 12);
}

// Unlike the tutorial highlight, which spreads the parts from 12 to 19, an exploding cell puts
// these parts on the same order. Its shadow goes too, although the cell is still on row 0, where a
// shadow normally shows.
TEST_F(LetterBoxUiTest, ExplodingCellsDrawTheirPartsTogetherAboveTheBoard) {
    fake.pointSystem = Core::Enums::PointSystemType::Combo;
    LetterBoxUi* box = MakeCell();
    box->SetLetterBoxCanvasOrders(3);
    EXPECT_TRUE(box->isExploding);
    EXPECT_FALSE(box->IsShadowVisible());
    EXPECT_EQ(OrderOf(box->topBackgroundImage), 12);
    EXPECT_EQ(OrderOf(box->backgroundImage), 12);
    EXPECT_EQ(OrderOf(box->letterImage), 12);
    // Nothing puts a flying cell back in line.
    box->SetDefaultSprites();
    box->SetTheme(LetterBoxTheme::Default());
    EXPECT_EQ(OrderOf(box->letterImage), 12);
}

// The hint is a lasting state under the temporary looks. Selection and the wrong look cover it in
// turn, and when the shake ends the cell falls back to the hint sprites, not the plain ones. Only
// ResetHint brings the main background back here.
TEST_F(LetterBoxUiTest, AHintedCellKeepsItsHintLookThroughASelectionAndAWrongWord) {
    LetterBoxUi* box = MakeCell();
    box->FlashForHint();
    EXPECT_TRUE(box->hintApplied);
    EXPECT_EQ(box->CurrentMainSprite(), LetterBoxTheme::Default().hintBackgroundSprite);
    box->PopForSelection();
    EXPECT_EQ(box->CurrentMainSprite(), LetterBoxTheme::Default().selectedBackgroundSprite);
    box->StartIncorrectAnimation();
    EXPECT_EQ(box->CurrentMainSprite(), LetterBoxTheme::Default().wrongBackgroundSprite);
    // The extra 0.05 s carries the clock past the end of the shake, when the look is restored.
    StepSeconds(GameSystem::UI::LetterBox::LetterBoxAnimator::ShakeSeconds + 0.05f);
    EXPECT_EQ(box->CurrentMainSprite(), LetterBoxTheme::Default().hintBackgroundSprite);
    EXPECT_EQ(box->CurrentTopSprite(), LetterBoxTheme::Default().hintTopSprite);
    box->ResetHint();
    EXPECT_EQ(box->CurrentMainSprite(), LetterBoxTheme::Default().mainBackgroundSprite);
}

TEST_F(LetterBoxUiTest, AThemeChangeReskinsEveryCell) {
    LetterBoxUi* plain = MakeCell();
    LetterBoxUi* hinted = MakeCell(1);
    hinted->FlashForHint();
    Step();  // cells listen from their first frame
    LetterBoxTheme night = LetterBoxTheme::Default();
    night.themeId = 7;
    night.mainBackgroundSprite = "Sprites/Night/Face";
    night.textColor = Engine::Color::White();
    // Starting from a copy of the current services leaves the other entries as the fixture set
    // them. The changed copy must be installed before the event is raised, because the cells take
    // their new theme from it.
    GameSystem::UI::Board::BoardServices services = GameSystem::UI::Board::BoardServices::Current();
    services.currentLetterBoxTheme = [night] { return night; };
    GameSystem::UI::Board::BoardServices::Install(services);
    hub->LetterBoxThemeChanged();
    EXPECT_EQ(plain->CurrentMainSprite(), "Sprites/Night/Face");
    EXPECT_EQ(plain->letterImage->GetColor(), Engine::Color::White());
    // A hinted cell takes the new normal look until its look is refreshed.
    EXPECT_EQ(hinted->CurrentMainSprite(), "Sprites/Night/Face");
    // The hint itself survived the theme change; refreshing the look picks the hint sprite of the
    // new theme.
    hinted->SetDefaultSprites();
    EXPECT_EQ(hinted->CurrentMainSprite(), night.hintBackgroundSprite);
}

// The scale is applied to the child holding the pictures, while the cell's own node stays at 1. It
// is caught enlarged after 0.06 s and is back to normal by 0.26 s.
TEST_F(LetterBoxUiTest, PopScalesThePicturesButNotTheTouchArea) {
    LetterBoxUi* box = MakeCell();
    box->PopForSelection();
    StepSeconds(0.06f);
    EXPECT_GT(box->visual->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(box->GetNode()->localScale.x, 1.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(box->visual->localScale.x, 1.0f);
}

// Setting the index only records the target; Move travels there. At 0.06 s the bottom cell is
// under way, while the one bound for row 2 waits until 0.08 s. That one arrives at about 0.08 +
// 0.35 = 0.43 s, well before the final look at 0.56 s.
TEST_F(LetterBoxUiTest, FallingWordsCellsMoveOneRowAfterAnother) {
    fake.fallingWords = true;
    LetterBoxUi* low = MakeCell(0);
    LetterBoxUi* high = MakeCell(3);
    low->SetBoardIndex({0, 0});
    high->SetBoardIndex({2, 0});
    low->Move(0.35f);
    high->Move(0.35f);
    StepSeconds(0.06f);
    EXPECT_NE(low->GetNode()->anchoredPosition.x, kCell * 1.5f);
    // 2 rows x 0.04 s before it sets off.
    EXPECT_FLOAT_EQ(high->GetNode()->anchoredPosition.x, kCell * 1.5f);
    StepSeconds(0.5f);
    EXPECT_EQ(high->GetNode()->anchoredPosition, Engine::Vec2(kCell * 0.5f, kCell * 2.5f));
}

}  // namespace

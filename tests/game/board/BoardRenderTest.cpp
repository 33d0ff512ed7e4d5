// The board through the real SDL renderer, headless: the first Turkish level's fixed board on the
// game's background, looked at pixel by pixel. VK_SCREENSHOT_DIR=folder keeps the frame.
#include <gtest/gtest.h>

#include "engine/scene/Image.h"
#include "engine/storage/Resources.h"
#include "tests/game/board/BoardFixture.h"
#include "tests/support/HeadlessScreen.h"

namespace {

using BoardTesting::BoardFixture;
using Engine::Color;
using Engine::PixelBuffer;
using Engine::Vec2;

float Luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class BoardRenderTest : public BoardFixture {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        BoardFixture::SetUp();
        resources = std::make_unique<Engine::Resources>(VOKARIN_SOURCE_ASSETS);
        runtime->SetResources(resources.get());
        Engine::Node* background = Scene()->CreateChild("Background");
        background->Stretch();
        background->SetAsFirstSibling();
        background->AddComponent<Engine::Image>("Sprites/Backgrounds/Splash");
    }
    void TearDown() override {
        screen.Close();
        BoardFixture::TearDown();
    }
    bool Open(std::string* error) { return screen.Open(*runtime, error); }
    static Color At(const PixelBuffer& pixels, Vec2 canvas) { return TestSupport::HeadlessScreen::At(pixels, canvas); }
    Vec2 CanvasOf(int row, int column) const { return BoardFixture::At(row, column)->GetNode()->CanvasPosition(); }

    std::unique_ptr<Engine::Resources> resources;
    TestSupport::HeadlessScreen screen;
};

TEST_F(BoardRenderTest, LevelZeroShowsBrightRoundedCellsWithClearLetters) {
    std::string error;
    if (!Open(&error)) GTEST_SKIP() << "no headless SDL: " << error;
    StartLevel({0, "Ev", {"KOLTUK", "YATAK", "SEHPA"}, std::nullopt});
    EnterPlay();
    StepSeconds(1.6f);
    // One word in the middle of being swiped, so the selected look is in the picture too.
    BoardFixture::At(1, 0)->PopForSelection();
    BoardFixture::At(1, 1)->PopForSelection();
    StepSeconds(0.3f);

    PixelBuffer pixels;
    ASSERT_TRUE(screen.ReadPixels(pixels));
    const float e = BoardFixture::At(0, 0)->GetBoxSize();

    for (int row = 0; row <= 6; ++row) {
        const Vec2 centre = CanvasOf(row, 2);
        // The face is bright cream off the letter (its upper corner area)...
        const Color face = At(pixels, centre + Vec2{-0.32f * e, 0.28f * e});
        EXPECT_GT(face.r, 0.9f) << "row " << row;
        EXPECT_GT(face.g, 0.85f) << "row " << row;
        EXPECT_GT(face.b, 0.7f) << "row " << row;
        // ...the lip under it darker and warmer...
        const Color lip = At(pixels, centre + Vec2{0.0f, -0.44f * e});
        EXPECT_LT(Luminance(lip), Luminance(face) - 0.15f) << "row " << row;
        EXPECT_GT(lip.r, lip.b) << "row " << row;
        // ...and the letter is dark ink in the middle of the face.
        int ink = 0;
        for (float dx = -0.3f; dx <= 0.3f; dx += 0.02f)
            for (float dy = -0.25f; dy <= 0.35f; dy += 0.02f)
                if (Luminance(At(pixels, centre + Vec2{dx * e, dy * e})) < 0.35f) ++ink;
        EXPECT_GT(ink, 40) << "row " << row;
    }
    // Cells stand apart: the thin gap between two neighbours shows the background through.
    const Vec2 between = (CanvasOf(0, 3) + CanvasOf(0, 4)) * 0.5f;
    EXPECT_LT(Luminance(At(pixels, between)), 0.75f);
    // The bottom row stands on a soft shadow; nothing of the kind beside the board.
    const Vec2 underBottom = CanvasOf(0, 3) + Vec2{0.0f, -0.62f * e};
    const Vec2 besideBoard{-520.0f, underBottom.y};
    EXPECT_LT(Luminance(At(pixels, underBottom)), Luminance(At(pixels, besideBoard)) - 0.03f);
    // The selected cells are orange.
    const Color selected = At(pixels, CanvasOf(1, 0) + Vec2{-0.32f * e, 0.28f * e});
    EXPECT_GT(selected.r, 0.9f);
    EXPECT_LT(selected.b, 0.45f);

    ASSERT_TRUE(screen.Keep("board-level0.png"));
}

}  // namespace

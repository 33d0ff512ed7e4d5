// Large text draws the cells' letters larger, and every letter picture's ink still stays inside
// its cell.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Text.h"
#include "game/letterbox/LetterGlyphScale.h"
#include "tests/game/board/BoardFixture.h"
#include "tests/support/LetterInk.h"

namespace {

using Engine::Rect;
using TestSupport::CanvasBounds;

class LargeLettersTest : public BoardTesting::BoardFixture {
protected:
    void TearDown() override {
        Engine::Text::SetSizeScale(1.0f);
        BoardFixture::TearDown();
    }
    // The letter pictures' canvas boxes on level 0's board at a text size, with each cell's box.
    std::vector<std::pair<Rect, Rect>> LettersAt(float textScale) {
        Engine::Text::SetSizeScale(textScale);
        StartLevel({0, "Ev", {"KOLTUK", "YATAK", "SEHPA"}, std::nullopt});
        EnterPlay();
        StepSeconds(1.6f);
        std::vector<std::pair<Rect, Rect>> boxes;
        for (auto* box : board->letterBoxList) {
            const Engine::Vec2 c = box->GetNode()->CanvasPosition();
            const float e = box->GetBoxSize();
            boxes.push_back({CanvasBounds(box->GetLetterImage()), Rect{c.x - e * 0.5f, c.y - e * 0.5f, e, e}});
        }
        return boxes;
    }
};

TEST_F(LargeLettersTest, LargeTextDrawsLargerLettersThatStayInTheirCells) {
    const auto normal = LettersAt(1.0f);
    ASSERT_FALSE(normal.empty());
    const auto large = LettersAt(1.25f);
    ASSERT_EQ(large.size(), normal.size());
    const float scale = GameSystem::UI::LetterBox::LetterGlyphScale();
    EXPECT_GT(scale, 1.1f);
    const Rect ink = TestSupport::LetterInkBox();
    for (size_t i = 0; i < large.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(large[i].first.w, normal[i].first.w * scale, 0.5f);
        EXPECT_NEAR(large[i].first.h, normal[i].first.h * scale, 0.5f);
        // Any letter's ink, Ğ's breve and Ç's cedilla included, drawn in this picture.
        const Rect picture = large[i].first;
        const Rect drawn{picture.x + ink.x * picture.w, picture.y + ink.y * picture.h, ink.w * picture.w,
                         ink.h * picture.h};
        EXPECT_TRUE(TestSupport::Inside(drawn, large[i].second))
            << drawn.x << "," << drawn.y << " " << drawn.w << "x" << drawn.h << " in " << large[i].second.x << ","
            << large[i].second.y << " " << large[i].second.w;
    }
}

}  // namespace

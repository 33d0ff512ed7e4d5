// Large text draws a found word's letters larger in its slot, each letter's ink inside its place.
#include <gtest/gtest.h>

#include "engine/scene/Text.h"
#include "game/letterbox/LetterGlyphScale.h"
#include "game/slots/LetterSlotUI.h"
#include "tests/game/slots/SlotsFixture.h"
#include "tests/support/LetterInk.h"

namespace {

using Engine::Rect;
using TestSupport::CanvasBounds;

class LargeSlotLettersTest : public SlotsTestSupport::SlotsFixture {
protected:
    // The size scale is static state of Text and outlives a test, so it goes back to 1 before the
    // engine is torn down. Otherwise tests run later in the same process would lay out their
    // letters at 1.25.
    void TearDown() override {
        Engine::Text::SetSizeScale(1.0f);
        SlotsFixture::TearDown();
    }
    // The landed letter pictures of a found word at a text size, with their places.
    std::vector<std::pair<Rect, Rect>> LandedAt(float textScale) {
        // Set before the slots are built and the letters fly, so both see the same text size.
        Engine::Text::SetSizeScale(textScale);
        container->Initialize(SlotsTestSupport::MakeWords({"SU", "KALEM"}));
        auto* slot = Slot(1);
        std::vector<Engine::Node*> images = MakeLetterImages(slot->GetLength());
        container->SlideSelectedLetterBoxesAnimated(images, 1, [] {});
        // The last of KALEM's five letters starts after 4 * 0.03 s and flies 0.4 s, so one second
        // leaves all of them at rest.
        StepSeconds(1.0f);
        std::vector<std::pair<Rect, Rect>> boxes;
        for (size_t i = 0; i < images.size(); ++i)
            boxes.push_back({CanvasBounds(images[i]), CanvasBounds(slot->letterSlotList[i]->GetNode())});
        return boxes;
    }
};

TEST_F(LargeSlotLettersTest, LargeTextDrawsLargerSlotLettersInsideTheirPlaces) {
    const auto normal = LandedAt(1.0f);
    const auto large = LandedAt(1.25f);
    ASSERT_EQ(large.size(), 5u);
    ASSERT_EQ(normal.size(), 5u);
    // Read after the second LandedAt call, which leaves 1.25 set, so this is the factor for large
    // text.
    const float scale = GameSystem::UI::LetterBox::LetterGlyphScale();
    const Rect ink = TestSupport::LetterInkBox();
    for (size_t i = 0; i < large.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(large[i].first.w, normal[i].first.w * scale, 0.5f);
        EXPECT_GT(large[i].first.h, normal[i].first.h * 1.1f);
        const Rect picture = large[i].first;
        // The ink box is given in fractions of the picture, so it is scaled by the picture's size
        // and moved to its corner. The picture itself may reach past its place; just the inked
        // part must stay inside.
        const Rect drawn{picture.x + ink.x * picture.w, picture.y + ink.y * picture.h, ink.w * picture.w,
                         ink.h * picture.h};
        EXPECT_TRUE(TestSupport::Inside(drawn, large[i].second));
    }
}

}  // namespace

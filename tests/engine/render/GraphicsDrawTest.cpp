// Image, Text and Mask as the draw pass sees them: the commands and masks they put in the list.
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Mask.h"
#include "engine/scene/Text.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace Engine;

// Builds small node trees under the fixture's scene, runs the draw pass over them and looks
// commands up by node name. Positions are centre based: a box at x = 100 that is 200 wide spans 0
// to 200.
class GraphicsDrawTest : public TestSupport::RuntimeFixture {
protected:
    Node* Box(Node* parent, const char* name, Vec2 position, Vec2 size) {
        Node* n = parent->CreateChild(name);
        n->anchoredPosition = position;
        n->sizeDelta = size;
        return n;
    }
    // Gives the first command of that name, or null if the node drew nothing. The pointer leads
    // into the list, so the list must outlive it.
    const DrawCommand* Find(const DrawList& list, const std::string& nodeName) {
        for (const auto& c : list.commands)
            if (c.nodeName == nodeName) return &c;
        return nullptr;
    }
    // Starts from an empty list each time, so two builds can be compared side by side.
    DrawList Build() {
        DrawList list;
        runtime->BuildDrawList(list);
        return list;
    }
};

TEST_F(GraphicsDrawTest, ImageEmitsAShapeOrASpriteAndItsFill) {
    auto* plain = Box(Scene(), "Plain", {0, 0}, {200, 100})->AddComponent<Image>();
    plain->color = Color(1, 0, 0, 1);
    plain->cornerRadius = 12;
    auto* pie = Box(Scene(), "Pie", {0, 0}, {50, 50})->AddComponent<Image>("Sprites/Timer");
    pie->type = ImageType::Filled;
    pie->fillMethod = FillMethod::Radial360;
    // Deliberately past the full amount: the command must carry 1.0.
    pie->SetFillAmount(1.5f);
    pie->fillOrigin = 2;
    pie->fillClockwise = false;
    auto* simple = Box(Scene(), "Simple", {0, 0}, {50, 50})->AddComponent<Image>("Sprites/Coin");
    simple->fillMethod = FillMethod::Vertical;  // ignored: the image is not Filled
    simple->fillAmount = 0.3f;

    DrawList list = Build();
    const DrawCommand* p = Find(list, "Plain");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, DrawKind::Shape);
    EXPECT_FLOAT_EQ(p->cornerRadius, 12);
    // The rect is in the node's own space with the origin at its centre, hence -100 and -50 for a
    // 200 x 100 box.
    EXPECT_EQ(p->localRect, (Rect{-100, -50, 200, 100}));
    EXPECT_EQ(p->color, Color(1, 0, 0, 1));

    const DrawCommand* f = Find(list, "Pie");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, DrawKind::Sprite);
    EXPECT_EQ(f->sprite, "Sprites/Timer");
    EXPECT_EQ(f->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(f->fillAmount, 1.0f);
    EXPECT_EQ(f->fillOrigin, 2);
    EXPECT_FALSE(f->fillClockwise);

    const DrawCommand* s = Find(list, "Simple");
    ASSERT_NE(s, nullptr);
    // The fill method set above must not reach the command, or a simple sprite would be drawn
    // partly filled.
    EXPECT_EQ(s->fillMethod, FillMethod::None);
}

TEST_F(GraphicsDrawTest, UprightPlainMaskClipsItsSubtreeOnly) {
    Node* frame = Box(Scene(), "Frame", {100, 0}, {200, 100});
    frame->AddComponent<Image>();
    frame->AddComponent<Mask>();
    // Has a Mask but no Image: it still clips what is below it, though it has no picture of its
    // own.
    Node* inner = Box(frame, "Inner", {50, 0}, {60, 300});
    inner->AddComponent<Mask>();
    Box(inner, "Deep", {0, 0}, {500, 500})->AddComponent<Image>();
    Box(frame, "Child", {0, 0}, {500, 500})->AddComponent<Image>();
    Box(Scene(), "Outside", {0, 0}, {10, 10})->AddComponent<Image>();

    DrawList list = Build();
    // Upright rectangles need no mask entry. The clip rect alone does the work, and maskIndex
    // stays -1.
    EXPECT_TRUE(list.masks.empty());
    EXPECT_FALSE(Find(list, "Frame")->hasClip);  // the mask's own picture is not clipped
    EXPECT_FALSE(Find(list, "Outside")->hasClip);
    const DrawCommand* child = Find(list, "Child");
    ASSERT_TRUE(child->hasClip);
    // Frame is centred on x = 100 and 200 wide, so the clip starts at 0. The child's own 500 x 500
    // box does not widen it.
    EXPECT_EQ(child->clip, (Rect{0, -50, 200, 100}));
    EXPECT_EQ(child->maskIndex, -1);
    // Nested clips intersect: the inner one is 60 x 300 around x = 150.
    const DrawCommand* deep = Find(list, "Deep");
    ASSERT_TRUE(deep->hasClip);
    // Inner sits at 100 + 50 = 150, so its 60 pixels run from 120 to 180. Its height of 300 is cut
    // to the 100 of Frame.
    EXPECT_EQ(deep->clip, (Rect{120, -50, 60, 100}));
}

TEST_F(GraphicsDrawTest, ShapedMasksGoIntoTheListAndBoundTheirChildren) {
    Node* rotated = Box(Scene(), "Rotated", {0, 0}, {100, 100});
    // The turn is what makes this mask shaped: a clip rect is upright and cannot follow the
    // slanted edges.
    rotated->localRotation = 45;
    rotated->AddComponent<Mask>();
    Box(rotated, "InRotated", {0, 0}, {400, 400})->AddComponent<Image>();

    Node* card = Box(Scene(), "Card", {300, 0}, {200, 100});
    auto* cardImage = card->AddComponent<Image>();
    cardImage->cornerRadius = 20;
    // Hides only the card's own picture. The mask still shapes and clips the children.
    card->AddComponent<Mask>()->showMaskGraphic = false;
    Box(card, "InCard", {0, 0}, {400, 400})->AddComponent<Image>();

    Node* badge = Box(Scene(), "Badge", {-300, 0}, {80, 80});
    badge->AddComponent<Mask>()->sprite = "Sprites/Star";
    Box(badge, "InBadge", {0, 0}, {10, 10})->AddComponent<Image>();

    DrawList list = Build();
    // One entry for each reason a rect is not enough: a turned box, rounded corners and a sprite.
    ASSERT_EQ(list.masks.size(), 3u);

    const DrawCommand* inRotated = Find(list, "InRotated");
    // Must hold before the index is used on list.masks, since -1 stands for no mask.
    ASSERT_GE(inRotated->maskIndex, 0);
    const DrawMask& diamond = list.masks[inRotated->maskIndex];
    EXPECT_TRUE(diamond.sprite.empty());
    EXPECT_EQ(diamond.localRect, (Rect{-50, -50, 100, 100}));
    EXPECT_NEAR(diamond.transform.RotationDegrees(), 45.0f, 1e-3f);
    // The clip is the box around the turned square.
    ASSERT_TRUE(inRotated->hasClip);
    // A square of side 100 turned by 45 degrees is as wide as its diagonal, about 141.42.
    EXPECT_NEAR(inRotated->clip.w, 100.0f * std::sqrt(2.0f), 1e-3f);

    // A mask without a shape of its own takes the Image's rounded corners.
    EXPECT_EQ(Find(list, "Card"), nullptr);  // showMaskGraphic off
    const DrawCommand* inCard = Find(list, "InCard");
    ASSERT_GE(inCard->maskIndex, 0);
    EXPECT_FLOAT_EQ(list.masks[inCard->maskIndex].cornerRadius, 20.0f);
    // Shaped masks set a clip as well: the card is centred on x = 300 and 200 wide, so it spans
    // 200 to 400.
    EXPECT_EQ(inCard->clip, (Rect{200, -50, 200, 100}));

    const DrawCommand* inBadge = Find(list, "InBadge");
    ASSERT_GE(inBadge->maskIndex, 0);
    EXPECT_EQ(list.masks[inBadge->maskIndex].sprite, "Sprites/Star");

    // A disabled mask does nothing.
    card->GetComponent<Mask>()->SetEnabled(false);
    DrawList again = Build();
    // showMaskGraphic is still false here, but a disabled Mask no longer hides the Image beside
    // it.
    EXPECT_NE(Find(again, "Card"), nullptr);
    EXPECT_FALSE(Find(again, "InCard")->hasClip);
    EXPECT_EQ(Find(again, "InCard")->maskIndex, -1);
}

TEST_F(GraphicsDrawTest, TextCarriesItsLayoutAndRedoesItOnlyWhenNeeded) {
    Node* label = Box(Scene(), "Label", {0, 0}, {400, 100});
    auto* text = label->AddComponent<Text>("ab", 10.0f, FontStyle::Medium);
    // The text colour has alpha 1, so the group's 0.5 is what the command's alpha must come to.
    label->AddComponent<FadeGroup>()->alpha = 0.5f;
    text->color = Color(0, 0, 1, 1);

    DrawList first = Build();
    const DrawCommand* cmd = Find(first, "Label");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->kind, DrawKind::Text);
    ASSERT_TRUE(cmd->text);
    EXPECT_EQ(cmd->text->lines.at(0).runs.at(0).text, "ab");
    EXPECT_EQ(cmd->text->lines[0].runs[0].font, FontStyle::Medium);
    EXPECT_FLOAT_EQ(cmd->color.a, 0.5f);
    auto firstLayout = cmd->text;

    DrawList same = Build();
    // Nothing changed between the builds, so the command must hand out the very same layout and
    // not an equal new one.
    EXPECT_EQ(Find(same, "Label")->text, firstLayout);

    // Narrow enough to force a break: the six letters alone take 30, and the spaces push the text
    // past that, so it needs a second line.
    label->sizeDelta = {30, 100};
    text->wrap = true;
    text->SetText("ab cd ef");
    DrawList changed = Build();
    ASSERT_NE(Find(changed, "Label")->text, firstLayout);
    EXPECT_EQ(Find(changed, "Label")->text->lines.size(), 2u);
    EXPECT_EQ(firstLayout->lines[0].runs[0].text, "ab");  // an older list keeps its own layout

    // Preferred size: unwrapped, one line per break, at the full size.
    text->SetText("ab\nabcd");
    // The longer line, "abcd", decides the width: 20 for four letters. The node is only 30 wide
    // with wrap on, but neither limits the preferred size.
    EXPECT_FLOAT_EQ(text->PreferredSize().x, 20.0f);
    // Two lines at 12.5 each for a font size of 10.
    EXPECT_FLOAT_EQ(text->PreferredSize().y, 25.0f);

    text->SetText("");
    // Empty text emits no command at all, so code that looks one up must expect null.
    EXPECT_EQ(Find(Build(), "Label"), nullptr);
}

}  // namespace

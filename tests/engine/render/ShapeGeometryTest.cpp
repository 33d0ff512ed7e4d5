/*
 * Checks outlines, fill clipping, ray hits, aspect fitting and the rotation test against values
 * worked out by hand. Shapes are mostly compared by area rather than by vertex list, so an outline
 * may start at another corner or hold extra points and still pass. Each test builds its own input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ShapeGeometry.h"

namespace {

using namespace Engine;
using namespace Engine::ShapeGeometry;

// Sums Cross over neighbouring points, the last one wrapping to the first, and halves it. The sign
// tells the winding, and an empty outline gives 0.
float Area(const std::vector<Vec2>& poly) {
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) twice += Cross(poly[i], poly[(i + 1) % poly.size()]);
    return twice * 0.5f;
}

TEST(ShapeGeometryTest, RoundedOutlineIsCounterClockwiseAndLosesTheCorners) {
    const Rect r{0, 0, 100, 50};
    EXPECT_FLOAT_EQ(Area(RoundedOutline(r, 0, 1)), 5000.0f);
    // Four quarter circles of radius 10 cut (4 - pi) * 100 from the rectangle; the chords stray at
    // most a tenth of a unit inside the arcs, which bounds what else they lose.
    const float rounded = Area(RoundedOutline(r, 10, CornerSegments(10)));
    // 5000 - 85.84 = 4914.16. Chords lie inside their arcs, so the outline may only be smaller, by
    // at most a strip 0.1 wide along the full circumference, about 6.28.
    const float exact = 5000.0f - (4.0f - kPi) * 100.0f;
    EXPECT_LE(rounded, exact);
    EXPECT_GE(rounded, exact - 0.1f * 2.0f * kPi * 10.0f);
    EXPECT_GT(rounded, 0.0f) << "counter-clockwise";
}

TEST(ShapeGeometryTest, CornerSegmentsGrowWithTheRadiusWithinBounds) {
    EXPECT_EQ(CornerSegments(0.5f), 1);
    EXPECT_GE(CornerSegments(2), 2);
    EXPECT_LE(CornerSegments(1e6f), 64);
    EXPECT_LT(CornerSegments(4), CornerSegments(400));
}

TEST(ShapeGeometryTest, FillsClipTheOutlineToTheirAmount) {
    const Rect r{0, 0, 100, 40};
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float area;  // of what is left to draw; negative: nothing
    } cases[] = {
        {FillMethod::None, 0, 0.3f, 4000},        {FillMethod::Horizontal, 0, 0.25f, 1000},
        {FillMethod::Horizontal, 1, 0.25f, 1000}, {FillMethod::Vertical, 0, 0.5f, 2000},
        {FillMethod::Horizontal, 0, 0.0f, -1},    {FillMethod::Vertical, 1, 1.0f, 4000},
    };
    for (const Case& c : cases) {
        DrawCommand cmd;
        cmd.fillMethod = c.method;
        cmd.fillOrigin = c.origin;
        cmd.fillAmount = c.amount;
        std::vector<Vec2> out;
        // Starts as the opposite of what is expected, so the check below fails if the call leaves
        // it untouched.
        bool fan = true;
        const bool drawn = FilledPolygon(cmd, r, RoundedOutline(r, 0, 1), out, fan);
        EXPECT_EQ(drawn, c.area >= 0) << static_cast<int>(c.method) << " " << c.amount;
        if (drawn) {
            EXPECT_FALSE(fan);
            EXPECT_NEAR(Area(out), c.area, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
        }
    }
    // Origin 1 keeps the right-hand part.
    DrawCommand right;
    right.fillMethod = FillMethod::Horizontal;
    right.fillOrigin = 1;
    right.fillAmount = 0.25f;
    std::vector<Vec2> out;
    bool fan = false;
    ASSERT_TRUE(FilledPolygon(right, r, RoundedOutline(r, 0, 1), out, fan));
    // A quarter of the width of 100, measured from the right edge, begins at x = 75.
    for (Vec2 p : out) EXPECT_GE(p.x, 75.0f - 1e-3f);
}

TEST(ShapeGeometryTest, RadialFillIsAFanCoveringItsShare) {
    // Centred on the origin, so the fan's first point must be (0, 0).
    const Rect r{-50, -50, 100, 100};
    for (float amount : {0.25f, 0.5f, 0.75f}) {
        DrawCommand cmd;
        cmd.fillMethod = FillMethod::Radial360;
        cmd.fillAmount = amount;
        std::vector<Vec2> out;
        bool fan = false;
        ASSERT_TRUE(FilledPolygon(cmd, r, RoundedOutline(r, 0, 1), out, fan));
        EXPECT_TRUE(fan);
        EXPECT_EQ(out.front(), Vec2(0, 0)) << "the fan starts at the centre";
        float area = 0;  // fan triangles around out[0]
        // Each triangle's area is taken without its sign, so the fan may run either way round.
        for (size_t i = 1; i + 1 < out.size(); ++i)
            area += std::fabs(Cross(out[i] - out[0], out[i + 1] - out[0])) * 0.5f;
        EXPECT_NEAR(area, 10000.0f * amount, 2.0f) << amount;
    }
}

TEST(ShapeGeometryTest, RayExitAndHalfPlaneClip) {
    const auto square = RoundedOutline({-1, -1, 2, 2}, 0, 1);
    const Vec2 exit = RayExit(square, {0, 0}, {1, 0});
    EXPECT_NEAR(exit.x, 1.0f, 1e-5f);
    EXPECT_NEAR(exit.y, 0.0f, 1e-5f);
    // The line through the centre leaves half of the 2 by 2 square, whichever side is kept; the
    // empty result at -2 below shows that the kept side is the one towards negative x.
    EXPECT_NEAR(Area(ClipHalfPlane(square, {1, 0}, 0.0f)), 2.0f, 1e-5f);
    EXPECT_TRUE(ClipHalfPlane(square, {1, 0}, -2.0f).empty());
}

TEST(ShapeGeometryTest, FitAspectCentresThePictureAndUprightKnowsRotation) {
    // The height limits the scale to 2, giving a 100 by 100 picture with (200 - 100) / 2 = 50 free
    // on each side.
    const Rect fitted = FitAspect({0, 0, 200, 100}, {50, 50});
    EXPECT_FLOAT_EQ(fitted.w, 100.0f);
    EXPECT_FLOAT_EQ(fitted.x, 50.0f);
    // Unequal signs, a vertical flip, still count as upright; only the turn by 45 degrees below
    // does not.
    EXPECT_TRUE(IsUpright(Affine{2, 0, 0, -2, 5, 5}));
    EXPECT_FALSE(IsUpright(Affine{0.7f, 0.7f, -0.7f, 0.7f, 0, 0}));
}

}  // namespace

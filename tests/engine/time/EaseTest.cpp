/*
 * Checks the easing curves both as a whole family and at hand-computed points. Most tests walk the
 * enum by index up to kEaseCount, so a curve added to the enum is covered without touching them,
 * while the midpoint table has to be extended by hand. The curve's name goes into the failure
 * trace and also decides which range rule applies to it. The last test covers the lookup from text
 * back to a curve, including text that matches none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/time/Ease.h"

namespace {

using Engine::Ease;
using Engine::EaseValue;

// The loops below need the enumerators to be contiguous and to run from 0 to kEaseCount - 1, as
// the cast checks nothing.
Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

bool IsOvershooting(Ease e) {
    std::string name = Engine::EaseName(e);
    return name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos;
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (int i = 0; i < Engine::kEaseCount; ++i) {
        Ease e = EaseAt(i);
        SCOPED_TRACE(Engine::EaseName(e));
        EXPECT_FLOAT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, -3.0f), 0.0f);
        EXPECT_FLOAT_EQ(EaseValue(e, 7.0f), 1.0f);
        // NaN fails every ordered comparison, so a clamp written with plain less-than tests could
        // let it through; it has to come out as the start value.
        EXPECT_FLOAT_EQ(EaseValue(e, std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOut curves that are symmetric give 0.5 at t = 0.5 whatever their formula, so some are
    // sampled at 0.25 instead: InOutQuad gives 2 * 0.25 * 0.25 = 0.125. InBack at 0.5 is 2.70158 *
    // 0.125 - 1.70158 * 0.25 = -0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Out curves mirror In curves, and InOut curves are point-symmetric about (0.5, 0.5); a typo in
// either half of a formula breaks one of these.
TEST(EaseTest, OutMirrorsInAndInOutIsSymmetric) {
    // Index 0, Linear, is skipped; the rest must be declared in groups of three as In, Out, InOut,
    // or the wrong curves get compared.
    for (int i = 1; i + 2 < Engine::kEaseCount; i += 3) {
        Ease in = EaseAt(i), out = EaseAt(i + 1), inOut = EaseAt(i + 2);
        SCOPED_TRACE(Engine::EaseName(in));
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 2e-5f) << "t=" << t;
            EXPECT_NEAR(EaseValue(inOut, t), 1.0f - EaseValue(inOut, 1.0f - t), 2e-5f) << "t=" << t;
        }
    }
}

TEST(EaseTest, OnlyBackAndElasticLeaveTheUnitRange) {
    for (int i = 0; i < Engine::kEaseCount; ++i) {
        Ease e = EaseAt(i);
        SCOPED_TRACE(Engine::EaseName(e));
        // Starting at the unit range's own ends means that lo and hi move only when a sample
        // leaves it.
        float lo = 0.0f, hi = 1.0f;
        for (int k = 0; k <= 200; ++k) {
            float v = EaseValue(e, k / 200.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (IsOvershooting(e)) {
            EXPECT_TRUE(lo < -0.01f || hi > 1.01f);
        } else {
            EXPECT_GE(lo, -1e-6f);
            EXPECT_LE(hi, 1.0f + 1e-6f);
        }
    }
    float peak = 0.0f;
    for (int k = 0; k <= 100; ++k) peak = std::max(peak, EaseValue(Ease::OutBack, k / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);  // the classic 10% overshoot of 1.70158
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < Engine::kEaseCount; ++i)
        EXPECT_EQ(Engine::EaseFromName(Engine::EaseName(EaseAt(i))), EaseAt(i));
    EXPECT_EQ(Engine::EaseFromName("InOutSine"), Ease::InOutSine);
    EXPECT_EQ(Engine::EaseFromName("outback"), Ease::OutBack);
    EXPECT_EQ(Engine::EaseFromName("Linear"), Ease::Linear);
    EXPECT_FALSE(Engine::EaseFromName("").has_value());
    EXPECT_FALSE(Engine::EaseFromName("OutBackk").has_value());
    EXPECT_FALSE(Engine::EaseFromName("Out Back").has_value());
}

}  // namespace

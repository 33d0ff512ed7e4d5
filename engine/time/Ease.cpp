/*
 * Turns linear progress into eased progress through a constant table with one row per Ease value.
 * EaseValue answers both ends itself, so through it the curve functions see only 0 < t < 1, and
 * Entry picks the row by enum index. The same rows supply the names for EaseName and EaseFromName.
 * An In curve has its Out partner as a mirror image, and an InOut curve joins two half-size pieces
 * at t = 0.5.
 */
#include "engine/time/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;
// InOutBack scales each half by 0.5, which would halve the overshoot too; the larger factor brings
// its dip back to about -0.1, the same as InBack.
constexpr float kBackInOut = kBackOvershoot * 1.525f;
// Multiplied by 10t, this gives one full swing for every 0.3 of t.
constexpr float kElasticStep = 2.0f * kPi / 3.0f;
// Multiplied by 20t, this gives one full swing for every 0.225 of t.
constexpr float kElasticInOutStep = 2.0f * kPi / 4.5f;

float Linear(float t) {
    return t;
}

float InSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float OutSine(float t) {
    return std::sin(t * kPi * 0.5f);
}
float InOutSine(float t) {
    // The cosine runs from 1 down to -1, so the result runs from 0 to 1 and is 0.5 at t = 0.5.
    return -(std::cos(kPi * t) - 1.0f) * 0.5f;
}

// Power curves share one shape; p is the exponent.
float InPow(float t, float p) {
    return std::pow(t, p);
}
float OutPow(float t, float p) {
    // InPow turned about the centre: for p = 2 and t = 0.5 this gives 0.75 where InPow gives 0.25.
    return 1.0f - std::pow(1.0f - t, p);
}
float InOutPow(float t, float p) {
    // The factor 2^(p-1) makes the halves meet: for p = 3 at t = 0.5 the left gives 4 * 0.125 =
    // 0.5 and the right 1 - 1 * 0.5 = 0.5.
    return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p) : 1.0f - std::pow(-2.0f * t + 2.0f, p) * 0.5f;
}
float InQuad(float t) {
    return InPow(t, 2);
}
float OutQuad(float t) {
    return OutPow(t, 2);
}
float InOutQuad(float t) {
    return InOutPow(t, 2);
}
float InCubic(float t) {
    return InPow(t, 3);
}
float OutCubic(float t) {
    return OutPow(t, 3);
}
float InOutCubic(float t) {
    return InOutPow(t, 3);
}
float InQuart(float t) {
    return InPow(t, 4);
}
float OutQuart(float t) {
    return OutPow(t, 4);
}
float InOutQuart(float t) {
    return InOutPow(t, 4);
}
float InQuint(float t) {
    return InPow(t, 5);
}
float OutQuint(float t) {
    return OutPow(t, 5);
}
float InOutQuint(float t) {
    return InOutPow(t, 5);
}

// The exponential curves are pinned at the ends: the raw formula misses 0 and 1 by 2^-10.
float InExpo(float t) {
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Both branches reach 0.5 at the middle, where each power is 2^0 = 1.
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
}

float InCirc(float t) {
    // The root is real only for t up to 1; beyond that it is NaN, which the clamping in EaseValue
    // prevents.
    return 1.0f - std::sqrt(1.0f - t * t);
}
float OutCirc(float t) {
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}
float InOutCirc(float t) {
    return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                    : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
}

float InBack(float t) {
    // Dips below 0 before rising: the lowest point is near t = 0.42, at about -0.1.
    return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
}
float OutBack(float t) {
    // u runs from -1 to 0, so t = 0 gives 1 - (k + 1) + k = 0, with k as kBackOvershoot.
    float u = t - 1.0f;
    return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
}
float InOutBack(float t) {
    if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
    }
    float u = 2.0f * t - 2.0f;
    return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
}

float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // At t = 1 the sine argument is -0.75 steps, a quarter turn back, so the sine is -1 and the
    // leading minus makes the result 1.
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticStep);
}
float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The power damps the swing as t grows, and the added 1 is the value it settles on.
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticStep) + 1.0f;
}
float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Shared by both halves: at t = 0.5 the argument is -1.125 steps, again a quarter turn back,
    // so s = -1 and both branches give 0.5.
    float s = std::sin((20.0f * t - 11.125f) * kElasticInOutStep);
    return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) * 0.5f
                    : (std::pow(2.0f, -20.0f * t + 10.0f) * s) * 0.5f + 1.0f;
}

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // n is d squared, so the first arc reaches exactly 1 at t = 1/d. Each later arc is centred on
    // its shifted t and raised so that its edges touch 1 as well: the second is 0.5/d wide on each
    // side, which gives 0.25 + 0.75. Changing one of these numbers alone makes the curve jump.
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
float InOutBounce(float t) {
    // Each half runs a whole bounce at double speed and half height; the first is mirrored, so the
    // two meet at 0.5.
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
}

struct EaseEntry {
    Ease ease;
    const char* name;
    float (*fn)(float);
};

// Indexed by the enum value; the static_assert below keeps the two in step.
constexpr std::array<EaseEntry, kEaseCount> kEases = {{
    {Ease::Linear, "Linear", Linear},
    {Ease::InSine, "InSine", InSine},
    {Ease::OutSine, "OutSine", OutSine},
    {Ease::InOutSine, "InOutSine", InOutSine},
    {Ease::InQuad, "InQuad", InQuad},
    {Ease::OutQuad, "OutQuad", OutQuad},
    {Ease::InOutQuad, "InOutQuad", InOutQuad},
    {Ease::InCubic, "InCubic", InCubic},
    {Ease::OutCubic, "OutCubic", OutCubic},
    {Ease::InOutCubic, "InOutCubic", InOutCubic},
    {Ease::InQuart, "InQuart", InQuart},
    {Ease::OutQuart, "OutQuart", OutQuart},
    {Ease::InOutQuart, "InOutQuart", InOutQuart},
    {Ease::InQuint, "InQuint", InQuint},
    {Ease::OutQuint, "OutQuint", OutQuint},
    {Ease::InOutQuint, "InOutQuint", InOutQuint},
    {Ease::InExpo, "InExpo", InExpo},
    {Ease::OutExpo, "OutExpo", OutExpo},
    {Ease::InOutExpo, "InOutExpo", InOutExpo},
    {Ease::InCirc, "InCirc", InCirc},
    {Ease::OutCirc, "OutCirc", OutCirc},
    {Ease::InOutCirc, "InOutCirc", InOutCirc},
    {Ease::InBack, "InBack", InBack},
    {Ease::OutBack, "OutBack", OutBack},
    {Ease::InOutBack, "InOutBack", InOutBack},
    {Ease::InElastic, "InElastic", InElastic},
    {Ease::OutElastic, "OutElastic", OutElastic},
    {Ease::InOutElastic, "InOutElastic", InOutElastic},
    {Ease::InBounce, "InBounce", InBounce},
    {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::InOutBounce, "InOutBounce", InOutBounce},
}};

// Evaluated while compiling. A row left out at the end is zero-filled and reads as Ease value 0,
// so it fails here too.
constexpr bool TableMatchesEnum() {
    for (int i = 0; i < kEaseCount; ++i)
        if (static_cast<int>(kEases[i].ease) != i) return false;
    return true;
}
static_assert(TableMatchesEnum(), "ease table out of order");

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, independent of the locale; other bytes must match exactly.
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

const EaseEntry& Entry(Ease ease) {
    int i = static_cast<int>(ease);
    // A value outside the enum, such as one cast from a bad integer, gets row 0, Linear, so both
    // the lookup of a curve and of a name stay inside the table.
    return kEases[i >= 0 && i < kEaseCount ? i : 0];
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are exact so a finished tween lands on its end value; NaN falls to the start.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Entry(ease).fn(t);
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& e : kEases)
        if (SameNameIgnoringCase(name, e.name)) return e.ease;
    return std::nullopt;
}

// The pointer is to a string literal, so it stays valid and must not be freed.
const char* EaseName(Ease ease) {
    return Entry(ease).name;
}

}  // namespace Engine

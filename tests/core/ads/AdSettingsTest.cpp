/*
 * Checks the format rules for the ad identifiers, the override of the ad settings, and the rule
 * that decides when an interstitial may appear. The interstitial test writes the last-shown time
 * and the level counter straight into the preferences and asks for a decision at a fixed time. It
 * keeps two questions apart: whether the rule is met, and whether an ad is really due, which on
 * the desktop it never is.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ads/AdSettings.h"
#include "core/ads/InterstitialDecision.h"
#include "core/data/GameClock.h"
#include "tests/ui/UiFixture.h"

namespace {

using Core::Ads::AdSettings;
using Core::Ads::InterstitialDecision;

TEST(AdSettings, TheBuildValuesHaveTheShapesTheServiceExpects) {
    EXPECT_TRUE(AdSettings::IsValidAdUnitId(AdSettings::BuildDefaults().rewardedAdUnitId));
    EXPECT_TRUE(AdSettings::IsValidSdkKey(AdSettings::BuildDefaults().sdkKey));

    struct Case {
        std::string text;
        bool adUnit;
        bool sdkKey;
    };
    // An ad unit id is 16 hexadecimal digits in either case. An SDK key is 86 characters, where
    // "-" and "_" are allowed but "+" is not. No text here passes as both, since the lengths
    // differ.
    const Case cases[] = {
        {"0123456789abcDEF", true, false},         {"0123456789abcde", false, false},  // 15 digits
        {"0123456789abcdeg", false, false},                                            // not hexadecimal
        {std::string(86, 'a'), false, true},       {std::string(85, 'a') + "-", false, true},
        {std::string(85, 'a') + "_", false, true}, {std::string(85, 'a') + "+", false, false},
        {std::string(87, 'a'), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdSettings::IsValidAdUnitId(c.text), c.adUnit) << c.text;
        EXPECT_EQ(AdSettings::IsValidSdkKey(c.text), c.sdkKey) << c.text;
    }

    AdSettings::Override(AdSettings{"00000000000000aa", std::string(86, 'k')});
    EXPECT_EQ(AdSettings::Current().rewardedAdUnitId, "00000000000000aa");
    // Passing nothing removes the override. The settings are static, so leaving it in place would
    // carry the made-up ids into later tests.
    AdSettings::Override(std::nullopt);
    EXPECT_EQ(AdSettings::Current().rewardedAdUnitId, AdSettings::BuildDefaults().rewardedAdUnitId);
}

class InterstitialDecisionTest : public UiTests::UiFixture {};

TEST_F(InterstitialDecisionTest, TheRuleReadsBothCountersButTheDesktopNeverShowsOne) {
    // A fixed time passed in by hand keeps the boundary rows exact, whatever the real clock says.
    const int64_t now = 1716300000000LL;
    const int interval = data->GetInterstitialIntervalValue();
    struct Case {
        const char* name;
        std::string lastShown;
        int unseenLevels;
        bool ruleMet;
    };
    // The interval counts as over at exactly its length, and one unit less is too early. Time
    // alone isn't enough: after twice the interval with 0 levels the rule still fails. A stored
    // time that isn't a number fails it too.
    const Case cases[] = {
        {"interval over, a level went by", std::to_string(now - interval), 1, true},
        {"interval not over", std::to_string(now - interval + 1), 3, false},
        {"no level since", std::to_string(now - interval * 2), 0, false},
        {"no readable time", "soon", 3, false},
    };
    for (const Case& c : cases) {
        Engine::Preferences::Instance().SetString("interstitialLastShownTimeSpan", c.lastShown);
        Engine::Preferences::Instance().SetInt("interstitialUnseenLevelCounter", c.unseenLevels);
        EXPECT_EQ(InterstitialDecision::IntervalRuleMet(now), c.ruleMet) << c.name;
        // Holds even for the first row, where the rule itself is met.
        EXPECT_FALSE(InterstitialDecision::IsDue(now)) << c.name;
    }
    EXPECT_FALSE(InterstitialDecision::ShowInterstitialIfDue());
    // The 3 was stored by the last row.
    EXPECT_EQ(data->GetInterstitialUnseenLevelCount(), 3) << "nothing shown, nothing reset";
}

}  // namespace

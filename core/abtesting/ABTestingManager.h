#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/Constants.h"

namespace Core::AbTesting {

// Experiment membership. A user takes part only when marked as a test user; then each experiment
// key in the preferences store holds the user's segment number (1..5 for A..E). Nothing in the game
// flow enrols users, so on a fresh installation every check below is false.
class ABTestingManager {
public:
    // The preference key of the experiment running now; it holds the segment drawn at enrolment.
    static constexpr std::string_view CurrentAbTest = Core::Data::PrefKeys::CurrentAbTest;
    // Where the analytics label of that segment is kept.
    static constexpr std::string_view UserSegmentLogEventIdKey = "userSegmentLogEventId";

    // "isThisTestUser" holds 1.
    static bool IsThisTestUser();

    // The user's segment number under key: its int value when the user is a test user and the key
    // exists, otherwise 0.
    static int GetSegment(std::string_view segmentKey);
    // Segment number segment (1..5) holds for key.
    static bool IsUserSegment(std::string_view segmentKey, int segment);

    static bool IsUserSegmentAThemeOrder();
    static bool IsUserSegmentBThemeOrder();

    static bool IsUserSegmentAFallingWords();
    static bool IsUserSegmentBFallingWords();

    static bool IsUserSegmentAFallingWords2();
    static bool IsUserSegmentBFallingWords2();
    static bool IsUserSegmentCFallingWords2();

    static bool IsUserSegmentAFallingWords3();
    static bool IsUserSegmentBFallingWords3();
    static bool IsUserSegmentCFallingWords3();
    static bool IsUserSegmentDFallingWords3();
    static bool IsUserSegmentEFallingWords3();

    static bool IsUserSegmentAInterstitialTime();
    static bool IsUserSegmentBInterstitialTime();
    static bool IsUserSegmentCInterstitialTime();
    static bool IsUserSegmentDInterstitialTime();
    static bool IsUserSegmentEInterstitialTime();

    static bool IsUserSegmentAInterstitialPeriod2();
    static bool IsUserSegmentBInterstitialPeriod2();
    static bool IsUserSegmentCInterstitialPeriod2();
    static bool IsUserSegmentDInterstitialPeriod2();

    static bool IsUserSegmentACoinRewardAmount();
    static bool IsUserSegmentBCoinRewardAmount();
    static bool IsUserSegmentCCoinRewardAmount();
    static bool IsUserSegmentDCoinRewardAmount();

    static bool IsUserSegmentARewardedAdCoinMultiplier();
    static bool IsUserSegmentBRewardedAdCoinMultiplier();
    static bool IsUserSegmentCRewardedAdCoinMultiplier();
    static bool IsUserSegmentDRewardedAdCoinMultiplier();

    static bool IsUserSegmentAAutoLoadNextLevel();
    static bool IsUserSegmentBAutoLoadNextLevel();

    // Experiments that are over: nobody is in them any more.
    static constexpr bool IsUserSegmentAFeedback() { return false; }
    static constexpr bool IsUserSegmentBFeedback() { return false; }
    static constexpr bool IsUserSegmentALevelFunnel() { return false; }
    static constexpr bool IsUserSegmentBLevelFunnel() { return false; }
    static constexpr bool IsUserSegmentABonusLevel() { return false; }
    static constexpr bool IsUserSegmentBBonusLevel() { return false; }
    static constexpr bool IsUserSegmentABrainMap() { return false; }
    static constexpr bool IsUserSegmentBBrainMap() { return false; }
    static constexpr bool IsUserSegmentATaskList() { return false; }
    static constexpr bool IsUserSegmentBTaskList() { return false; }

    // Enrols a fresh user (level 0, not yet a test user): marks the test user, draws the current
    // experiment's segment and returns true; anyone else is left alone and false comes back.
    static bool IncludeToAbTestIfNecessary(int currentLevelId);

    // The current experiment's segment: the stored one when it is not 0, otherwise drawn from the
    // clock, stored and written to the debug log.
    static int GetUserSegment();
    // The draw: the last two digits of the Unix milliseconds in five groups of 20 (00-19 -> 1, ...,
    // 80-99 -> 5).
    static int SegmentForTime(int64_t unixMilliseconds);
    // 'A'..'E' for 1..5, '?' otherwise.
    static char SegmentLetter(int segment);
    // The analytics label of a segment of the current experiment ("FallingWords3A".."FallingWords3E"),
    // empty for anything outside 1..5.
    static std::string GetSegmentLabel(int segment);

    static void SaveUserSegmentForLogEventId(std::string_view customDimension);
    // The stored label, empty when none was stored.
    static std::string GetUserSegmentLogEventId();
};

}  // namespace Core::AbTesting

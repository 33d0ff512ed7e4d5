#pragma once

#include <cstdint>

namespace Core::Ads {

// Whether an interstitial is due when the player leaves a level. The desktop build has no
// interstitial format, so nothing is ever due there; the rule stays written down all the same, so
// the two counters it reads keep their meaning for a build that does show them:
//   "interstitialLastShownTimeSpan"  Unix ms of the last one (the manager resets it at start-up)
//   "interstitialUnseenLevelCounter" levels played since then (the data manager counts them)
class InterstitialDecision {
public:
    // This build can show interstitials at all.
    static constexpr bool kInterstitialsAvailable = false;

    // The interval of the player's segment has passed since the last one and at least one level
    // went by without one. nowUnixMilliseconds is the current time.
    static bool IntervalRuleMet(int64_t nowUnixMilliseconds);
    // The rule met, and the build able to show one. Always false on the desktop.
    static bool IsDue(int64_t nowUnixMilliseconds);
    static bool IsDue();
    // What leaving a level calls: shows one when due (never here) and says whether it did.
    static bool ShowInterstitialIfDue();
};

}  // namespace Core::Ads

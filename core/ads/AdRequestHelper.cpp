/*
 * Spaces out repeated ad loads after failures. Each failure replaces the pending wait with a
 * longer one, and a success cancels it.
 */
#include "core/ads/AdRequestHelper.h"

#include <cmath>

namespace Core::Ads {

float AdRequestHelper::RetryDelaySeconds(int failCount) {
    return static_cast<float>(std::ldexp(1.0, failCount < 0 ? 0 : failCount));
}

void AdRequestHelper::RewardedAdLoaded() {
    rewardedFailCounter = 0;
    StopPendingRetry();
}

void AdRequestHelper::RewardedAdLoadFailed() {
    ++rewardedFailCounter;
    StopPendingRetry();
    // The counter is already raised, so the first failure waits 2 s and the third 8 s.
    activeRewardedRequestHandler = StartRoutine(RetryAfter(RetryDelaySeconds(rewardedFailCounter)));
}

void AdRequestHelper::StopPendingRetry() {
    activeRewardedRequestHandler.Stop();
    activeRewardedRequestHandler = {};
}

Engine::Routine AdRequestHelper::RetryAfter(float seconds) {
    co_await Engine::Wait(seconds);
    // Cleared before the load, since a load failing at once would otherwise stop this still
    // running routine.
    activeRewardedRequestHandler = {};
    if (loadRewardedAd) loadRewardedAd();
}

}  // namespace Core::Ads

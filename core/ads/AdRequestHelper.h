#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Core::Ads {

// Retries failed rewarded-video loads, waiting twice as long after every failure in a row
// (2, 4, 8, 16 ... s). There is deliberately no ceiling: a device that never gets an ad just
// asks less and less often. The first successful load starts the doubling over.
class AdRequestHelper : public Engine::Component {
public:
    // Loads that have failed since the last successful one.
    int rewardedFailCounter = 0;
    // The pending retry; not running while none is pending.
    Engine::RoutineHandle activeRewardedRequestHandler;

    // What a retry does; the manager on the same node sets it to its own load.
    std::function<void()> loadRewardedAd;

    // Seconds to wait after the failCount-th failure in a row: 2^failCount.
    static float RetryDelaySeconds(int failCount);

    // A load succeeded: the doubling starts over and a pending retry is dropped.
    void RewardedAdLoaded();
    // A load failed: count it and (re)start the wait, dropping a retry that was still pending.
    void RewardedAdLoadFailed();
    bool IsRetryPending() const { return activeRewardedRequestHandler.IsRunning(); }

private:
    void StopPendingRetry();
    Engine::Routine RetryAfter(float seconds);
};

}  // namespace Core::Ads

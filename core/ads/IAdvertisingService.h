#pragma once

#include <functional>
#include <string>

namespace Core::Ads {

// What the advertising service tells about one ad.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// The rewarded-video notifications. Each one may be left empty; all of them arrive on the main
// thread, and for a video watched to the end reward received always comes before hidden.
struct RewardedAdListeners {
    std::function<void(const AdInfo&)> loaded;
    std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
    std::function<void(const AdInfo&, const AdError&)> failedToDisplay;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdInfo&)> clicked;
    std::function<void(const AdInfo&)> hidden;
    std::function<void(const AdInfo&, const AdReward&)> rewardReceived;
};

// The advertising SDK as the game sees it: started once with the SDK key, then asked to load and
// show rewarded videos by ad unit id.
class IAdvertisingService {
public:
    virtual ~IAdvertisingService() = default;

    // Called once the service is ready (on the main thread, never from inside Initialize).
    virtual void SetInitializedListener(std::function<void()> listener) = 0;
    virtual void Initialize(const std::string& sdkKey) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetHasUserConsent(bool granted) = 0;
    // The SDK's own diagnostics screen; only ever opened in developer builds.
    virtual void ShowMediationDebugger() = 0;

    virtual void SetRewardedListeners(RewardedAdListeners listeners) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    // The network that filled the ready (or last shown) video of the unit; empty when none.
    virtual std::string NetworkName(const std::string& adUnitId) const = 0;

    // The frame tick, for services that keep their own time (simulated loads, the card's clock).
    virtual void Tick(float /*dt*/) {}
};

}  // namespace Core::Ads

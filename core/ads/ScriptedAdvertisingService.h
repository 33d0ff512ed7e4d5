#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ads/IAdvertisingService.h"

namespace Core::Ads {

// An advertising service that does only what its script says, for tests of anything that asks for
// rewarded videos. Every call is recorded; nothing happens by itself: the test plays the service's
// side (finish or fail a load, watch a video to the end, close it early).
//
//     auto scripted = std::make_unique<ScriptedAdvertisingService>();
//     auto* ads = scripted.get();
//     AdsManager::Create(Scene(), std::move(scripted));
//     ads->CompleteInitialization();  StepSeconds(0.6f);  ads->FinishLoad();
class ScriptedAdvertisingService : public IAdvertisingService {
public:
    static constexpr const char* kNetworkName = "ScriptedNetwork";

    // ---- what the game asked ----
    std::optional<std::string> sdkKey;  // set by Initialize
    std::vector<std::string> userIds;
    std::optional<bool> consent;
    int debuggerOpenings = 0;
    int loadRequests = 0;
    int showRequests = 0;
    bool rewardedListenersSet = false;
    std::string lastAdUnitId;

    // ---- the service's side ----
    // Reports initialised (once Initialize was called).
    void CompleteInitialization();
    // The pending load succeeds: the video is ready and the loaded listener is told.
    void FinishLoad();
    void FailLoad(const std::string& message = "no fill");
    // Makes a video ready without telling anyone (a video loaded before the test looks).
    void SetReady(bool ready) { this->ready = ready; }
    // The shown video plays to the end: reward received, then hidden.
    void WatchToEnd();
    // The shown video is closed before it paid out: hidden only.
    void CloseEarly();
    // The shown video could not be displayed.
    void FailDisplay(const std::string& message = "display failed");

    bool IsShowing() const { return showing; }

    // ---- IAdvertisingService ----
    void SetInitializedListener(std::function<void()> listener) override { initializedListener = std::move(listener); }
    void Initialize(const std::string& key) override { sdkKey = key; }
    bool IsInitialized() const override { return initialized; }
    void SetUserId(const std::string& userId) override { userIds.push_back(userId); }
    void SetHasUserConsent(bool granted) override { consent = granted; }
    void ShowMediationDebugger() override { ++debuggerOpenings; }
    void SetRewardedListeners(RewardedAdListeners newListeners) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    std::string NetworkName(const std::string& adUnitId) const override;

private:
    AdInfo Info() const { return AdInfo{lastAdUnitId, kNetworkName}; }

    std::function<void()> initializedListener;
    RewardedAdListeners listeners;
    bool initialized = false;
    bool ready = false;
    bool showing = false;
};

}  // namespace Core::Ads

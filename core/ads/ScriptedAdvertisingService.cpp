#include "core/ads/ScriptedAdvertisingService.h"

namespace Core::Ads {

void ScriptedAdvertisingService::CompleteInitialization() {
    if (!sdkKey) return;
    initialized = true;
    if (initializedListener) initializedListener();
}

void ScriptedAdvertisingService::SetRewardedListeners(RewardedAdListeners newListeners) {
    listeners = std::move(newListeners);
    rewardedListenersSet = true;
}

void ScriptedAdvertisingService::LoadRewardedAd(const std::string& adUnitId) {
    lastAdUnitId = adUnitId;
    ++loadRequests;
}

bool ScriptedAdvertisingService::IsRewardedAdReady(const std::string&) const {
    return ready && !showing;
}

void ScriptedAdvertisingService::ShowRewardedAd(const std::string& adUnitId) {
    lastAdUnitId = adUnitId;
    ++showRequests;
    if (!ready) {
        if (listeners.failedToDisplay) listeners.failedToDisplay(Info(), AdError{-1, "not ready"});
        return;
    }
    ready = false;
    showing = true;
    if (listeners.displayed) listeners.displayed(Info());
}

std::string ScriptedAdvertisingService::NetworkName(const std::string&) const {
    return kNetworkName;
}

void ScriptedAdvertisingService::FinishLoad() {
    ready = true;
    if (listeners.loaded) listeners.loaded(Info());
}

void ScriptedAdvertisingService::FailLoad(const std::string& message) {
    ready = false;
    if (listeners.loadFailed) listeners.loadFailed(lastAdUnitId, AdError{204, message});
}

void ScriptedAdvertisingService::WatchToEnd() {
    if (!showing) return;
    showing = false;
    if (listeners.rewardReceived) listeners.rewardReceived(Info(), AdReward{"reward", 1});
    if (listeners.hidden) listeners.hidden(Info());
}

void ScriptedAdvertisingService::CloseEarly() {
    if (!showing) return;
    showing = false;
    if (listeners.hidden) listeners.hidden(Info());
}

void ScriptedAdvertisingService::FailDisplay(const std::string& message) {
    if (!showing) return;
    showing = false;
    if (listeners.failedToDisplay) listeners.failedToDisplay(Info(), AdError{-2, message});
}

}  // namespace Core::Ads

#include "core/ads/InterstitialDecision.h"

#include <charconv>
#include <string>

#include "core/ads/AdsManager.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/data/GameClock.h"
#include "engine/storage/Preferences.h"

namespace Core::Ads {

bool InterstitialDecision::IntervalRuleMet(int64_t now) {
    auto* data = Data::DataManager::Instance();
    if (!data) return false;
    const std::string text = Engine::Preferences::Instance().GetString(AdsManager::kInterstitialLastShownKey);
    int64_t lastShown = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), lastShown);
    // Without a readable last time the interval counts from now: nothing is due yet.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    return now - lastShown >= data->GetInterstitialIntervalValue() && data->GetInterstitialUnseenLevelCount() >= 1;
}

bool InterstitialDecision::IsDue(int64_t now) {
    return kInterstitialsAvailable && IntervalRuleMet(now);
}

bool InterstitialDecision::IsDue() {
    return IsDue(Data::GameClock::NowUnixMilliseconds());
}

bool InterstitialDecision::ShowInterstitialIfDue() {
    if (!IsDue()) return false;
    // A build with interstitials shows one here; the interval then starts over.
    AdsManager::SetLastTimeInterstitialShown();
    if (auto* data = Data::DataManager::Instance()) data->ResetInterstitialUnseenLevelCounter();
    return true;
}

}  // namespace Core::Ads

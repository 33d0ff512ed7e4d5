#pragma once

#include <memory>
#include <string>

#include "core/enums/RewardSource.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class Node;
}

namespace Core::Ads {

class AdRequestHelper;
class IAdvertisingService;
class IAttributionService;
struct AdInfo;
struct AdError;
struct AdReward;

// The one service that talks to the advertising service: it starts it, keeps one rewarded video
// loaded, shows it on request and tells its observers when a video has paid out and when it was
// closed, each time with the reward source the video was requested for.
//
// Observers subscribe with (this, &Class::Method) like the event hub's lists and unsubscribe the
// same way when they are destroyed or become inactive.
class AdsManager : public Engine::Component {
public:
    static constexpr const char* kInterstitialLastShownKey = "interstitialLastShownTimeSpan";
    // The wait before the rewarded-video callbacks are registered after the service is ready.
    static constexpr float kCallbackRegistrationDelay = 0.5f;

    static AdsManager* Instance();

    // Shows a video for source, or starts loading one and tells the player to try again later.
    void ShowRewardedVideo(Enums::RewardSource rewardSource);
    // A video is ready to be shown (false while no manager or service exists).
    static bool IsRewardedVideoLoaded();
    void LoadRewardedAd();
    // Restarts the interval between interstitials: now, in Unix milliseconds, as decimal text.
    static void SetLastTimeInterstitialShown();

    Logic::ObserverList<Logic::EventHandler<>> NotifyOnRewardedVideoLoadedObservers;
    Logic::ObserverList<Logic::EventHandler<Enums::RewardSource>> NotifyOnRewardedVideoFinishedObservers;
    Logic::ObserverList<Logic::EventHandler<Enums::RewardSource>> NotifyOnRewardedVideoClosedObservers;

    Enums::RewardSource rewardSource = Enums::RewardSource::AdCoinReward;
    bool shouldRequestRewarded = false;
    bool isRewarded = false;
    AdRequestHelper* adRequestHelper = nullptr;

    static constexpr const char* kNodeName = "AdsManager";

    AdsManager();
    ~AdsManager() override;

    // A node named kNodeName under parent with the retry companion and the manager, running
    // service. When a manager already lives (a scene built again), the copy goes away and the
    // live manager is returned with its own service.
    static AdsManager* Create(Engine::Node* parent, std::unique_ptr<IAdvertisingService> service);

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The advertising service the manager drives; owned by the manager. Installed after the
    // manager became active, the service is started at once.
    void InstallService(std::unique_ptr<IAdvertisingService> service);
    IAdvertisingService* Service() const { return service.get(); }
    // Where advertising ids come from; by default one that never has any.
    void InstallAttribution(std::shared_ptr<IAttributionService> attribution);
    IAttributionService* Attribution() const { return attribution.get(); }

    // ---- what the advertising service reports (public so that tests can play the service) ----
    void OnSdkInitialized();
    void OnRewardedAdLoaded(const AdInfo& info);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdFailedToDisplay(const AdInfo& info, const AdError& error);
    void OnRewardedAdDisplayed(const AdInfo& info);
    void OnRewardedAdClicked(const AdInfo& info);
    void OnRewardedAdHidden(const AdInfo& info);
    void OnRewardedAdReceivedReward(const AdInfo& info, const AdReward& reward);
    void OnAdvertisingIdReceived(const std::string& advertisingId);

    bool IsSdkInitialized() const { return sdkInitialized; }

private:
    void StartUp();
    void SubscribeToAttribution();
    void UnsubscribeFromAttribution();
    Engine::Routine RegisterRewardedCallbacksLater();

    std::unique_ptr<IAdvertisingService> service;
    std::shared_ptr<IAttributionService> attribution;
    int attributionToken = 0;
    bool claimed = false;
    bool startedUp = false;
    bool sdkInitialized = false;
};

}  // namespace Core::Ads

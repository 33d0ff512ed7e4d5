/*
 * Runs rewarded videos from service start-up to reward. Awake claims the single instance, OnEnable
 * starts the service, and its initialized callback leads, after a delay, to registering the
 * listeners and the first load. Showing a video remembers its reward source, which the closing and
 * reward callbacks pass to their observers. Those callbacks also set flags that Update works off,
 * so the next load and the finish report happen outside the service's callback. Failed loads go to
 * the AdRequestHelper on the same node, which calls back to retry.
 */
#include "core/ads/AdsManager.h"

#include <string>

#include "core/ads/AdRequestHelper.h"
#include "core/ads/AdSettings.h"
#include "core/ads/IAdvertisingService.h"
#include "core/ads/IAttributionService.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/data/GameClock.h"
#include "core/interfaces/IDialogPresenter.h"
#include "core/localization/StringService.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Preferences.h"

namespace Core::Ads {

namespace {

constexpr float kToastSeconds = 2.0f;
constexpr Engine::Color kAdsLogColour = Engine::Color::Hex(0xB45CE6);

const std::string& AdUnit() {
    return AdSettings::Current().rewardedAdUnitId;
}

void ReportRewardedImpression(Enums::RewardSource source, const char* action) {
    Analytics::AnalyticsSink::Instance().Report(
        "rewardedImpression", {{"source", static_cast<int64_t>(source)}, {"action", std::string(action)}});
}

}  // namespace

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

AdsManager* AdsManager::Instance() {
    return Engine::SingleInstance<AdsManager>::Instance();
}

AdsManager* AdsManager::Create(Engine::Node* parent, std::unique_ptr<IAdvertisingService> service) {
    // When a manager is already live, it is returned unchanged and the service passed in is
    // discarded; InstallService is the way to swap it.
    if (AdsManager* live = Instance()) return live;
    // Built inactive so that the service is in place before the manager first becomes active.
    Engine::Node* node = Engine::Node::Create(kNodeName, parent);
    node->SetActive(false);
    // Awake looks the helper up on its own node, so it has to be added before the node is
    // activated.
    node->AddComponent<AdRequestHelper>();
    auto* manager = node->AddComponent<AdsManager>();
    manager->service = std::move(service);
    node->SetActive(true);
    return Instance();
}

void AdsManager::Awake() {
    if (!Engine::SingleInstance<AdsManager>::Claim(this)) return;
    // OnEnable, Update and OnDestroy all check this flag, so a copy that lost the claim does not
    // start or tick a service.
    claimed = true;
    GetNode()->DontDestroyOnLoad();
    adRequestHelper = GetComponent<AdRequestHelper>();
    if (adRequestHelper) {
        Engine::Ref<AdsManager> self(this);
        adRequestHelper->loadRewardedAd = [self] {
            if (AdsManager* manager = self.Get()) manager->LoadRewardedAd();
        };
    } else {
        Engine::Printer::Print("AdsManager: no AdRequestHelper on its node; failed loads are not retried",
                               kAdsLogColour);
    }
    // An attribution service installed before Awake is kept.
    if (!attribution) attribution = std::make_shared<LocalAttributionService>();
}

void AdsManager::OnEnable() {
    // Once started, disabling and enabling the node again does not initialize the service a second
    // time.
    if (!claimed || startedUp) return;
    StartUp();
}

void AdsManager::InstallService(std::unique_ptr<IAdvertisingService> newService) {
    service = std::move(newService);
    // Both flags describe the old service. Without clearing them, the new one would never be
    // initialized and its initialized callback would be ignored.
    sdkInitialized = false;
    startedUp = false;
    // If the manager is not active yet, OnEnable does the start later because startedUp is false.
    if (claimed && IsActiveAndEnabled()) StartUp();
}

void AdsManager::InstallAttribution(std::shared_ptr<IAttributionService> newAttribution) {
    // The token belongs to the old attribution service, so it must be given back before the
    // pointer is replaced.
    UnsubscribeFromAttribution();
    attribution = newAttribution ? std::move(newAttribution) : std::make_shared<LocalAttributionService>();
    // Before start-up nothing is subscribed, because StartUp does it.
    if (startedUp) SubscribeToAttribution();
}

void AdsManager::StartUp() {
    startedUp = true;
    SubscribeToAttribution();
    // The interstitial time and level counter start afresh even when no service is installed, as
    // this runs before the check below.
    SetLastTimeInterstitialShown();
    if (auto* data = Data::DataManager::Instance()) data->ResetInterstitialUnseenLevelCounter();
    if (!service) {
        Engine::Printer::Print("AdsManager: no advertising service installed; rewarded videos are off", kAdsLogColour);
        return;
    }
    Engine::Ref<AdsManager> self(this);
    // The listener is set before Initialize so that a service reporting back at once is still
    // heard.
    service->SetInitializedListener([self] {
        if (AdsManager* manager = self.Get()) manager->OnSdkInitialized();
    });
    service->Initialize(AdSettings::Current().sdkKey);
}

void AdsManager::OnSdkInitialized() {
    // A repeated report must not get through, or a second routine would register the listeners and
    // load again.
    if (!service || sdkInitialized) return;
    sdkInitialized = true;
    if constexpr (Data::Constants::IsDebug) service->ShowMediationDebugger();
    service->SetHasUserConsent(true);
    if (attribution) {
        // An id that arrived before initialization was dropped by OnAdvertisingIdReceived, so the
        // current one is asked for here.
        if (std::string id = attribution->AdvertisingId(); !id.empty()) service->SetUserId(id);
    }
    StartRoutine(RegisterRewardedCallbacksLater());
}

Engine::Routine AdsManager::RegisterRewardedCallbacksLater() {
    co_await Engine::Wait(kCallbackRegistrationDelay);
    // The service may have been replaced by null during the wait.
    if (!service) co_return;
    Engine::Ref<AdsManager> self(this);
    // Every callback goes through the weak handle: the service may outlive a torn-down scene.
    auto bind = [self](auto method) {
        return [self, method](const auto&... args) {
            if (AdsManager* manager = self.Get()) (manager->*method)(args...);
        };
    };
    RewardedAdListeners listeners;
    listeners.loaded = bind(&AdsManager::OnRewardedAdLoaded);
    listeners.loadFailed = bind(&AdsManager::OnRewardedAdLoadFailed);
    listeners.failedToDisplay = bind(&AdsManager::OnRewardedAdFailedToDisplay);
    listeners.displayed = bind(&AdsManager::OnRewardedAdDisplayed);
    listeners.clicked = bind(&AdsManager::OnRewardedAdClicked);
    listeners.hidden = bind(&AdsManager::OnRewardedAdHidden);
    listeners.rewardReceived = bind(&AdsManager::OnRewardedAdReceivedReward);
    service->SetRewardedListeners(std::move(listeners));
    // The first load follows the registration, so its success or failure reaches the handlers and
    // a failure starts the retries.
    LoadRewardedAd();
}

void AdsManager::Update(float dt) {
    if (!claimed) return;
    if (shouldRequestRewarded) {
        // The flag is cleared before the load, so a request raised during the call survives to the
        // next frame.
        shouldRequestRewarded = false;
        LoadRewardedAd();
    }
    if (isRewarded) {
        isRewarded = false;
        ReportRewardedImpression(rewardSource, "finish");
    }
    // After the flags, so that whatever the service reports now is handled on the next frame.
    if (service) service->Tick(dt);
}

// A copy that never claimed the instance has no subscription to give up.
void AdsManager::OnDestroy() {
    if (!claimed) return;
    UnsubscribeFromAttribution();
}

// ---------------------------------------------------------------- requests

bool AdsManager::IsRewardedVideoLoaded() {
    AdsManager* manager = Instance();
    return manager && manager->service && manager->service->IsRewardedAdReady(AdUnit());
}

void AdsManager::LoadRewardedAd() {
    if (service) service->LoadRewardedAd(AdUnit());
}

void AdsManager::ShowRewardedVideo(Enums::RewardSource source) {
    if (service && service->IsRewardedAdReady(AdUnit())) {
        // Set before the video is shown, because the callbacks carry no source and may read this
        // field as soon as ShowRewardedAd is called.
        rewardSource = source;
        Analytics::AnalyticsSink::Instance().Report(
            "adShown",
            {{"adType", std::string("rewarded")}, {"adUnit", AdUnit()}, {"network", service->NetworkName(AdUnit())}});
        service->ShowRewardedAd(AdUnit());
        ReportRewardedImpression(source, "click");
        return;
    }
    // Nothing is ready, so a load is requested for a later try and the player gets a two-second
    // toast, or a log line when no presenter exists.
    LoadRewardedAd();
    std::string message = Localization::StringService::Get(Enums::StringKeys::TOAST_LUTFEN_DAHA_SONRA_TEKRAR_DENEYIN);
    if (auto* dialogs = Interfaces::IDialogPresenter::Current())
        dialogs->PresentToast(message, kToastSeconds);
    else
        Engine::Printer::Print("AdsManager: no video ready and nowhere to say so: " + message, kAdsLogColour);
}

void AdsManager::SetLastTimeInterstitialShown() {
    // The time is stored as decimal text in milliseconds, so a reader has to parse it.
    Engine::Preferences::Instance().SetString(kInterstitialLastShownKey,
                                              std::to_string(Data::GameClock::NowUnixMilliseconds()));
}

// ---------------------------------------------------------------- service callbacks

void AdsManager::OnRewardedAdLoaded(const AdInfo&) {
    NotifyOnRewardedVideoLoadedObservers.Raise();
    if (adRequestHelper) adRequestHelper->RewardedAdLoaded();
}

void AdsManager::OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error) {
    Engine::Printer::Print("Rewarded video failed to load (" + adUnitId + "): " + error.message, kAdsLogColour);
    // Without a helper the chain ends here, and the next load comes only from another trigger such
    // as a new show request.
    if (adRequestHelper) adRequestHelper->RewardedAdLoadFailed();
}

void AdsManager::OnRewardedAdFailedToDisplay(const AdInfo&, const AdError& error) {
    Engine::Printer::Print("Rewarded video failed to display: " + error.message, kAdsLogColour);
    // This loads at once and does not count as a failed load, so the retry delay does not grow.
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayed(const AdInfo&) {}

void AdsManager::OnRewardedAdClicked(const AdInfo&) {}

void AdsManager::OnRewardedAdHidden(const AdInfo&) {
    // Observers hear of the closing immediately, while the next load waits for Update.
    NotifyOnRewardedVideoClosedObservers.Raise(rewardSource);
    shouldRequestRewarded = true;
}

void AdsManager::OnRewardedAdReceivedReward(const AdInfo&, const AdReward&) {
    // The reward goes out straight away; only the "finish" report is left to Update.
    NotifyOnRewardedVideoFinishedObservers.Raise(rewardSource);
    isRewarded = true;
}

// ---------------------------------------------------------------- attribution

void AdsManager::OnAdvertisingIdReceived(const std::string& advertisingId) {
    // Ids that come before initialization are ignored; OnSdkInitialized fetches the id itself.
    if (advertisingId.empty() || !service || !sdkInitialized) return;
    service->SetUserId(advertisingId);
}

void AdsManager::SubscribeToAttribution() {
    // A token of 0 means not subscribed, so repeated calls add just one listener.
    if (!attribution || attributionToken != 0) return;
    Engine::Ref<AdsManager> self(this);
    attributionToken = attribution->AddAdvertisingIdListener([self](const std::string& id) {
        if (AdsManager* manager = self.Get()) manager->OnAdvertisingIdReceived(id);
    });
}

void AdsManager::UnsubscribeFromAttribution() {
    if (attribution && attributionToken != 0) attribution->RemoveAdvertisingIdListener(attributionToken);
    // Resetting the token lets a later subscription go through and makes a second unsubscribe do
    // nothing.
    attributionToken = 0;
}

}  // namespace Core::Ads

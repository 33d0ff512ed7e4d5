#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ads/AdRequestHelper.h"
#include "core/ads/AdSettings.h"
#include "core/ads/AdsManager.h"
#include "core/ads/IAttributionService.h"
#include "core/ads/ScriptedAdvertisingService.h"
#include "core/data/GameClock.h"
#include "core/localization/StringService.h"
#include "engine/core/BuildFlags.h"
#include "tests/core/ads/AdsTestSupport.h"
#include "ui/dialogs/ToastUI.h"

namespace {

using Core::Ads::AdsManager;
using Core::Ads::ScriptedAdvertisingService;
using Core::Enums::RewardSource;
using Engine::Time;

class AdsManagerTest : public AdsTests::AdsFixture {
protected:
    // A manager whose service has reported initialised and whose callbacks are registered.
    void StartAds() {
        CreateAds();
        ads->CompleteInitialization();
        StepSeconds(AdsManager::kCallbackRegistrationDelay + 0.05f);
        ASSERT_TRUE(ads->rewardedListenersSet);
    }
    void CreateAds() {
        auto scripted = std::make_unique<ScriptedAdvertisingService>();
        ads = scripted.get();
        manager = AdsManager::Create(Scene(), std::move(scripted));
        ASSERT_NE(manager, nullptr);
        Listen(manager);
    }
    // A video loaded and ready, with the load and its notification forgotten.
    void MakeReady() {
        ads->FinishLoad();
        notes.clear();
    }
    // Frame time until the manager next asks for a load (or limit seconds without one).
    float SecondsUntilNextLoad(float limit = 40.0f) {
        const int before = ads->loadRequests;
        float elapsed = 0.0f;
        while (ads->loadRequests == before && elapsed < limit) {
            Step();
            elapsed += Time::kFixedStep;
        }
        return elapsed;
    }

    ScriptedAdvertisingService* ads = nullptr;
    AdsManager* manager = nullptr;
};

TEST_F(AdsManagerTest, StartsTheServiceThenRegistersAndLoadsHalfASecondAfterItIsReady) {
    Core::Data::GameClock::SetSource(
        [] { return Core::Data::GameClock::TimePoint(std::chrono::milliseconds(1716300000123LL)); });
    Engine::Preferences::Instance().SetInt("interstitialUnseenLevelCounter", 4);
    auto attribution = std::make_shared<Core::Ads::LocalAttributionService>();
    attribution->ReportAdvertisingId("ad-id-1");

    CreateAds();
    manager->InstallAttribution(attribution);
    Core::Data::GameClock::SetSource({});

    EXPECT_EQ(Engine::Preferences::Instance().GetString("interstitialLastShownTimeSpan"), "1716300000123");
    EXPECT_EQ(data->GetInterstitialUnseenLevelCount(), 0);
    EXPECT_EQ(ads->sdkKey, Core::Ads::AdSettings::Current().sdkKey);
    EXPECT_FALSE(ads->consent.has_value());

    ads->CompleteInitialization();
    EXPECT_EQ(ads->consent, true);
    EXPECT_EQ(ads->debuggerOpenings, Engine::IsDebug ? 1 : 0);
    EXPECT_EQ(ads->userIds, std::vector<std::string>{"ad-id-1"});

    StepSeconds(0.4f);
    EXPECT_FALSE(ads->rewardedListenersSet);
    EXPECT_EQ(ads->loadRequests, 0);
    StepSeconds(0.15f);
    EXPECT_TRUE(ads->rewardedListenersSet);
    EXPECT_EQ(ads->loadRequests, 1);
    EXPECT_EQ(ads->lastAdUnitId, Core::Ads::AdSettings::Current().rewardedAdUnitId);

    // Ids that come later are handed on; an empty one is not.
    attribution->ReportAdvertisingId("");
    attribution->ReportAdvertisingId("ad-id-2");
    EXPECT_EQ(ads->userIds, (std::vector<std::string>{"ad-id-1", "ad-id-2"}));

    // A copy made when the scene is built again goes away and leaves the live manager.
    EXPECT_EQ(AdsManager::Create(Scene(), std::make_unique<ScriptedAdvertisingService>()), manager);
    Step();
    EXPECT_EQ(AdsManager::Instance(), manager);
    EXPECT_EQ(AdsManager::Instance()->Service(), ads);
}

TEST_F(AdsManagerTest, AnAdvertisingIdBeforeTheServiceIsReadyWaitsForTheStartOfTheService) {
    auto attribution = std::make_shared<Core::Ads::LocalAttributionService>();
    CreateAds();
    manager->InstallAttribution(attribution);
    attribution->ReportAdvertisingId("early");
    EXPECT_TRUE(ads->userIds.empty());
    ads->CompleteInitialization();
    EXPECT_EQ(ads->userIds, std::vector<std::string>{"early"});
    // Gone with the manager: the attribution service no longer calls it.
    runtime->DestroyImmediate(manager->GetNode());
    EXPECT_EQ(attribution->ListenerCount(), 0u);
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedAfterADoublingWaitThatASuccessStartsOver) {
    StartAds();
    for (float expected : {2.0f, 4.0f, 8.0f}) {
        ads->FailLoad();
        EXPECT_NEAR(SecondsUntilNextLoad(), expected, 0.05f) << "after a wait of " << expected;
    }
    EXPECT_EQ(manager->adRequestHelper->rewardedFailCounter, 3);
    ads->FinishLoad();
    EXPECT_EQ(manager->adRequestHelper->rewardedFailCounter, 0);
    ads->FailLoad();
    EXPECT_NEAR(SecondsUntilNextLoad(), 2.0f, 0.05f);
    // The doubling has no ceiling.
    EXPECT_FLOAT_EQ(Core::Ads::AdRequestHelper::RetryDelaySeconds(12), 4096.0f);
}

TEST_F(AdsManagerTest, AFailureWhileARetryIsPendingRestartsTheWaitDoubled) {
    StartAds();
    const int loads = ads->loadRequests;
    ads->FailLoad();
    StepSeconds(1.0f);
    ads->FailLoad();
    StepSeconds(3.9f);
    EXPECT_EQ(ads->loadRequests, loads) << "the first retry was dropped and the second still waits";
    StepSeconds(0.15f);
    EXPECT_EQ(ads->loadRequests, loads + 1);
    StepSeconds(10.0f);
    EXPECT_EQ(ads->loadRequests, loads + 1) << "one retry per failure";
}

TEST_F(AdsManagerTest, ALoadedVideoDropsAPendingRetry) {
    StartAds();
    ads->FailLoad();
    StepSeconds(1.0f);
    ads->FinishLoad();
    EXPECT_EQ(notes, std::vector<std::string>{"loaded"});
    EXPECT_GT(SecondsUntilNextLoad(5.0f), 4.9f);
}

TEST_F(AdsManagerTest, AVideoWatchedToTheEndPaysOutThenClosesWithItsOwnSource) {
    StartAds();
    MakeReady();
    ASSERT_TRUE(AdsManager::IsRewardedVideoLoaded());
    manager->ShowRewardedVideo(RewardSource::NoTickets);
    EXPECT_EQ(ads->showRequests, 1);
    EXPECT_EQ(Reports("adShown"),
              std::vector<std::string>{"adType=rewarded adUnit=" + Core::Ads::AdSettings::Current().rewardedAdUnitId +
                                       " network=" + ScriptedAdvertisingService::kNetworkName});
    EXPECT_EQ(Reports("rewardedImpression"), std::vector<std::string>{"source=5 action=click"});

    const int loads = ads->loadRequests;
    ads->WatchToEnd();
    EXPECT_EQ(notes, (std::vector<std::string>{"finished:5", "closed:5"}));
    // The finish report and the next load wait for the next frame.
    EXPECT_TRUE(manager->isRewarded);
    EXPECT_TRUE(manager->shouldRequestRewarded);
    EXPECT_EQ(Reports("rewardedImpression").size(), 1u);
    EXPECT_EQ(ads->loadRequests, loads);
    Step();
    EXPECT_FALSE(manager->isRewarded);
    EXPECT_FALSE(manager->shouldRequestRewarded);
    EXPECT_EQ(Reports("rewardedImpression"),
              (std::vector<std::string>{"source=5 action=click", "source=5 action=finish"}));
    EXPECT_EQ(ads->loadRequests, loads + 1);

    // The source stays the last shown one: a later video for another source reports that one.
    MakeReady();
    manager->ShowRewardedVideo(RewardSource::ChestReward);
    ads->CloseEarly();
    EXPECT_EQ(notes, std::vector<std::string>{"closed:7"}) << "closed before it paid out: no reward";
    Step();
    EXPECT_EQ(Reports("rewardedImpression").size(), 3u) << "no finish report without a reward";
}

TEST_F(AdsManagerTest, ARequestWithNoVideoReadyLoadsOneAndSaysTryLaterButNotifiesNobody) {
    BuildScreens();
    SettleScreens();
    StartAds();
    const int loads = ads->loadRequests;
    manager->ShowRewardedVideo(RewardSource::DailyPuzzleReward);
    EXPECT_EQ(ads->loadRequests, loads + 1);
    EXPECT_EQ(ads->showRequests, 0);
    auto toasts = dialogs->ActiveToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->Message(),
              Core::Localization::StringService::Get(Core::Enums::StringKeys::TOAST_LUTFEN_DAHA_SONRA_TEKRAR_DENEYIN));
    EXPECT_FALSE(dialogs->IsDialogOpen());
    EXPECT_TRUE(Reports("adShown").empty());

    // The video that arrives later is only announced; showing it is the caller's to ask again.
    ads->FinishLoad();
    StepSeconds(2.0f);
    EXPECT_EQ(notes, std::vector<std::string>{"loaded"});
    EXPECT_EQ(ads->showRequests, 0);
    EXPECT_EQ(dialogs->ActiveToasts().size(), 1u) << "the toast stays 2 s";
    StepSeconds(2.0f * Core::Ui::ToastUI::kFadeDuration + 0.1f);
    EXPECT_TRUE(dialogs->ActiveToasts().empty());
}

TEST_F(AdsManagerTest, AVideoThatFailsToDisplayIsLoadedAgainAtOnce) {
    StartAds();
    MakeReady();
    manager->ShowRewardedVideo(RewardSource::AdCoinReward);
    const int loads = ads->loadRequests;
    ads->FailDisplay();
    EXPECT_EQ(ads->loadRequests, loads + 1);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(manager->shouldRequestRewarded);
}

TEST_F(AdsManagerTest, WithoutAServiceRequestsOnlyTellThePlayerToTryLater) {
    BuildScreens();
    SettleScreens();
    manager = AdsManager::Create(Scene(), nullptr);
    EXPECT_FALSE(AdsManager::IsRewardedVideoLoaded());
    manager->ShowRewardedVideo(RewardSource::AdCoinReward);
    EXPECT_EQ(dialogs->ActiveToasts().size(), 1u);
    // A service installed later starts at once.
    auto scripted = std::make_unique<ScriptedAdvertisingService>();
    ads = scripted.get();
    manager->InstallService(std::move(scripted));
    EXPECT_TRUE(ads->sdkKey.has_value());
}

}  // namespace

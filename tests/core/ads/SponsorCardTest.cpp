#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/AdSettings.h"
#include "core/ads/AdsManager.h"
#include "core/ads/IAdvertisingService.h"
#include "engine/core/Printer.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "tests/core/ads/AdsTestSupport.h"
#include "ui/ads/AdsSetup.h"
#include "ui/ads/SponsorCardAdService.h"
#include "ui/ads/SponsorCardUI.h"

namespace {

using Core::Ads::AdsManager;
using Core::Enums::RewardSource;
using Core::Ui::SponsorCardAdService;
using Core::Ui::SponsorCardUI;

// The sponsor-card service on its own, with its notifications written down in order.
class SponsorCardServiceTest : public AdsTests::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        service = std::make_unique<SponsorCardAdService>(0.0f);
        Core::Ads::RewardedAdListeners l;
        l.loaded = [this](const Core::Ads::AdInfo&) { calls.push_back("loaded"); };
        l.loadFailed = [this](const std::string&, const Core::Ads::AdError&) { calls.push_back("loadFailed"); };
        l.failedToDisplay = [this](const Core::Ads::AdInfo&, const Core::Ads::AdError&) {
            calls.push_back("failedToDisplay");
        };
        l.displayed = [this](const Core::Ads::AdInfo&) { calls.push_back("displayed"); };
        l.hidden = [this](const Core::Ads::AdInfo&) { calls.push_back("hidden"); };
        l.rewardReceived = [this](const Core::Ads::AdInfo&, const Core::Ads::AdReward&) { calls.push_back("reward"); };
        service->SetRewardedListeners(std::move(l));
    }
    void TearDown() override {
        service.reset();
        AdsFixture::TearDown();
    }
    // Frames with the service ticked, as the manager does.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / Engine::Time::kFixedStep + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
            service->Tick(Engine::Time::kFixedStep);
        }
    }
    SponsorCardUI* LoadAndShow() {
        service->LoadRewardedAd(unit);
        Run(SponsorCardAdService::kLoadSeconds + 0.05f);
        EXPECT_TRUE(service->IsRewardedAdReady(unit));
        service->ShowRewardedAd(unit);
        calls.clear();
        return service->ActiveCard();
    }
    std::string CountText(SponsorCardUI* card) {
        return card->GetNode()->FindDeep("Count")->GetComponent<Engine::Text>()->text;
    }

    const std::string unit = Core::Ads::AdSettings::Current().rewardedAdUnitId;
    std::unique_ptr<SponsorCardAdService> service;
    std::vector<std::string> calls;
};

TEST_F(SponsorCardServiceTest, LoadsTakeAMomentAndFailAtTheSetRate) {
    struct Case {
        float rate;
        const char* outcome;
    };
    for (Case c : {Case{0.0f, "loaded"}, Case{1.0f, "loadFailed"}}) {
        SCOPED_TRACE(c.rate);
        calls.clear();
        service->SetFailRate(c.rate);
        service->LoadRewardedAd(unit);
        service->LoadRewardedAd(unit);  // a second ask while loading is the same load
        Run(0.9f);
        EXPECT_TRUE(calls.empty());
        Run(0.15f);
        EXPECT_EQ(calls, std::vector<std::string>{c.outcome});
        EXPECT_EQ(service->IsRewardedAdReady(unit), c.rate == 0.0f);
        if (c.rate == 0.0f) {
            service->ShowRewardedAd(unit);
            ASSERT_NE(service->ActiveCard(), nullptr);
            service->ActiveCard()->Close();
            Step();
        }
    }
}

TEST_F(SponsorCardServiceTest, TheSameSeedGivesTheSameRunOfLoads) {
    auto outcomes = [this] {
        Engine::Random::Instance().Seed(99);
        service->SetFailRate(0.5f);
        std::vector<std::string> run;
        for (int i = 0; i < 12; ++i) {
            calls.clear();
            service->LoadRewardedAd(unit);
            Run(1.05f);
            run.push_back(calls.at(0));
            if (calls[0] == "loaded") {
                service->ShowRewardedAd(unit);
                service->ActiveCard()->Close();
            }
        }
        return run;
    };
    auto first = outcomes();
    EXPECT_EQ(outcomes(), first);
    EXPECT_NE(std::count(first.begin(), first.end(), "loaded"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "loadFailed"), 0);
}

TEST_F(SponsorCardServiceTest, TheCardCountsDownThenPaysOutAndReportsHiddenWhenClosed) {
    SponsorCardUI* card = LoadAndShow();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetNode()->Parent(), Scene());
    Engine::Node* close = card->GetNode()->FindDeep(SponsorCardUI::kCloseButtonName);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(CountText(card), "5");
    EXPECT_FALSE(close->ActiveSelf());

    Run(2.6f);
    EXPECT_EQ(CountText(card), "3");
    EXPECT_NEAR(card->GetNode()->FindDeep("Progress")->GetComponent<Engine::Image>()->fillAmount, 0.48f, 0.02f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(close->ActiveSelf());

    Run(2.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"reward"});
    EXPECT_TRUE(close->ActiveSelf());
    Run(3.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"reward"}) << "the card waits for the player";

    Run(0.5f);  // let the button's pop settle so the tap lands on it
    Tap(close);
    EXPECT_EQ(calls, (std::vector<std::string>{"reward", "hidden"}));
    EXPECT_EQ(service->ActiveCard(), nullptr);
    EXPECT_EQ(Scene()->FindDeep(SponsorCardUI::kNodeName), nullptr);
    EXPECT_EQ(service->GetState(), SponsorCardAdService::State::Idle);
}

TEST_F(SponsorCardServiceTest, TheBackKeyClosesTheCardWithoutTheReward) {
    SponsorCardUI* card = LoadAndShow();
    ASSERT_NE(card, nullptr);
    Run(4.0f);
    EXPECT_TRUE(SponsorCardUI::IsShowing());
    PressBack();
    EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
    EXPECT_FALSE(SponsorCardUI::IsShowing());
    Run(3.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
    EXPECT_EQ(Scene()->FindDeep(SponsorCardUI::kNodeName), nullptr);
}

TEST_F(SponsorCardServiceTest, TheCardTakesEveryTouchAndSitsAboveTheDialogs) {
    BuildScreens();
    SettleScreens();
    SponsorCardUI* card = LoadAndShow();
    ASSERT_NE(card, nullptr);
    Step();
    for (Engine::Vec2 at : {Engine::Vec2{0, 0}, Engine::Vec2{-500, 900}, Engine::Vec2{500, -900}}) {
        Engine::Node* top = runtime->Events().RaycastTop(at);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->IsChildOf(card->GetNode())) << top->Path();
    }
    EXPECT_GT(card->GetNode()->SortingOrder(), Core::Ui::DialogController::kToastOrder);
}

TEST_F(SponsorCardServiceTest, ShowingWithNothingReadyOrNowhereToShowFailsToDisplay) {
    service->ShowRewardedAd(unit);
    EXPECT_EQ(calls, std::vector<std::string>{"failedToDisplay"});
    calls.clear();
    service->SetCardParent([] { return static_cast<Engine::Node*>(nullptr); });
    service->LoadRewardedAd(unit);
    Run(1.05f);
    service->ShowRewardedAd(unit);
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "failedToDisplay"}));
    EXPECT_EQ(service->GetState(), SponsorCardAdService::State::Idle);
}

TEST_F(SponsorCardServiceTest, TheCardSpeaksTheCurrentLanguage) {
    Engine::Random::Instance().QueueIntDraws({0});
    SponsorCardUI* card = LoadAndShow();
    ASSERT_NE(card, nullptr);
    const auto& sponsor = SponsorCardUI::Catalogue()[0];
    EXPECT_EQ(card->SponsorId(), sponsor.id);
    EXPECT_EQ(card->GetNode()->Find("Panel/Title/Label")->GetComponent<Engine::Text>()->text, sponsor.titleTurkish);
    EXPECT_EQ(card->GetNode()->Find("Panel/Line/Label")->GetComponent<Engine::Text>()->text, sponsor.lineTurkish);
    card->Close();
    Step();
    Core::Localization::LanguageManager::ChangeLanguage(Core::Enums::GameLanguage::English);
    Engine::Random::Instance().QueueIntDraws({0});
    card = LoadAndShow();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetNode()->Find("Panel/Title/Label")->GetComponent<Engine::Text>()->text, sponsor.titleEnglish);
    EXPECT_EQ(card->GetNode()->Find("Panel/Line/Label")->GetComponent<Engine::Text>()->text, sponsor.lineEnglish);
    for (const auto& s : SponsorCardUI::Catalogue())
        EXPECT_TRUE(Engine::Resources::Instance().FindFile(s.sprite, {".svg"})) << s.sprite;
}

TEST(SponsorCardFailRate, OnlyRatesBetweenZeroAndOneAreTaken) {
    struct Case {
        const char* text;
        std::optional<float> rate;
    };
    const Case cases[] = {{"0", 0.0f},
                          {"1", 1.0f},
                          {"0.25", 0.25f},
                          {" 0.5 ", 0.5f},
                          {"-0.1", std::nullopt},
                          {"1.5", std::nullopt},
                          {"abc", std::nullopt},
                          {"", std::nullopt},
                          {"nan", std::nullopt},
                          {"0.5x", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(SponsorCardAdService::ParseFailRate(c.text), c.rate) << '"' << c.text << '"';

    std::vector<std::string> lines;
    auto previous = Engine::Printer::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    setenv(SponsorCardAdService::kFailRateVariable, "2", 1);
    EXPECT_EQ(SponsorCardAdService().FailRate(), 0.0f);
    setenv(SponsorCardAdService::kFailRateVariable, "0.75", 1);
    EXPECT_EQ(SponsorCardAdService().FailRate(), 0.75f);
    unsetenv(SponsorCardAdService::kFailRateVariable);
    Engine::Printer::SetSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("VOKARIN_AD_FAIL_RATE"), std::string::npos);
}

// The whole path the game takes: the manager with the sponsor-card service, as the game builds it.
TEST_F(SponsorCardServiceTest, AWatchedCardPaysOutThroughTheManager) {
    AdsManager* manager = Core::Ads::CreateAdsManager(Scene());
    ASSERT_NE(manager, nullptr);
    Listen(manager);
    StepSeconds(AdsManager::kCallbackRegistrationDelay + SponsorCardAdService::kLoadSeconds + 0.2f);
    EXPECT_EQ(notes, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(AdsManager::IsRewardedVideoLoaded());

    manager->ShowRewardedVideo(RewardSource::AdCoinReward);
    StepSeconds(SponsorCardUI::kCountdownSeconds + 0.1f);
    EXPECT_EQ(notes, (std::vector<std::string>{"loaded", "finished:0"}));
    PressBack();
    EXPECT_EQ(notes, (std::vector<std::string>{"loaded", "finished:0", "closed:0"}));
    StepSeconds(SponsorCardAdService::kLoadSeconds + 0.1f);
    EXPECT_EQ(notes.back(), "loaded") << "the next card is loaded after the last one closed";
    EXPECT_EQ(Reports("rewardedImpression"),
              (std::vector<std::string>{"source=0 action=click", "source=0 action=finish"}));
}

}  // namespace

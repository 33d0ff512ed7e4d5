#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ads/IAdvertisingService.h"
#include "engine/scene/Object.h"

namespace Engine {
class Node;
}

namespace Core::Ui {

class SponsorCardUI;

// The desktop's advertising service. A "video" is one of our own sponsor cards: loading takes a
// moment and may fail (at the rate of $VOKARIN_AD_FAIL_RATE, 0 by default), showing puts the card
// over everything; its count-down pays out the reward and closing it reports hidden.
class SponsorCardAdService : public Ads::IAdvertisingService {
public:
    static constexpr const char* kNetworkName = "VokarinSponsorCards";
    static constexpr const char* kFailRateVariable = "VOKARIN_AD_FAIL_RATE";
    static constexpr float kLoadSeconds = 1.0f;

    enum class State { Idle, Loading, Ready, Showing };

    // Where this service puts its card. Empty: the current scene's root.
    void SetCardParent(std::function<Engine::Node*()> parent) { cardParent = std::move(parent); }
    static Engine::Node* DefaultCardParent();

    // A rate in [0, 1] from text; nullopt for anything else.
    static std::optional<float> ParseFailRate(std::string_view text);
    // $VOKARIN_AD_FAIL_RATE, or 0 when it is unset or unreadable (an unreadable one is logged).
    static float FailRateFromEnvironment();

    SponsorCardAdService();
    explicit SponsorCardAdService(float failRate);
    ~SponsorCardAdService() override;

    void SetFailRate(float rate);
    float FailRate() const { return failRate; }
    State GetState() const { return state; }
    // The card on screen, or null.
    SponsorCardUI* ActiveCard() const;

    // ---- IAdvertisingService ----
    void SetInitializedListener(std::function<void()> listener) override { initializedListener = std::move(listener); }
    void Initialize(const std::string& sdkKey) override;
    bool IsInitialized() const override { return initialized; }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetHasUserConsent(bool granted) override { consent = granted; }
    void ShowMediationDebugger() override;
    void SetRewardedListeners(Ads::RewardedAdListeners newListeners) override { listeners = std::move(newListeners); }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    std::string NetworkName(const std::string& adUnitId) const override;
    void Tick(float dt) override;

private:
    std::function<Engine::Node*()> cardParent;
    Ads::AdInfo Info() const { return Ads::AdInfo{adUnitId, kNetworkName}; }
    void FinishLoading();
    void CardRewardEarned();
    void CardClosed();
    void DetachCard();

    float failRate = 0.0f;
    State state = State::Idle;
    bool initializing = false;
    bool initialized = false;
    bool consent = false;
    std::string userId;
    std::string adUnitId;
    float loadTimer = 0.0f;
    std::function<void()> initializedListener;
    Ads::RewardedAdListeners listeners;
    Engine::Ref<SponsorCardUI> card;
};

}  // namespace Core::Ui

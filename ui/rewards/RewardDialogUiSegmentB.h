#pragma once

#include "core/enums/RewardSource.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"
#include "ui/dialogs/DialogArguments.h"

namespace Engine {
class Button;
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// Plays the pot sound when the offer dialog's coins land in the header.
class RewardSegmentBGoldAnimationHelper {
public:
    static constexpr const char* kSound = "BonusCoinPot1";
    static void CoinAnimationCallback();
};

// The level-progress coin reward, offer look: a big pile of coins in a turning light, the amount,
// and either "x2" for a sponsor card plus a plain continue, or (without a card to show) one
// get-reward button. A watched card doubles the coins and the amount counts up to the new sum.
class RewardDialogUiSegmentB : public Engine::Component,
                               public DialogArguments::IRewardDialog,
                               public DialogArguments::IUnclaimedReward {
public:
    static constexpr float kCountUpSeconds = 1.0f;
    static constexpr const char* kIntroSound = "RewardIntro";
    static constexpr const char* kCounterSound = "RewardX2Counter";

    static Engine::Node* CreateTemplate(Engine::Node* parent);

    void SetArguments(const Data::RewardList& rewards, Enums::RewardSource source) override {
        Initialize(rewards, source);
    }
    void Initialize(const Data::RewardList& rewards, Enums::RewardSource source);
    void GrantUnclaimed() override;

    void X2ButtonTapped();
    void ContinueButtonTapped();
    void GetRewardButton();

    void RewardedVideoFinished(Enums::RewardSource source);
    void RewardedVideoClosed(Enums::RewardSource source);

    int CoinCount() const { return coinCount; }
    bool IsClaimed() const { return claimed; }
    bool IsCountingUp() const { return countingUp; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // ---- the views, set by the template ----
    Engine::Text* coinText = nullptr;
    Engine::Node* coinPicture = nullptr;
    Engine::Node* lightEffect = nullptr;
    Engine::ParticleEmitter* starBurst = nullptr;
    Engine::Button* x2Button = nullptr;
    Engine::Button* continueButton = nullptr;
    Engine::Button* getRewardButton = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

private:
    void Close();
    void Subscribe();
    void Unsubscribe();

    Enums::RewardSource rewardSource = Enums::RewardSource::LevelProgressionReward;
    int coinCount = 0;
    bool claimed = false;
    bool rewarded = false;
    bool countingUp = false;
    float countTime = 0.0f;
    bool subscribed = false;
};

}  // namespace Core::Ui

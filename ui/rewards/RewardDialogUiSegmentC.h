#pragma once

#include "core/enums/RewardSource.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"
#include "ui/dialogs/DialogArguments.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The level-progress coin reward, side-by-side look: the coins on offer on a small pile, twice as
// many on a big one in the light, with "x2" for a sponsor card between them. A watched card brings
// the big pile to the middle; without a card to show only the small pile is offered.
class RewardDialogUiSegmentC : public Engine::Component,
                               public DialogArguments::IRewardDialog,
                               public DialogArguments::IUnclaimedReward {
public:
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.4f;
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
    void RewardedVideoClosed(Enums::RewardSource) {}

    int CoinCount() const { return coinCount; }
    bool IsClaimed() const { return claimed; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // ---- the views, set by the template ----
    Engine::Node* firstPile = nullptr;
    Engine::Node* secondPile = nullptr;
    Engine::Node* lightEffect = nullptr;
    Engine::Node* marks = nullptr;
    Engine::Text* lowText = nullptr;
    Engine::Text* highText = nullptr;
    Engine::Button* x2Button = nullptr;
    Engine::Button* continueButton = nullptr;
    Engine::Button* getRewardButton = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

private:
    void Close();
    void Bob(Engine::Node* pile, float delay);
    void StopBobbing(Engine::Node* pile);

    Enums::RewardSource rewardSource = Enums::RewardSource::LevelProgressionReward;
    int coinCount = 0;
    bool claimed = false;
    bool rewarded = false;
    bool subscribed = false;
    Engine::Tween firstBob, secondBob;
};

}  // namespace Core::Ui

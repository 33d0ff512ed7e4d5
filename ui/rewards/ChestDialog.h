#pragma once

#include "core/enums/RewardSource.h"
#include "core/enums/RewardType.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "ui/dialogs/DialogArguments.h"

namespace Engine {
class Animator;
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The chest found on the progress map: watching a sponsor card opens it. Chests alternate between
// one hint and 75 coins, starting with the hint; skipping leaves it closed and grants nothing.
class ChestDialog : public Engine::Component, public DialogArguments::IUnclaimedReward {
public:
    static constexpr float kWatchButtonDelay = 0.1f;
    static constexpr float kSkipButtonDelay = 4.0f;
    static constexpr float kGetRewardDelay = 0.1f;
    static constexpr const char* ChestOpenTriggerString = "AdRewarded";

    static Engine::Node* CreateTemplate(Engine::Node* parent);
    // What the chest holds for a player who has collected count chests: a hint on even counts,
    // coins on odd ones.
    static Enums::RewardType ChestRewardFor(int collectedChestCount);
    static int CollectedChestCount();

    void Initialize() {}
    void ClaimChestButtonTapped();
    void SkipChestButtonTapped();
    void CompleteDialogueButton();
    void GrantUnclaimed() override;

    void RewardedVideoFinished(Enums::RewardSource source);
    void RewardedVideoClosed(Enums::RewardSource source);

    bool IsVideoWatched() const { return watched; }

    void OnEnable() override;
    void OnDestroy() override;

    // ---- the views, set by the template ----
    Engine::Node* closedChest = nullptr;
    Engine::Node* openChest = nullptr;
    Engine::Animator* chestAnimator = nullptr;
    Engine::Image* rewardPicture = nullptr;
    Engine::Text* rewardCountText = nullptr;
    Engine::Node* lightEffect = nullptr;
    Engine::Button* claimChestButton = nullptr;
    Engine::Button* skipChestButton = nullptr;
    Engine::Button* completeDialogueButton = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

private:
    Engine::Routine ShowButtons();
    Engine::Routine SkipAfterWait();
    Engine::Routine Opened();
    void Grant(bool animated);
    void Subscribe();
    void Unsubscribe();
    void ShowNextLevelButton();

    Enums::RewardType reward = Enums::RewardType::Hint;
    int rewardCount = 1;
    bool tapped = false;
    bool watched = false;
    bool opened = false;
    bool closed = false;
    bool subscribed = false;
    Engine::RoutineHandle skipTimer;
};

}  // namespace Core::Ui

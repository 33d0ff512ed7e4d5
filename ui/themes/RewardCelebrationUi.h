#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "ui/dialogs/DialogArguments.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

namespace Core::Ui {

// The theme-unlock celebration: drums, a white burst, the new theme's card popping in with its
// place in the catalogue ("4."), stars and confetti, a fanfare. The theme becomes the player's
// and is switched on (without the change sound) 0.85 s in; the view behind is told when the
// celebration starts and when it is over, and the dialog closes itself.
class RewardCelebrationUi : public Engine::Component,
                            public DialogArguments::IRewardCelebrationDialog,
                            public DialogArguments::IUnclaimedReward {
public:
    static constexpr float kGrantDelay = 0.85f;
    static constexpr float kWhiteFade = 0.6f;
    static constexpr float kPanelFade = 0.1f;
    static constexpr float kFanfareDelay = 0.5f;

    static void RegisterTemplate();
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    // Queues the celebration with listener as its callback; null without the template.
    static Engine::Node* Open(Interfaces::IRewardCelebrationCallback* listener);
    static bool IsShowing();

    void Initialize(Interfaces::IRewardCelebrationCallback* listener);
    void SetArguments(Interfaces::IRewardCelebrationCallback* listener) override { Initialize(listener); }
    void GrantUnclaimed() override;

    // The panel animation's events.
    void CelebrationPlayStarSound();
    void CelebrationStartMiddleConfetti();
    void CelebrationFinished();

    int ThemeId() const { return themeId; }
    const Engine::Text* SectorText() const { return sectorText; }

    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Routine Sequence();
    Engine::Routine PanelAnimation();
    void Grant();

    Interfaces::IRewardCelebrationCallback* listener = nullptr;
    Engine::FadeGroup* rootGroup = nullptr;
    Engine::Image* whiteBackground = nullptr;
    Engine::FadeGroup* panelGroup = nullptr;
    Engine::Node* panel = nullptr;
    Engine::Image* preview = nullptr;
    Engine::Text* nameText = nullptr;
    Engine::Text* sectorText = nullptr;
    Engine::Node* rays = nullptr;
    Engine::ParticleEmitter* stars = nullptr;
    Engine::ParticleEmitter* confetti = nullptr;
    int themeId = -1;
    bool granted = false;
    bool finished = false;
    bool started = false;
};

}  // namespace Core::Ui

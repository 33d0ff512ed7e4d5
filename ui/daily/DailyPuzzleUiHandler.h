#pragma once

#include "core/data/DataManager.h"
#include "core/models/Level.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

namespace Core::Ui {

// The daily puzzle's own header: what the day pays, sliding in over the coin counter once the
// board is up; and the result at the end: confetti and the reward dialog with the day's rewards.
class DailyPuzzleUiHandler : public Engine::Component {
public:
    static constexpr float kShownY = -10.0f;
    static constexpr float kSlideDuration = 0.5f;
    static constexpr float kFadeInDuration = 0.25f;
    static constexpr float kPopScale = 1.2f;
    static constexpr float kPopHalf = 0.15f;
    static constexpr float kResultDialogWait = 0.5f;
    static constexpr float kConfettiLife = 2.5f;

    // The "DailyPuzzleHeaderCanvas" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    static DailyPuzzleUiHandler* Instance();

    // ---- parts ----
    Engine::Node* header = nullptr;
    Engine::FadeGroup* headerGroup = nullptr;
    Engine::Node* firstReward = nullptr;
    Engine::Text* firstRewardText = nullptr;
    Engine::Node* secondReward = nullptr;
    Engine::Image* secondRewardImage = nullptr;
    Engine::Text* secondRewardText = nullptr;
    Engine::ParticleEmitter* confetti = nullptr;

    // The rewards of the day being played, taken when it started.
    Data::RewardList rewards;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void DailyPuzzleStarted();
    void LevelStarted(const Models::Level& level);
    void DailyPuzzleFinished();
    void DailyPuzzleQuited();
    // Called by the finish screen: confetti, then the reward dialog.
    void ShowResult();
    bool IsShowingResult() const { return showingResult; }
    // Leaving the level: the confetti rain stops and what is in the air goes.
    void StopConfetti();

private:
    Engine::Routine Entrance();
    Engine::Routine Pop(Engine::Node* reward);
    Engine::Routine Result();
    Engine::Routine Leave();
    float HiddenY() const;
    void Subscribe();
    void Unsubscribe();

    Engine::RoutineHandle entrance;
    Engine::Tween slide;
    Engine::Tween fade;
    bool claimed = false;
    bool subscribed = false;
    bool showingResult = false;
    bool leaving = false;
};

}  // namespace Core::Ui

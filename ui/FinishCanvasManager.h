#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/enums/BrainAnimationType.h"
#include "core/interfaces/IBrainAnimationCallback.h"
#include "core/interfaces/IBravoCelebrationCallback.h"
#include "core/interfaces/IRewardCelebrationCallback.h"
#include "core/models/Level.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine
class BravoManager;
class LevelFeedbackHandler;
namespace Core::Ui {
class BrainSystemProgressUi;
}
class NewProgressMapUi;

// One letter cube of the finish greeting.
class GreetingBoxUI : public Engine::Component {
public:
    static constexpr float kJumpInterval = 2.5f;
    static GreetingBoxUI* Create(Engine::Node* parent, const std::string& letter, float edge, Engine::Vec2 position);
    void StartJumping(float delay);
    void StopJumping();
    Engine::Text* letter = nullptr;

private:
    Engine::Routine JumpLoop(float delay);
    Engine::RoutineHandle jumping;
};

// The greeting word over the finished board, a row of bouncing letter cubes.
class FinishGreetingAnimator : public Engine::Component {
public:
    static constexpr float kFade = 0.2f;
    static constexpr float kStagger = 0.05f;
    static constexpr float kWidthShare = 0.86f;

    void StartGreetingAnimation();
    void Animate();
    void StopGreetingAnimation();
    // The greeting word for the device date: a holiday wish on the two Bayram weeks of 2019.
    static std::string GreetingText(int year, int month, int day);

    Engine::FadeGroup* group = nullptr;
    float parentWidth = 1080.0f;
    const std::vector<GreetingBoxUI*>& Boxes() const { return boxes; }

private:
    void RemoveBoxes();
    std::vector<GreetingBoxUI*> boxes;
    bool active = false;
    bool bouncing = false;
};

// What the player sees after the last word: the bravo cheer over a dark layer, the greeting and the
// next-level button (or an automatic move on for the players who get one).
class FinishCanvasManager : public Engine::Component,
                            public Core::Interfaces::IBravoCelebrationCallback,
                            public Core::Interfaces::IBrainAnimationCallback,
                            public Core::Interfaces::IRewardCelebrationCallback {
public:
    static constexpr float kDarkFadeIn = 0.5f;
    static constexpr float kDarkAlpha = 215.0f / 255.0f;
    static constexpr float kDarkFadeOut = 0.3f;
    // Orders within the "Default" layer while a level's finish is on screen.
    static constexpr int kDarkLayerOrder = 3;
    static constexpr int kContentOrder = 5;
    static constexpr int kBoardOrder = 5;
    static constexpr int kGreetingOrder = 25;
    static constexpr int kFinishViewOrder = 28;
    static constexpr int kHeaderOrder = 30;
    static constexpr int kFooterOrder = 55;
    static constexpr float kCoreSequenceWait = 0.3f;
    static constexpr float kParticleWait = 0.2f;
    static constexpr float kButtonStartScale = 0.7f;

    static FinishCanvasManager* Create(Engine::Node* parent);
    static FinishCanvasManager* Instance();

    Engine::FadeGroup* group = nullptr;
    Engine::Image* darkLayer = nullptr;
    Engine::Node* nextLevelButton = nullptr;
    Engine::Text* nextLevelText = nullptr;
    Engine::ParticleEmitter* nextButtonSparkle = nullptr;
    FinishGreetingAnimator* greeting = nullptr;
    LevelFeedbackHandler* feedback = nullptr;
    BravoManager* bravo = nullptr;
    Core::Ui::BrainSystemProgressUi* brainProgress = nullptr;
    // Where the brain stands on the finish panel.
    static constexpr Engine::Vec2 kBrainHome{0.0f, 665.0f};
    // Opens the theme celebration after the brain map when the level also unlocks a theme; false
    // when there is none (the map then raises BrainClaimed itself).
    bool OpenThemeCelebrationAfterBrainUnlock();
    NewProgressMapUi* progressMap = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // hub events
    void LevelFinished(const Core::Models::Level& level);
    void LevelStarted(const Core::Models::Level& level);
    void LevelWillQuit() {}
    void LevelQuited();
    void RewardClaimed();
    void StartFinishPanelAnimation(bool showBrainProgress, bool brainUnlocked);
    void AnimateProgressMapAppearance(float waitAmount);

    // The theme-unlock celebration, with this view as its callback. afterBrainUnlock: opened by the
    // brain map's continue button, so its end claims the brain rank.
    void OpenThemeUnlockCelebration(bool afterBrainUnlock = false);
    void CelebrationStarted() override;
    void CelebrationFinished() override;

    void BravoAnimationStarted() override {}
    void BravoAnimationFinished() override;

    void BrainAnimationStarted(Core::Enums::BrainAnimationType type) override;
    void BrainAnimationCompleted(Core::Enums::BrainAnimationType type) override;
    // The words fly into the brain and its fill climbs (to an unlock or a checkpoint).
    void AnimateBrainFill(bool brainUnlocked);
    // What the brain ranks said the finished level earns.
    Core::Enums::BrainAnimationType BrainAnimationOfThisFinish() const { return brainAnimation; }

    void StartNextLevelButtonShowAnimation();
    // The progress map's gold node was solved: opens the level-progress reward when one is due.
    bool CheckForRewards();
    void NextLevelButtonTapped();
    void ShowNextLevelButtonAnimated(float nextButtonWaitDuration, float sliderDuration, float nextLevelWaitDuration);

    // The level index the finish is about; -1 once the catalogue has no level left.
    static int CurrentLevelIndex();
    bool IsNextLevelButtonShown() const;

private:
    void InitializeNextLevelButton();
    void FadeInDarkLayer(float duration);
    void FadeOutDarkLayer();
    // The finish draws the game's layers in its own order: the dark layer behind the board, the
    // words, the greeting and the finish view, the header and the footer in front.
    void PrepareForLevelFinish();
    // Back to drawing in the screens' own order (after the dark layer has faded out).
    void RevertLayers();
    void HideAll();
    void CleanUp();
    void LoadNextLevel();
    Engine::Routine CoreSequence();
    Engine::Routine ProgressMapAppearance(float waitAmount);
    Engine::Routine NextLevelButtonSequence(float buttonWait, float sliderDuration, float nextLevelWait);

    std::optional<Core::Models::Level> finishedLevel;
    Core::Enums::BrainAnimationType brainAnimation = Core::Enums::BrainAnimationType::None;
    Engine::RoutineHandle coreSequence;
    Engine::RoutineHandle nextLevelSequence;
    Engine::RoutineHandle mapSequence;
    bool waitingForTap = false;
    bool subscribed = false;
    bool celebrationAfterBrainUnlock = false;
};

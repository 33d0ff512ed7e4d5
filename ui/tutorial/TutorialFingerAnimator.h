#pragma once

#include <vector>

#include "core/models/Level.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {
class Animator;
class FadeGroup;
class Image;
}  // namespace Engine

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace Core::Ui {

// The tutorial's tracing hand, for a word in a straight run: it lands on the first letter with a
// press, slides to the last one at a pace set by the word's length, fades and starts over until
// stopped or until one of its letters is gone.
class TutorialFingerAnimator : public Engine::Component {
public:
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kLandScale = 1.5f;
    static constexpr float kLandDuration = 0.15f;
    static constexpr float kFadeInDuration = 0.1f;
    static constexpr float kPressWait = 0.4f;
    static constexpr float kMovePerLetter = 0.15f;
    static constexpr float kRestWait = 0.4f;
    static constexpr float kFadeOutDuration = 0.1f;
    // Faded nearly, not fully, out: a zero-alpha group would stop drawing and lose its place.
    static constexpr float kFadedAlpha = 0.001f;

    // ---- set by the overlay that owns the finger ----
    Engine::Node* fingerTransform = nullptr;
    Engine::FadeGroup* fingerGroup = nullptr;
    Engine::Animator* fingerAnimator = nullptr;
    Engine::Image* handImage = nullptr;
    const char* hand1Sprite = "Sprites/Instruction/Finger";

    // ---- state ----
    bool stopAnimation = true;
    Engine::Ref<Engine::Node> startPosition;
    Engine::Ref<Engine::Node> endPosition;
    int durationMultiplier = 0;

    void InitializeFingerAnimation(GameSystem::UI::LetterBox::LetterBoxUi* first,
                                   GameSystem::UI::LetterBox::LetterBoxUi* last, int letterCount);
    void CleanAnimationLoop();
    void LevelFinished(const Models::Level& level);
    bool IsLooping() const { return loop.IsRunning(); }

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine BeginLater();
    Engine::Routine Loop();

    void KillTweens();

    Engine::RoutineHandle starter;
    Engine::RoutineHandle loop;
    Engine::Tween scaleTween;
    Engine::Tween fadeTween;
    Engine::Tween moveTween;
    bool subscribed = false;
};

// The same hand for a falling-words board, where a word's letters need not lie in a line: it
// visits every letter in turn.
class TutorialFingerAnimatorForFallingWords : public Engine::Component {
public:
    static constexpr float kMovePerPosition = 0.2f;

    Engine::Node* fingerTransform = nullptr;
    Engine::FadeGroup* fingerGroup = nullptr;
    Engine::Animator* fingerAnimator = nullptr;
    Engine::Image* handImage = nullptr;
    const char* hand1Sprite = "Sprites/Instruction/Finger";

    bool stopAnimation = true;
    // Canvas positions of the letters, already moved onto the fingertip's spot.
    std::vector<Engine::Vec2> letterPositionList;

    // positions: canvas positions of the letters, in order; boxWidth: a letter cell's width on
    // the canvas.
    void InitializeFingerAnimation(const std::vector<Engine::Vec2>& positions, float boxWidth);
    void CleanAnimationLoop();
    void LevelFinished(const Models::Level& level);
    bool IsLooping() const { return loop.IsRunning(); }

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine BeginLater();
    Engine::Routine Loop();

    void KillTweens();

    Engine::RoutineHandle starter;
    Engine::RoutineHandle loop;
    Engine::Tween scaleTween;
    Engine::Tween fadeTween;
    Engine::Sequence path;
    bool subscribed = false;
};

}  // namespace Core::Ui

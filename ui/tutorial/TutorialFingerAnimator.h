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

// What both tracing hands share: the finger's parts, the start after a short delay on the
// "Dialogs" layer, the loop that starts over until stopped, and the clean-up.
class TutorialFingerBase : public Engine::Component {
public:
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kLandScale = 1.5f;
    static constexpr float kLandDuration = 0.15f;
    static constexpr float kFadeInDuration = 0.1f;
    static constexpr float kPressWait = 0.4f;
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

    bool stopAnimation = true;

    void CleanAnimationLoop();
    void LevelFinished(const Models::Level& level);
    bool IsLooping() const { return loop.IsRunning(); }

    void Start() override;
    void OnDestroy() override;

protected:
    // Starts the loop after the short delay, replacing a running one.
    void BeginSoon();
    // One pass of the hand; the base repeats it until stopped. Clears goOn to stop for good.
    virtual Engine::Routine Pass(bool& goOn) = 0;
    // Lands the hand at a canvas spot: big, shrinking onto it while it fades in, then one press.
    void Land(Engine::Vec2 at);
    void FadeOut();
    virtual void KillTweens();

    Engine::Tween scaleTween;
    Engine::Tween fadeTween;

private:
    Engine::Routine BeginLater();
    Engine::Routine Loop();

    Engine::RoutineHandle starter;
    Engine::RoutineHandle loop;
    bool subscribed = false;
};

// The tutorial's tracing hand, for a word in a straight run: it lands on the first letter with a
// press, slides to the last one at a pace set by the word's length, fades and starts over until
// stopped or until one of its letters is gone.
class TutorialFingerAnimator : public TutorialFingerBase {
public:
    static constexpr float kMovePerLetter = 0.15f;

    Engine::Ref<Engine::Node> startPosition;
    Engine::Ref<Engine::Node> endPosition;
    int durationMultiplier = 0;

    void InitializeFingerAnimation(GameSystem::UI::LetterBox::LetterBoxUi* first,
                                   GameSystem::UI::LetterBox::LetterBoxUi* last, int letterCount);

protected:
    Engine::Routine Pass(bool& goOn) override;
    void KillTweens() override;

private:
    Engine::Tween moveTween;
};

// The same hand for a falling-words board, where a word's letters need not lie in a line: it
// visits every letter in turn.
class TutorialFingerAnimatorForFallingWords : public TutorialFingerBase {
public:
    static constexpr float kMovePerPosition = 0.2f;

    // Canvas positions of the letters, already moved onto the fingertip's spot.
    std::vector<Engine::Vec2> letterPositionList;

    // positions: canvas positions of the letters, in order; boxWidth: a letter cell's width on
    // the canvas.
    void InitializeFingerAnimation(const std::vector<Engine::Vec2>& positions, float boxWidth);

protected:
    Engine::Routine Pass(bool& goOn) override;
    void KillTweens() override;

private:
    Engine::Sequence path;
};

}  // namespace Core::Ui

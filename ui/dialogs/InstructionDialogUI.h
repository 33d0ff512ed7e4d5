#pragma once

#include <functional>
#include <string>

#include "core/enums/PowerUpType.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"
#include "ui/dialogs/DialogArguments.h"
#include "ui/dialogs/PointerArt.h"

namespace Engine {
class Animator;
class Button;
class FadeGroup;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The instruction bubble: lifts one object (a footer button, or the progress map's chest) above
// a dark layer and points at it, with a bouncing arrow and a text panel (dictionary and rewarded
// buttons), a speech bubble and a tapping finger (hint, shuffle, reveal), or a bare bubble (the
// chest). A power-up's own button stays tappable through the dark layer; tapping it closes the
// bubble.
class InstructionDialogUI : public Engine::Component, public DialogArguments::IInstructionDialog {
public:
    static constexpr Engine::DrawLayer kTargetLayer = Engine::DrawLayer::Dialogs;
    static constexpr int kTargetOrder = 100;
    static constexpr int kFingerOrder = 120;
    static constexpr float kFingerDelay = 4.0f;
    static constexpr float kFingerFadeDuration = 0.2f;
    static constexpr float kArrowLowRaise = 40.0f;
    static constexpr float kArrowHighRaise = 80.0f;
    static constexpr float kArrowMoveDuration = 0.4f;
    static constexpr float kArrowStepWait = 0.4f;
    static constexpr float kHighlightFadeDuration = 1.2f;
    static constexpr float kHighlightStepWait = 1.23f;
    // Where the finger sits against the target, in halves of the target's height.
    static constexpr float kFingerOffset = 0.3f;
    static constexpr const char* kHighlightChild = "Highlight";
    static constexpr const char* kStartAnimation = PointerArt::kStartAnimation;
    static constexpr const char* kStopAnimation = PointerArt::kStopAnimation;
    static constexpr const char* kInstructionSound = "Instruction";

    // The "InstructionDialog" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);

    // ---- the dialog's parts ----
    Engine::Button* darkLayerButton = nullptr;
    Engine::Node* instructionPanelTransform = nullptr;
    Engine::Text* instructionText = nullptr;
    Engine::Button* doneButton = nullptr;
    Engine::Node* arrowTransform = nullptr;
    // Sits at the tip of the bubble's tail; the bubble's body slides sideways to stay on screen.
    Engine::Node* messageBubbleTransform = nullptr;
    Engine::Node* messageBubbleBody = nullptr;
    Engine::Text* messageBubbleText = nullptr;
    // Sits at the fingertip.
    Engine::Node* fingerTransform = nullptr;
    Engine::FadeGroup* fingerGroup = nullptr;
    Engine::Animator* fingerAnimator = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

    // ---- state ----
    Engine::Ref<Engine::Node> targetTransform;
    std::string instruction;
    Enums::PowerUpType powerUpType = Enums::PowerUpType::Dictionary;
    bool isInitialized = false;
    bool animating = false;
    // The arrow's bounce ends, canvas units: low and high.
    Engine::Vec2 fingerPositionMin{0, 0};
    Engine::Vec2 fingerPositionMax{0, 0};

    void SetArguments(Engine::Node* targetTransform, const std::string& message, Enums::PowerUpType powerUpType,
                      bool isRelatedToPowerUps) override;
    void Initialize(Engine::Node* target, const std::string& instructionText, Enums::PowerUpType type,
                    bool isRelatedToPowerUps);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PowerUpButtonTapped(Enums::PowerUpType type);
    void DoneButtonTapped();
    // The level under a power-up bubble ended or was left: the bubble goes quietly with it.
    void LevelLeft();

    bool IsArrowBouncing() const { return arrowLoop.IsRunning(); }
    bool IsHighlightPulsing() const { return highlightLoop.IsRunning(); }
    bool IsFingerShowing() const { return fingerShowing; }
    Engine::Image* HighlightImage() const { return highlightImage.Get(); }

private:
    void ShowForPowerUp();
    // Leaves without a fade and turns the dialog layer off for whatever comes next.
    void DismissAtOnce();
    void PointWithArrow(float h, float s);
    void PointWithFinger(float h);
    void LiftTarget(Engine::Node* target);
    void DropTarget();
    void CleanUp();
    void Subscribe();
    void Unsubscribe();
    // Puts the bubble's tail tip at canvasTip and keeps its body inside the screen.
    void PlaceBubble(Engine::Vec2 canvasTip);
    // As PlaceBubble, raised where needed so the bubble leaves the board's cells and the slots clear.
    void PlaceBubbleClearOfPlay(Engine::Vec2 canvasTip);
    Engine::Routine BounceArrow();
    Engine::Routine PulseHighlight();
    Engine::Routine ShowFingerLater();

    Engine::Ref<Engine::Image> highlightImage;
    Engine::RoutineHandle arrowLoop;
    Engine::RoutineHandle highlightLoop;
    Engine::RoutineHandle fingerDelay;
    Engine::Tween arrowMove;
    Engine::Tween highlightFade;
    Engine::Tween fingerFade;
    bool subscribed = false;
    bool fingerShowing = false;
    bool closing = false;
    // What the target drew with before it was lifted, put back when it is dropped.
    bool targetHadOverride = false;
    Engine::DrawLayer targetLayer = Engine::DrawLayer::Default;
    int targetOrder = 0;
};

}  // namespace Core::Ui

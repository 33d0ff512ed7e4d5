#pragma once

#include <vector>

#include "core/models/Level.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
class Image;
class Text;
}  // namespace Engine

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace Core::Ui {

class TutorialFingerAnimator;
class TutorialFingerAnimatorForFallingWords;

// The first level's guide: the board goes dark, one word at a time is lit and made the only one
// that can be swiped, a hand traces it and a bubble names it. It removes itself when the level
// ends or is left.
class TutorialManager : public Engine::Component {
public:
    static constexpr Engine::DrawLayer kLayer = Engine::DrawLayer::LetterBox;
    static constexpr int kOrder = 10;
    static constexpr float kStartWait = 0.75f;
    static constexpr float kOverlayFadeIn = 0.3f;
    static constexpr float kDarkLayerFadeOut = 0.3f;
    static constexpr float kHighlightWait = 0.4f;
    static constexpr float kBubbleFadeIn = 0.4f;
    static constexpr float kFinishFade = 0.3f;
    // Bubble above a letter: this much over the cell's top edge, canvas units.
    static constexpr float kBubbleRaise = 20.0f;

    // The "TutorialCanvas" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    static TutorialManager* Instance();

    // ---- parts ----
    Engine::Image* darkLayerImage = nullptr;
    Engine::Node* messageBubble = nullptr;
    Engine::FadeGroup* messageBubbleFadeGroup = nullptr;
    Engine::Text* messageBubbleText = nullptr;
    TutorialFingerAnimator* fingerAnimator = nullptr;
    TutorialFingerAnimatorForFallingWords* fwFingerAnimator = nullptr;
    Engine::FadeGroup* group = nullptr;

    void Awake() override;
    // Once the parts are set: hidden, on its own layer, listening.
    void Prepare();
    void OnDestroy() override;

    // ---- events ----
    void LevelStarted(const Models::Level& level);
    void WordSolved();
    void LevelFinished(const Models::Level& level);
    void LevelQuited();

    void FinishTutorial();
    bool IsFinishing() const { return finishing; }

private:
    Engine::Routine StartSequence();
    Engine::Routine HighlightNextWord();
    Engine::Routine RemoveLater();
    void EnableMessageBubbleIfNecessary(const std::vector<GameSystem::UI::LetterBox::LetterBoxUi*>& boxes,
                                        int unsolved);
    void HideBubble();
    void StopFingers();
    void Subscribe();
    void Unsubscribe();

    Engine::RoutineHandle sequence;
    Engine::Tween overlayFade;
    Engine::Tween darkFade;
    Engine::Tween bubbleFade;
    bool subscribed = false;
    bool finishing = false;
    bool claimed = false;
};

}  // namespace Core::Ui

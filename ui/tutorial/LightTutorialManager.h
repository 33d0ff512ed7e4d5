#pragma once

#include <vector>

#include "core/models/Level.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {
class Button;
class FadeGroup;
class Text;
}  // namespace Engine

namespace Core::Ui {

class TutorialFingerAnimator;
class TutorialFingerAnimatorForFallingWords;

// Help for a player stuck on level 1: a bubble under the topic title first, then, after its next
// button, one word lit and traced on the board. Gone as soon as any word is found.
class LightTutorialManager : public Engine::Component {
public:
    static constexpr Engine::DrawLayer kLayer = Engine::DrawLayer::LetterBox;
    static constexpr int kOrder = 10;
    static constexpr int kTitleOrder = 12;
    static constexpr float kOverlayFadeIn = 0.3f;
    static constexpr float kBubbleFadeIn = 0.4f;
    static constexpr float kTopicBubbleFadeOut = 0.3f;
    static constexpr float kBoardWait = 0.25f;
    static constexpr float kFinishFade = 0.3f;
    static constexpr float kBubbleGap = 20.0f;

    // The "LightTutorialCanvas" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    static LightTutorialManager* Instance();

    // ---- parts ----
    Engine::Button* nextButton = nullptr;
    Engine::Node* topicMessageBubble = nullptr;
    Engine::FadeGroup* topicMessageBubbleFadeGroup = nullptr;
    Engine::Text* topicMessageBubbleText = nullptr;
    Engine::Node* boardMessageBubble = nullptr;
    Engine::FadeGroup* boardMessageBubbleCanvasGroup = nullptr;
    Engine::Text* boardMessageBubbleText = nullptr;
    TutorialFingerAnimator* fingerAnimator = nullptr;
    TutorialFingerAnimatorForFallingWords* fwFingerAnimator = nullptr;
    Engine::FadeGroup* group = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Once the parts are set: on its layer, listening, and the topic bubble on its way in.
    void Prepare();

    void NextButtonTapped();
    void WordSolved();
    void LevelFinished(const Models::Level& level);
    void LevelQuited();
    bool IsFinishing() const { return finishing; }

private:
    void ShowTopicBubble();
    Engine::Routine ShowBoardLater();
    void ShowBoardWord();
    void ReleaseTitle();
    void StopFingers();
    void Finish();
    Engine::Routine RemoveLater();
    void Subscribe();
    void Unsubscribe();

    Engine::Ref<Engine::Node> liftedTitle;
    bool titleHadOverride = false;
    Engine::DrawLayer titleLayer = Engine::DrawLayer::Default;
    int titleOrder = 0;
    Engine::RoutineHandle sequence;
    Engine::Tween overlayFade;
    Engine::Tween topicFade;
    Engine::Tween boardFade;
    bool subscribed = false;
    bool claimed = false;
    bool finishing = false;
    bool reported = false;
};

}  // namespace Core::Ui

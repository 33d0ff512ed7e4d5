#pragma once

#include <string>
#include <vector>

#include "core/interfaces/IBrainAnimationCallback.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "ui/dialogs/DialogArguments.h"

namespace Engine {
class Node;
class ScrollView;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;
class NewBrainMapNodeUi;

// The brain map: every rank from 1 at the bottom to 19 at the top, a screen each, opened on the rank
// just reached. As it starts the rank is granted and its node celebrates while the brain the words
// flew into fades away over it; then the continue button leads on (to the theme celebration when the
// level also unlocked a theme).
class NewBrainMapUi : public Engine::Component, public DialogArguments::INewBrainMapDialog {
public:
    static constexpr const char* kTemplateName = "NewBrainMapDialog";
    static constexpr int kRanks = 19;
    static constexpr float kGuardTime = 2.0f;
    static constexpr float kCopyFade = 2.0f;
    static constexpr int kCopyOrder = 50;
    static constexpr float kContinueFade = 0.5f;
    static constexpr const char* kBarGreenSprite = "Sprites/BrainMap/BarGreen";
    static constexpr const char* kBarOrangeSprite = "Sprites/BrainMap/BarOrange";
    static constexpr const char* kBarGraySprite = "Sprites/BrainMap/BarGray";

    static Engine::Node* CreateTemplate(Engine::Node* parent);
    static void RegisterTemplate();

    void SetArguments(Interfaces::IBrainAnimationCallback* listener, Engine::Node* targetTransform) override;
    void Initialize(Interfaces::IBrainAnimationCallback* listener, Engine::Node* target);
    void Start() override;
    void ContinueButtonTapped();
    // While a map is on screen the back key is its own: once the continue button shows it
    // continues, before that it does nothing.
    static bool TakesBackKey();
    void OnDestroy() override;

    // The bar of node i when rank k is being reached: green below, orange at k, grey above, none
    // for the top rank.
    static std::string BarSpriteFor(int i, int k);

    NewBrainMapNodeUi* Node(int rank) const;
    bool IsGuardUp() const;
    bool IsContinueShown() const;
    Engine::Node* continueButton = nullptr;
    Engine::Node* blockButton = nullptr;
    Engine::ScrollView* scroll = nullptr;

private:
    void BuildNodes(int k);
    Engine::Routine Celebration(int k);
    Engine::Routine Guard(float seconds);

    std::vector<NewBrainMapNodeUi*> nodes;
    Interfaces::IBrainAnimationCallback* listener = nullptr;
    Engine::Ref<Engine::Node> target;
    DialogFadeInOutHandler* fader = nullptr;
    bool continued = false;
    bool celebrationDone = false;
};

}  // namespace Core::Ui

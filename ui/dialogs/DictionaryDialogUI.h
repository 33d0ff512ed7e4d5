#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Node;
class Slider;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The dictionary dialog behind the footer's dictionary button: how many extra-word letters the
// player has gathered toward the next coin reward, and how big that reward is.
class DictionaryDialogUI : public Engine::Component {
public:
    static constexpr const char* kScreenName = "DictionaryMasterDialog";

    // The "DictionaryDialog" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);

    // Display only: the player reads it, never drags it.
    Engine::Slider* slider = nullptr;
    Engine::Text* coinText = nullptr;
    Engine::Text* remainedLetterText = nullptr;
    // "value/maximum" on the bar.
    Engine::Text* countText = nullptr;
    Engine::Text* countShadowText = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* descriptionText = nullptr;
    Engine::Button* closeButton = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

    void Awake() override;
    void OnEnable() override;

    void ExitButtonTapped();

private:
    void ShowProgress();
    bool closing = false;
};

}  // namespace Core::Ui

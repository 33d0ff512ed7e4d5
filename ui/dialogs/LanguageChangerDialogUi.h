#pragma once

#include "core/enums/GameLanguage.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The language dialog: Turkish and English, a check mark next to the one being played. Choosing
// the other one switches the game to it and restarts from the start-up scene.
class LanguageChangerDialogUi : public Engine::Component {
public:
    // The "LanguageChangerDialog" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);

    Engine::Text* titleText = nullptr;
    Engine::Node* turkishCheckMark = nullptr;
    Engine::Node* englishCheckMark = nullptr;
    Engine::Button* turkishButton = nullptr;
    Engine::Button* englishButton = nullptr;
    Engine::Button* exitButton = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

    void Start() override;

    void TurkishButtonTapped() { ChangeLanguage(Enums::GameLanguage::Turkish); }
    void EnglishButtonTapped() { ChangeLanguage(Enums::GameLanguage::English); }
    void ChangeLanguage(Enums::GameLanguage newLanguage);
    void ExitButtonTapped();

private:
    bool closing = false;
};

// The settings dialog's language button: the flag and the name of the language being played.
// Players of the falling-words mechanic cannot change the language, so they never see it.
class LanguageChangerButtonUi : public Engine::Component {
public:
    Engine::Image* flag = nullptr;
    Engine::Text* label = nullptr;

    void Awake() override;
    void Start() override;
};

}  // namespace Core::Ui

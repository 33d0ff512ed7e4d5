#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
class Toggle;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The settings dialog: switches for music, sounds and haptics (stored as "muteMusic",
// "muteSounds", "muteHaptics", 1 = muted), the language button and the close button.
class SettingsUI : public Engine::Component {
public:
    // The "SettingsDialog" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);

    Engine::Toggle* musicToggle = nullptr;
    Engine::Toggle* soundsToggle = nullptr;
    Engine::Toggle* hapticsToggle = nullptr;
    Engine::Image* musicPicture = nullptr;
    Engine::Image* soundsPicture = nullptr;
    Engine::Image* hapticsPicture = nullptr;
    Engine::Button* languageButton = nullptr;
    Engine::Button* closeButton = nullptr;
    Engine::Text* versionText = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

    void Start() override;

    void MusicToggleTapped();
    void SoundsToggleTapped();
    void HapticsToggleTapped();
    void LanguageButtonTapped();
    void CloseButtonTapped();

private:
    void ShowStoredFlags();
    void RefreshPictures();
    bool closing = false;
};

}  // namespace Core::Ui

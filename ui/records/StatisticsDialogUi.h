#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// The statistics dialog: the player's lifetime figures (levels and daily puzzles solved, words and
// extra words, power-ups used, coins earned and spent, longest combo, time played, daily streak)
// as a grid of tiles, read from the preferences store each time it opens.
class StatisticsDialogUi : public Engine::Component {
public:
    static constexpr const char* kTemplateName = "StatisticsDialog";

    // The "StatisticsDialog" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    // Queues the dialog (registering its template on first use).
    static Engine::Node* Open();
    // The menu's statistics button, placed in the menu's safe area.
    static Engine::Button* AddMenuButton(Engine::Node* safeArea);

    Engine::Button* closeButton = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

    void Start() override;
    void CloseButtonTapped();

private:
    bool closing = false;
};

}  // namespace Core::Ui

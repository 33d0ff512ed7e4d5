#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Node;
}  // namespace Engine

namespace Core::Ui {

class DialogFadeInOutHandler;

// Asks a player who enjoys the game to rate it in the store. Going to the store marks the
// question as answered ("isReviewDialogClicked" = 1) so it is not asked again.
class ReviewDialogUi : public Engine::Component {
public:
    // The "ReviewDialog" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);

    Engine::Button* storeButton = nullptr;
    Engine::Button* closeButton = nullptr;
    DialogFadeInOutHandler* fader = nullptr;

    void Start() override;
    void StoreButtonTapped();
    void CloseButtonTapped();

private:
    bool closing = false;
};

}  // namespace Core::Ui

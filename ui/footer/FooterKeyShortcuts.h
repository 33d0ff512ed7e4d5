#pragma once

#include "engine/scene/Component.h"

namespace GameSystem::UI::Footer {

// Keyboard shortcuts for the footer on the game screen: Ctrl+H the hint, Ctrl+S the shuffle (or
// the reveal on falling-words boards), Ctrl+D the dictionary. Each presses the button itself, so
// a locked or hidden button does nothing and the button's own rules (free count, coins) apply.
// Plain letters are the player's typing on the board, hence the Ctrl.
class FooterKeyShortcuts : public Engine::Component {
public:
    void Update(float dt) override;
};

}  // namespace GameSystem::UI::Footer

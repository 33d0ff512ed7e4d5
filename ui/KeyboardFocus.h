#pragma once

#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Core::Ui {

// Keyboard use of buttons and switches: Tab, Right and Down move the focus to the next control
// of the dialog on top (or, with no dialog, of the menu and the other full screens, and of the
// finish screen), Shift+Tab, Left and Up to the previous one, Enter or Space presses it. The
// focused control wears a two-tone frame drawn over everything. During play the keys belong to
// typing on the board, so the game screen takes part only once the level is over.
class KeyboardFocus : public Engine::Component {
public:
    // The focus manager over the whole screen, under root.
    static KeyboardFocus* Create(Engine::Node* root);

    void Update(float dt) override;

    // The controls that take focus now, top to bottom and left to right.
    std::vector<Engine::Selectable*> Candidates() const;
    Engine::Selectable* Focused() const { return focused.Get(); }

private:
    // Where the focus moves now: the dialog on top, the full screens, or nowhere (play).
    Engine::Node* Scope() const;
    void Move(int step);
    void ShowFrame();

    Engine::Ref<Engine::Selectable> focused;
    Engine::Ref<Engine::Node> frame;
    Engine::Ref<Engine::Node> focusScope;
};

}  // namespace Core::Ui

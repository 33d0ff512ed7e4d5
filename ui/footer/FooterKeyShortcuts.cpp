/*
 * Turns Ctrl shortcuts into clicks on footer buttons: Update filters out frames where the game
 * screen isn't free for input, then Press looks the button up by node name under this component's
 * node.
 */
#include "ui/footer/FooterKeyShortcuts.h"

#include <initializer_list>

#include "engine/input/Input.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "ui/CanvasManager.h"
#include "ui/dialogs/DialogController.h"

namespace GameSystem::UI::Footer {

namespace {
// The first of the named buttons that is on screen and takes a press.
bool Press(Engine::Node* footer, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // Names are tried in order, so the reveal button gets its turn when the shuffle button is
        // missing, inactive or refuses the click.
        Engine::Node* node = footer->FindDeep(name);
        if (!node || !node->ActiveInHierarchy()) continue;
        if (auto* button = node->GetComponent<Engine::Button>(); button && button->Click()) return true;
    }
    return false;
}
}  // namespace

void FooterKeyShortcuts::Update(float) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return;
    const Engine::Input& input = runtime->GetInput();
    if (input.KeysThisFrame().empty()) return;
    auto* screens = Core::Ui::CanvasManager::Instance();
    // A shortcut is dropped, not queued, during a screen animation or under an open dialog.
    if (!screens || screens->currentScreen != Core::Enums::ScreenType::Game || screens->isAnimating) return;
    if (auto* dialogs = Core::Ui::DialogController::Instance(); dialogs && dialogs->IsDialogOpen()) return;
    if (input.ShortcutPressed('h')) Press(GetNode(), {"HintButton"});
    if (input.ShortcutPressed('s')) Press(GetNode(), {"ShuffleButton", "RevealButton"});
    if (input.ShortcutPressed('d')) Press(GetNode(), {"DictionaryButton"});
}

}  // namespace GameSystem::UI::Footer

#include "ui/dialogs/DialogBackKey.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/dialogs/DialogController.h"

namespace Core::Ui {

namespace {
// The first active, interactable button of that name under the node.
Engine::Button* FindButton(Engine::Node* node, std::string_view name) {
    if (!node || !node->ActiveSelf()) return nullptr;
    if (node->Name() == name)
        if (auto* button = node->GetComponent<Engine::Button>(); button && button->IsInteractable()) return button;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (Engine::Button* found = FindButton(node->Child(i), name)) return found;
    return nullptr;
}

// Every active, interactable button under the node.
void CollectButtons(Engine::Node* node, std::vector<Engine::Button*>& out) {
    if (!node || !node->ActiveSelf()) return;
    if (auto* button = node->GetComponent<Engine::Button>(); button && button->IsInteractable()) out.push_back(button);
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectButtons(node->Child(i), out);
}
}  // namespace

bool DialogBackKey::CloseTopDialog() {
    DialogController* dialogs = DialogController::Instance();
    if (!dialogs || !dialogs->IsDialogOpen()) return false;
    Engine::Node* dialog = dialogs->CurrentDialog();
    // The dialog's own way out: its close button, or the "OK" of a message.
    for (std::string_view name : {"CloseButton", "DoneButton"})
        if (Engine::Button* close = FindButton(dialog, name)) {
            close->Click();
            return true;
        }
    // A message with one button ("OK") closes with it; a choice between several waits for one.
    std::vector<Engine::Button*> buttons;
    CollectButtons(dialog, buttons);
    if (buttons.size() == 1) buttons.front()->Click();
    return true;
}

}  // namespace Core::Ui

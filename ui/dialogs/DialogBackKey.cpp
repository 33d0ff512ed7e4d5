#include "ui/dialogs/DialogBackKey.h"

#include <functional>

#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/dialogs/DialogController.h"

namespace Core::Ui {

namespace {
// The dialog's own close button: the first active, interactable "CloseButton" under it.
Engine::Button* FindCloseButton(Engine::Node* node) {
    if (!node || !node->ActiveSelf()) return nullptr;
    if (node->Name() == "CloseButton")
        if (auto* button = node->GetComponent<Engine::Button>(); button && button->IsInteractable()) return button;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (Engine::Button* found = FindCloseButton(node->Child(i))) return found;
    return nullptr;
}
}  // namespace

bool DialogBackKey::CloseTopDialog() {
    DialogController* dialogs = DialogController::Instance();
    if (!dialogs || !dialogs->IsDialogOpen()) return false;
    if (Engine::Button* close = FindCloseButton(dialogs->CurrentDialog())) close->Click();
    return true;
}

}  // namespace Core::Ui

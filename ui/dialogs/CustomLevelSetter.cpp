/*
 * Counts taps on invisible buttons in one stored number until the tenth closes the surrounding
 * dialog and asks DialogController for the level setter.
 */
#include "ui/dialogs/CustomLevelSetter.h"

#include "core/data/Constants.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/storage/Preferences.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"

using namespace Engine;

namespace Core::Ui {

CustomLevelSetter* CustomLevelSetter::Create(Node* parent, DebugButtonType type, const char* name) {
    Node* n = Node::Create(name, parent);
    n->Stretch();
    auto* area = n->AddComponent<Image>();
    area->color = Color(0, 0, 0, 0);
    // The image is fully transparent but must still catch touches, or the button would have no
    // area to hit.
    area->raycastTarget = true;
    auto* button = n->AddComponent<Button>();
    // Hidden means hidden: no tint, no pop.
    button->tintEnabled = false;
    button->pressScale = 1.0f;
    auto* setter = n->AddComponent<CustomLevelSetter>();
    setter->type = type;
    Ref<CustomLevelSetter> ref(setter);
    button->onClick.AddListener([ref] {
        if (ref) ref->Tapped();
    });
    return setter;
}

void CustomLevelSetter::Tapped() {
    auto& prefs = Preferences::Instance();
    int count = prefs.GetInt(Data::PrefKeys::CustomLevelSetter, 0) + 1;
    prefs.SetInt(Data::PrefKeys::CustomLevelSetter, count);
    if (count < kTapsToOpen) return;
    // Recorded before the dialog opens, because CustomLevelSetterUi picks its level or variant
    // branch from this value.
    lastTappedDebugButton = type;
    // Back to zero, so the next opening again takes ten taps: counts 1 to 9 return above, 10 gets
    // here.
    prefs.SetInt(Data::PrefKeys::CustomLevelSetter, 0);
    if (auto* holder = GetNode()->GetComponentInParent<DialogFadeInOutHandler>()) DialogKit::CloseDialog(holder);
    if (auto* controller = DialogController::Instance()) controller->OpenCustomLevelSetterDialog();
}

void CustomLevelSetter::OnDestroy() {
    Preferences::Instance().SetInt(Data::PrefKeys::CustomLevelSetter, 0);
}

}  // namespace Core::Ui

/*
 * Turns a shared backdrop image off on each update in which a single opaque theme covers it, and
 * on again otherwise.
 */
#include "ui/themes/ThemeBackdropSwitch.h"

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/themes/ThemeController.h"
#include "game/themes/ThemeManager.h"

namespace Core::Ui {

ThemeBackdropSwitch* ThemeBackdropSwitch::Attach(Engine::Image* backdrop) {
    auto* view = backdrop->GetNode()->AddComponent<ThemeBackdropSwitch>();
    view->backdrop = backdrop;
    return view;
}

void ThemeBackdropSwitch::Update(float) {
    auto* themes = GameSystem::Themes::ThemeManager::Instance();
    auto* theme = themes ? themes->CurrentTheme() : nullptr;
    // Having no theme, an alpha below 1 or a second child under the manager's node is each enough
    // to keep the backdrop drawn.
    const bool covered = theme && theme->GetNode()->ActiveInHierarchy() && theme->Group()->alpha >= 1.0f &&
                         themes->GetNode()->ChildCount() == 1;
    backdrop->SetEnabled(!covered);
}

}  // namespace Core::Ui

/*
 * Puts the finish screen's map together in two steps. Build creates it hidden, with its coin
 * slider and theme path button, and AttachTo later hands it the hooks through which it reaches the
 * finish screen, the dialogs, the header and the game manager. The managers are looked up when a
 * hook runs, so a missing one makes that hook do nothing.
 */
#include "ui/progressmap/FinishProgressMap.h"

#include "core/data/DataManager.h"
#include "core/enums/PowerUpType.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "ui/FinishCanvasManager.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/progressmap/CoinProgressSliderUI.h"
#include "ui/progressmap/NewProgressMapUi.h"

namespace FinishProgressMap {

NewProgressMapUi* Build(Engine::Node* finishRoot) {
    auto* data = Core::Data::DataManager::Instance();
    // Gives the reference below something to bind to when there is no data manager. The map is
    // then built with no themes and one level.
    const std::vector<Core::Data::Theme> noThemes;
    const auto& themes = data ? data->GetThemeData() : noThemes;
    const int levels = data ? data->LevelsCount() : 1;
    NewProgressMapUi* map =
        NewProgressMapUi::Create(finishRoot, {0, kCentreY}, {kViewportWidth, kViewportHeight}, themes, levels);
    map->GetNode()->SetSortingOverride(Engine::DrawLayer::Default, kMapOrder);
    // In the map's top corner, clear of the greeting over its sky.
    map->SetCoinProgressSlider(
        CoinProgressSliderUI::Create(map->GetNode(), {-kViewportWidth / 2 + 200, kViewportHeight / 2 - 56}));
    // The other corner opens the theme path: every theme and how far along it the player is.
    Engine::Button* path = UiKit::MakeIconButton(map->GetNode(), "ThemePathButton", "Sprites/Ui/Palette",
                                                 {kViewportWidth / 2 - 70, kViewportHeight / 2 - 56}, 96);
    path->onClick.AddListener([] {
        if (auto* dialogs = Core::Ui::DialogController::Instance()) dialogs->OpenProgressMapDialog();
    });
    // Hidden last, once its children are in place; whoever shows the map has to activate this
    // node.
    map->GetNode()->SetActive(false);
    return map;
}

// The finish pointer is captured as it is and used without a null check, so it must be valid and
// outlive the map's use of these hooks.
void AttachTo(NewProgressMapUi* map, FinishCanvasManager* finish) {
    NewProgressMapUi::Hooks hooks;
    hooks.checkForRewards = [finish] {
        // A gold node with nothing due (a catalogue that moved the reward) still leads on.
        if (!finish->CheckForRewards()) finish->StartNextLevelButtonShowAnimation();
    };
    hooks.showNextLevelButton = [finish] { finish->StartNextLevelButtonShowAnimation(); };
    hooks.openChestDialog = [] {
        if (auto* dialogs = Core::Ui::DialogController::Instance()) dialogs->OpenChestDialog();
    };
    hooks.loadNextLevel = [] {
        if (auto* gm = Core::Logic::GameManager::Instance()) gm->LoadNextLevel(true);
    };
    hooks.backToMenu = [] {
        if (auto* header = Core::Ui::HeaderCanvasManager::Instance()) header->BackButtonTapped();
    };
    // True only if the ticket check is set, says yes and the data manager reports no tickets. If
    // either is missing the answer is false, so the player is not held back.
    hooks.needsTicketAndHasNone = [] {
        auto* d = Core::Data::DataManager::Instance();
        return Core::Logic::GameManager::isTicketSystemActive && Core::Logic::GameManager::isTicketSystemActive() &&
               d && !d->HasTickets();
    };
    hooks.openNoTicketsDialog = [] {
        if (auto* dialogs = Core::Ui::DialogController::Instance()) dialogs->OpenNoTicketsDialogDialog(true);
    };
    hooks.openChestInstruction = [](Engine::Node* chest) {
        if (auto* dialogs = Core::Ui::DialogController::Instance())
            dialogs->OpenInstructorDialog(chest, NewProgressMapUi::kChestInstructionText,
                                          Core::Enums::PowerUpType::Dictionary, false);
    };
    map->SetHooks(std::move(hooks));
}

}  // namespace FinishProgressMap

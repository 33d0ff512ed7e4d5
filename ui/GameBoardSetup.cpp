#include "ui/GameBoardSetup.h"

#include "game/board/BoardServices.h"
#include "game/board/GameBoardUI.h"
#include "ui/CanvasManager.h"
#include "ui/dialogs/DialogController.h"

namespace GameBoardSetup {

void Create(Core::Ui::CanvasManager* screens) {
    if (!screens || !screens->boardArea) return;
    GameSystem::UI::Board::BoardServices services;
    // Swipes wait while a dialog is up or another screen covers the game.
    services.isDialogOpen = [] {
        auto* dialogs = Core::Ui::DialogController::Instance();
        return dialogs && dialogs->IsDialogOpen();
    };
    services.isSecondScreenOpen = [] {
        auto* canvases = Core::Ui::CanvasManager::Instance();
        return canvases && canvases->currentScreen != Core::Enums::ScreenType::Game;
    };
    GameSystem::UI::Board::BoardServices::Install(std::move(services));
    GameSystem::UI::Board::GameBoardUI::Create(screens->boardArea);
}

}  // namespace GameBoardSetup

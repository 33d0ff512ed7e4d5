#include "ui/GameBoardSetup.h"

#include "game/board/GameBoardUI.h"
#include "ui/CanvasManager.h"

namespace GameBoardSetup {

void Create(Core::Ui::CanvasManager* screens) {
    if (!screens || !screens->boardArea) return;
    GameSystem::UI::Board::GameBoardUI::Create(screens->boardArea);
}

}  // namespace GameBoardSetup

#include "ui/GameBoardSetup.h"

#include "ui/CanvasManager.h"

namespace GameBoardSetup {
void Create(Core::Ui::CanvasManager*) {}
}  // namespace GameBoardSetup

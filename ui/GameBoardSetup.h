#pragma once

namespace Core::Ui {
class CanvasManager;
}

// Puts the live board (its runtime, generator and swipe detector) into the game screen.
namespace GameBoardSetup {
void Create(Core::Ui::CanvasManager* screens);
}

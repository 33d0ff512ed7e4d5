#pragma once

// What the files of GameBoardUI share: the board's modes and the game manager, asked the same way
// everywhere.

#include <algorithm>
#include <vector>

#include "core/logic/GameManager.h"
#include "game/board/BoardServices.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::UI::Board::BoardUIShared {

inline bool IsCombo() {
    return BoardServices::Current().getPointSystemType() == Core::Enums::PointSystemType::Combo;
}
inline bool IsFallingWords() {
    return BoardServices::Current().isFallingWordsMechanics();
}

inline Core::Logic::GameManager* Manager() {
    return Core::Logic::GameManager::Instance();
}

inline bool Contains(const std::vector<LetterBox::LetterBoxUi*>& cells, const LetterBox::LetterBoxUi* cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace GameSystem::UI::Board::BoardUIShared

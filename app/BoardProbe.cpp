/*
 * Copies cell positions and counts off the live board for the bots. Each call looks up the current
 * board again and keeps nothing, so without a board the answers are empty or zero.
 */
#include "app/BoardProbe.h"

#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"

using GameSystem::UI::Board::GameBoardUI;

namespace BoardProbe {

std::vector<std::vector<Engine::Vec2>> SwipeableWordPaths() {
    std::vector<std::vector<Engine::Vec2>> paths;
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board) return paths;
    for (const auto& word : board->availableWords) {
        std::vector<Engine::Vec2> path;
        // Null boxes are skipped, and a word left without cells is dropped, so callers can take
        // front() of any returned path.
        for (auto* box : word.letterBoxes)
            if (box) path.push_back(box->GetCenterPosition());
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

std::optional<Engine::Vec2> CellWorldCenter(int row, int column) {
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board) return std::nullopt;
    for (auto* box : board->letterBoxList)
        if (box && box->GetRow() == row && box->GetColumn() == column) return box->GetCenterPosition();
    return std::nullopt;
}

int CellCount() {
    GameBoardUI* board = GameBoardUI::Instance();
    return board ? static_cast<int>(board->letterBoxList.size()) : 0;
}

}  // namespace BoardProbe

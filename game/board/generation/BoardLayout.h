#pragma once

#include <vector>

#include "core/models/BoardIndex.h"
#include "core/models/Letter.h"
#include "engine/core/Math.h"

namespace GameSystem::UI::Board {

// One letter box to create: its cell, the letter identity it carries and the local position of its
// centre, measured from the board's lower-left corner.
struct LaidOutCell {
    Core::Models::BoardIndex index;
    Core::Models::Letter letter;
    Engine::Vec2 localPosition;
};

// A finished grid turned into what the board view needs: the cell size (boxes are cellSize by
// cellSize), the occupied extent, and one entry per occupied cell, rows from 0 upward and columns
// left to right within a row (the order in which the boxes are created).
struct BoardLayout {
    float cellSize = 0.0f;
    int trimmedBoardWidth = 1;
    int trimmedBoardHeight = 1;
    std::vector<LaidOutCell> cells;
};

}  // namespace GameSystem::UI::Board

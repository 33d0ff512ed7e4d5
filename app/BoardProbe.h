#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

// What the bots may read off the live board: where its cells are, in world units.
namespace BoardProbe {

// Every word that can be swiped now, as the world centres of its cells in swipe order.
std::vector<std::vector<Engine::Vec2>> SwipeableWordPaths();
// The world centre of the cell at (row, column), if one is there.
std::optional<Engine::Vec2> CellWorldCenter(int row, int column);
// Cells currently on the board.
int CellCount();

}  // namespace BoardProbe

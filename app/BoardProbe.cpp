#include "app/BoardProbe.h"

namespace BoardProbe {

std::vector<std::vector<Engine::Vec2>> SwipeableWordPaths() { return {}; }
std::optional<Engine::Vec2> CellWorldCenter(int, int) { return std::nullopt; }
int CellCount() { return 0; }

}  // namespace BoardProbe

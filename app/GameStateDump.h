#pragma once

#include <string>

namespace Engine {
class Runtime;
}

namespace App {

// The running game's state as JSON: screen, game state and type, language, the level and its
// words, every board cell with its world centre, the swipeable words, the player record, the
// dialogs and the buttons that can be tapped now. Scripts and tests read it.
std::string GameStateJson(Engine::Runtime* runtime);

}  // namespace App

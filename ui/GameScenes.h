#pragma once

namespace Engine {
class Runtime;
}

// Registers the two scenes of the game: "Splash" (start-up) and "Game".
void RegisterGameScenes(Engine::Runtime& runtime);

#include "app/GameWiring.h"

#include <cstdio>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/SdlPlatform.h"
#include "ui/GameScenes.h"

namespace App {

struct GameSession::Impl {
    Engine::Runtime& runtime;
    GameSettings settings;
    int exitStatus = 0;
    bool finished = false;
};

GameSession::GameSession(Engine::Runtime& runtime, const GameSettings& settings)
    : impl(std::make_unique<Impl>(Impl{runtime, settings})) {}

GameSession::~GameSession() = default;

bool GameSession::Start(std::string* /*error*/) {
    RegisterGameScenes(impl->runtime);
    impl->runtime.Scenes().LoadSceneNow("Splash");
    return true;
}

bool GameSession::DrivesItself() const { return impl->settings.options.autoplay || impl->settings.options.script; }
bool GameSession::Finished() const { return impl->finished; }
int GameSession::ExitStatus() const { return impl->exitStatus; }
void GameSession::BeforeFrame() {}
void GameSession::AfterFrame(Engine::SdlPlatform&) {}

int DumpState(Engine::Runtime&, const GameSettings&) {
    std::printf("{}\n");
    return 0;
}

}  // namespace App

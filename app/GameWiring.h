#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace Engine {
class Runtime;
class SdlPlatform;
}  // namespace Engine

namespace App {

struct GameSettings {
    CommandLine options;
    std::filesystem::path dataFolder;
};

// One run of the game: the scenes, the service objects, and the drivers that play it by
// themselves (autoplay bot, script runner).
class GameSession {
public:
    GameSession(Engine::Runtime& runtime, const GameSettings& settings);
    ~GameSession();

    bool Start(std::string* error);
    // True when a bot or a script decides when the run ends.
    bool DrivesItself() const;
    bool Finished() const;
    int ExitStatus() const;
    // The frame limit ended the run: an autoplay run that had not finished fails with its summary.
    void FrameLimitReached(int frames);

    void BeforeFrame();
    void AfterFrame(Engine::SdlPlatform& platform);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Prints the player's stored state as JSON; returns the exit status.
int DumpState(Engine::Runtime& runtime, const GameSettings& settings);

}  // namespace App

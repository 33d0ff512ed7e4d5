#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Runtime;
}

namespace App {

// Plays levels through the real pointer path: presses on the first cell of a word that can be
// swiped, moves over its cells across several frames, releases, and goes on until the given
// number of levels is finished.
class AutoplayBot {
public:
    AutoplayBot(Engine::Runtime& runtime, int levels);

    // Called before every frame.
    void Step();
    bool Finished() const { return finished; }
    bool Succeeded() const { return finished && failure.empty() && levelsDone == levelsWanted; }
    const std::string& Failure() const { return failure; }
    // The run was stopped from outside (the frame limit) before it finished: prints the summary of
    // what was played with the reason, and the run counts as failed.
    void Interrupt(const std::string& reason);

    static constexpr int kFramesPerCell = 3;
    static constexpr float kLevelTimeLimit = 240.0f;  // game seconds
    // Longer than any finish screen, dialog or loading between two levels: nothing to play.
    static constexpr float kStallLimit = 30.0f;  // game seconds

private:
    enum class Phase { WaitForPlay, Swiping, WaitForBoard };
    void StartSwipe(const std::vector<Engine::Vec2>& path);
    void LevelEnded();
    void Fail(const std::string& reason);
    void PrintSummary(const char* prefix);
    std::string Summary() const;
    void TapFirstVisible(std::initializer_list<const char*> names, float dt);
    Engine::Vec2 ToScreen(Engine::Vec2 world) const;

    Engine::Runtime& runtime;
    int levelsWanted;
    int levelsDone = 0;
    int totalWords = 0;
    int totalShuffles = 0;
    int totalErrors = 0;
    int levelWords = 0;
    Phase phase = Phase::WaitForPlay;
    std::vector<Engine::Vec2> path;
    int swipeFrame = 0;
    float idleTime = 0.0f;
    float tapCooldown = 1.0f;
    float levelTime = 0.0f;
    float stallTime = 0.0f;
    int lastCellCount = -1;
    int lastLevelId = -1;
    bool levelOver = false;
    bool sawPlay = false;
    bool finished = false;
    std::string failure;
};

}  // namespace App

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Engine {
class Runtime;
class SdlPlatform;
}  // namespace Engine

namespace App {

// One line of a replay script.
struct ScriptStep {
    enum class Kind {
        Wait,
        Frames,
        Press,
        Move,
        Release,
        Drag,
        Click,
        Tap,
        Key,
        Type,
        Fill,
        WaitFor,
        Dump,
        Screenshot,
        Probe,
        Solve,
        SetLevel
    };
    Kind kind = Kind::Wait;
    int line = 0;
    float seconds = 0.0f;
    int frames = 0;
    Engine::Vec2 point;
    int fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;
    std::string text;   // node name, file or typed text
    std::string value;  // the text a fill step puts into a field
    Engine::KeyPress key;
};

// "enter", "shift+tab", "ctrl+h", "alt+enter", "f11", ...; false for a name no key has.
bool ParseKeyName(const std::string& name, Engine::KeyPress& out);

struct ScriptParseResult {
    std::vector<ScriptStep> steps;
    std::string error;  // "line N: ..." when a line is bad
};

ScriptParseResult ParseScript(const std::string& text);

// Replays pointer and key steps, one step at a time across frames.
class ScriptRunner {
public:
    ScriptRunner(Engine::Runtime& runtime, std::vector<ScriptStep> steps);

    void BeforeFrame();
    void AfterFrame(Engine::SdlPlatform& platform);
    bool Finished() const { return finished; }
    int ExitStatus() const { return exitStatus; }

private:
    bool RunStep(const ScriptStep& step);  // true when the step is done
    Engine::Vec2 ToScreen(Engine::Vec2 world) const;

    Engine::Runtime& runtime;
    std::vector<ScriptStep> steps;
    size_t index = 0;
    float waited = 0.0f;
    int framesLeft = -1;
    int dragFrame = -1;
    Engine::Vec2 dragFrom, dragTo;
    int dragFrames = 0;
    std::optional<std::string> pendingScreenshot;
    // Plays the level on screen for a solve step, the way --autoplay does.
    std::optional<AutoplayBot> solver;
    bool screenshotTaken = false;
    bool finished = false;
    int exitStatus = 0;
};

}  // namespace App

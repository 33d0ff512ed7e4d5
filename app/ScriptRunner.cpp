/*
 * Plays a text script against the running game. ParseScript turns each line into a ScriptStep, and
 * ScriptRunner works through the steps from the frame hooks: BeforeFrame runs steps until one
 * needs another frame, and AfterFrame saves a screenshot that a step has asked for. Steps that
 * span frames keep their progress in the runner's counters, which are reset when a step completes.
 * A failing step prints its reason, sets the exit status and finishes the script.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "app/BoardProbe.h"
#include "app/GameStateDump.h"
#include "core/data/DataManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Toggle.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/storage/AtomicFile.h"

namespace App {

namespace {

// Takes a whole word and requires strtof to use all of it: "1.5" passes, "1.5s" fails. Infinity,
// NaN and numbers too large for a float are refused. On failure the word is already consumed and
// out may have changed.
bool ReadFloat(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Accepts whole decimal numbers from -1000000 to 1000000, so the cast to int cannot overflow;
// "12.5" fails. A number too long for strtol is clamped to the limits of long and refused by the
// range check. out is written on success only.
bool ReadInt(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (!end || *end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// Consumes the next word if there is one, so call it after the arguments have been read.
bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

}  // namespace

// Reads names such as "Enter", "a" or "ctrl+f5", ignoring case. When it returns false, out may
// already hold modifiers, so callers must not use it.
bool ParseKeyName(const std::string& name, Engine::KeyPress& out) {
    using Engine::Key;
    std::string rest = name;
    for (auto& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out = {};
    const std::pair<const char*, unsigned> modifiers[] = {
        {"shift+", Engine::kModShift}, {"ctrl+", Engine::kModCtrl}, {"alt+", Engine::kModAlt}};
    // Repeats until a pass strips nothing, which allows the modifiers in any order.
    // "Ctrl+Shift+F5" loses "ctrl+" in the first pass and "shift+" in the second, leaving "f5"
    // with both bits set.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : modifiers) {
            const std::string p = prefix;
            // The size check keeps a prefix with no key after it: "ctrl+" stays whole, matches no
            // key below and is refused.
            if (rest.rfind(p, 0) == 0 && rest.size() > p.size()) {
                out.modifiers |= bit;
                rest = rest.substr(p.size());
                found = true;
            }
        }
    }
    static const std::pair<const char*, Key> names[] = {
        {"back", Key::Back},   {"escape", Key::Back},         {"enter", Key::Enter},
        {"space", Key::Space}, {"backspace", Key::Backspace}, {"tab", Key::Tab},
        {"left", Key::Left},   {"right", Key::Right},         {"up", Key::Up},
        {"down", Key::Down}};
    for (const auto& [n, key] : names)
        if (rest == n) {
            out.key = key;
            return true;
        }
    // A lone "f" is caught here as a letter; function keys need at least one digit after it.
    if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
        out.key = Key::Letter;
        out.letter = rest[0];
        return true;
    }
    if (rest.size() >= 2 && rest[0] == 'f') {
        char* end = nullptr;
        long n = std::strtol(rest.c_str() + 1, &end, 10);
        if (end && *end == '\0' && n >= 1 && n <= 12) {
            // Relies on F1 to F12 being consecutive enumerators: "f5" becomes F1 + 4. "f0" and
            // "f13" fail the range check.
            out.key = static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
            return true;
        }
    }
    return false;
}

// Stops at the first bad line. The steps read before it stay in the result, so callers must look
// at error before using steps.
ScriptParseResult ParseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        // Blank and comment lines are counted too, so the numbers in messages match the script
        // file.
        ++lineNo;
        // A # starts a comment anywhere in the line, even inside typed text: "type a#b" types "a".
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        std::string verb;
        if (!(in >> verb)) continue;
        ScriptStep step;
        step.line = lineNo;
        bool ok = true;
        if (verb == "wait") {
            step.kind = ScriptStep::Kind::Wait;
            ok = ReadFloat(in, step.seconds) && step.seconds >= 0;
        } else if (verb == "waitfor") {
            // A node to wait for, and how long in game seconds before the run fails (default 60).
            step.kind = ScriptStep::Kind::WaitFor;
            step.seconds = 60.0f;
            ok = static_cast<bool>(in >> step.text);
            float limit = 0.0f;
            if (ok && ReadFloat(in, limit)) step.seconds = limit;
            // A limit of zero is refused here, whereas "wait 0" is allowed.
            ok = ok && step.seconds > 0;
        } else if (verb == "frames") {
            step.kind = ScriptStep::Kind::Frames;
            ok = ReadInt(in, step.frames) && step.frames >= 0;
        } else if (verb == "press" || verb == "move") {
            // The two numbers are world coordinates; RunStep turns them into screen positions
            // through the camera.
            step.kind = verb == "press" ? ScriptStep::Kind::Press : ScriptStep::Kind::Move;
            ok = ReadFloat(in, step.point.x) && ReadFloat(in, step.point.y);
        } else if (verb == "release") {
            step.kind = ScriptStep::Kind::Release;
        } else if (verb == "drag") {
            step.kind = ScriptStep::Kind::Drag;
            ok = ReadInt(in, step.fromRow) && ReadInt(in, step.fromColumn) && ReadInt(in, step.toRow) &&
                 ReadInt(in, step.toColumn);
            // The duration is an optional fifth argument; without it a drag takes 0.3 seconds.
            // Unlike the limit of waitfor, a malformed value is an error.
            step.seconds = 0.3f;
            std::string extra;
            if (ok && (in >> extra)) {
                char* endp = nullptr;
                step.seconds = std::strtof(extra.c_str(), &endp);
                ok = endp && *endp == '\0' && std::isfinite(step.seconds) && step.seconds >= 0;
            }
        } else if (verb == "click") {
            step.kind = ScriptStep::Kind::Click;
            ok = ReadInt(in, step.fromRow) && ReadInt(in, step.fromColumn);
        } else if (verb == "tap") {
            step.kind = ScriptStep::Kind::Tap;
            ok = static_cast<bool>(in >> step.text);
        } else if (verb == "key") {
            std::string key;
            ok = (in >> key) && ParseKeyName(key, step.key);
            step.kind = ScriptStep::Kind::Key;
        } else if (verb == "type") {
            // The rest of the line as typed, spaces inside included.
            step.kind = ScriptStep::Kind::Type;
            std::string rest;
            // Takes everything up to the end of the line, so the leftover check below finds
            // nothing. The trim also removes the carriage return of a script saved with Windows
            // line ends.
            std::getline(in, rest);
            const size_t begin = rest.find_first_not_of(" \t");
            const size_t end = rest.find_last_not_of(" \t\r");
            ok = begin != std::string::npos;
            if (ok) step.text = rest.substr(begin, end - begin + 1);
        } else if (verb == "solve") {
            step.kind = ScriptStep::Kind::Solve;
        } else if (verb == "setlevel") {
            step.kind = ScriptStep::Kind::SetLevel;
            // The frames field carries the level number here, counted from 1.
            ok = ReadInt(in, step.frames) && step.frames >= 1;
        } else if (verb == "fill") {
            step.kind = ScriptStep::Kind::Fill;
            // The value is a single word; a second one is refused by the leftover check.
            ok = static_cast<bool>(in >> step.text >> step.value);
        } else if (verb == "probe") {
            step.kind = ScriptStep::Kind::Probe;
            ok = ReadFloat(in, step.point.x) && ReadFloat(in, step.point.y);
        } else if (verb == "dump" || verb == "screenshot") {
            step.kind = verb == "dump" ? ScriptStep::Kind::Dump : ScriptStep::Kind::Screenshot;
            ok = static_cast<bool>(in >> step.text);
        } else {
            result.error = "line " + std::to_string(lineNo) + ": unknown step \"" + verb + "\"";
            return result;
        }
        // Surplus words make a step invalid, so "release now" is reported and not run as
        // "release".
        if (ok && !AtEnd(in)) ok = false;
        if (!ok) {
            result.error = "line " + std::to_string(lineNo) + ": bad arguments for \"" + verb + "\"";
            return result;
        }
        result.steps.push_back(step);
    }
    return result;
}

ScriptRunner::ScriptRunner(Engine::Runtime& rt, std::vector<ScriptStep> s) : runtime(rt), steps(std::move(s)) {}

Engine::Vec2 ScriptRunner::ToScreen(Engine::Vec2 world) const {
    return runtime.GetCamera().WorldToScreen(world);
}

// Several steps can complete within one frame: a press followed directly by a release queues both
// before the same frame, unless a frames or wait step stands between them. A step that fails
// returns false with finished set, which ends the loop here and in later calls. An empty script
// finishes on the first call.
void ScriptRunner::BeforeFrame() {
    while (!finished && index < steps.size()) {
        if (!RunStep(steps[index])) return;
        ++index;
        // Wait, WaitFor, Frames, Drag and Click take these values to mean "not started". Without
        // the reset, a second drag would carry on from the frame count of the first.
        waited = 0;
        framesLeft = -1;
        dragFrame = -1;
    }
    if (index >= steps.size()) finished = true;
}

// Returns true when the step is done and the next may run in the same frame. False means either
// "call again next frame" or, with finished set, that the script has failed. Status 1 stands for a
// wait that ran out or a file that could not be written, 2 for a step that could not be carried
// out.
bool ScriptRunner::RunStep(const ScriptStep& step) {
    Engine::Input& input = runtime.GetInput();
    switch (step.kind) {
        case ScriptStep::Kind::Wait:
            // Adding up the fixed step can land just short of the target, say at 0.99999 instead
            // of 1; the tolerance avoids waiting one more frame for that. The time counted is game
            // time, not the wall clock.
            if (waited >= step.seconds - 1e-4f) return true;
            waited += Engine::Time::kFixedStep;
            return false;
        case ScriptStep::Kind::WaitFor: {
            Engine::Node* node = runtime.Root()->FindDeep(step.text);
            // The node must be visible to the scene, not merely exist: one that is hidden by an
            // inactive parent keeps the step waiting. This check comes before the time limit, so a
            // node that turns up in the last frame still counts.
            if (node && node->ActiveInHierarchy()) return true;
            if (waited >= step.seconds - 1e-4f) {
                std::fprintf(stderr, "script: line %d: \"%s\" did not appear within %g s\n", step.line,
                             step.text.c_str(), static_cast<double>(step.seconds));
                finished = true;
                exitStatus = 1;
                return false;
            }
            waited += Engine::Time::kFixedStep;
            return false;
        }
        case ScriptStep::Kind::Frames:
            // A negative count marks the first call. "frames 2" returns false twice, going from 2
            // to 1 to 0, and lets the next step run in the third call; "frames 0" passes at once.
            if (framesLeft < 0) framesLeft = step.frames;
            if (framesLeft == 0) return true;
            --framesLeft;
            return false;
        case ScriptStep::Kind::Press:
            input.QueuePointerDown(ToScreen(step.point));
            return true;
        case ScriptStep::Kind::Move:
            input.QueuePointerMove(ToScreen(step.point));
            return true;
        case ScriptStep::Kind::Release:
            // Lets go wherever the pointer is, so the step takes no coordinates.
            input.QueuePointerUp(input.PointerScreen());
            return true;
        case ScriptStep::Kind::Drag: {
            // The first call looks up both cells and presses; the calls after it move the pointer.
            // The end points are kept in world space and go through the camera anew in each frame.
            if (dragFrame < 0) {
                auto from = BoardProbe::CellWorldCenter(step.fromRow, step.fromColumn);
                auto to = BoardProbe::CellWorldCenter(step.toRow, step.toColumn);
                if (!from || !to) {
                    std::fprintf(stderr, "script: line %d: no cell at the given row and column\n", step.line);
                    finished = true;
                    exitStatus = 2;
                    return false;
                }
                dragFrom = *from;
                dragTo = *to;
                // Rounds instead of cutting off, so 17.9999 frames become 18 and not 17. With a
                // fixed step of 1/60 second, the default 0.3 seconds gives 18 moves. The minimum
                // of 1 keeps the division below valid for a drag of 0 seconds, which presses in
                // one frame and moves and releases in the next.
                dragFrames = std::max(1, static_cast<int>(std::lround(step.seconds / Engine::Time::kFixedStep)));
                input.QueuePointerDown(ToScreen(dragFrom));
                dragFrame = 0;
                return false;
            }
            ++dragFrame;
            // Runs from 1/dragFrames up to 1: with 3 frames the pointer goes to a third, two
            // thirds and then the whole of the way.
            float t = static_cast<float>(dragFrame) / static_cast<float>(dragFrames);
            if (t > 1) t = 1;
            input.QueuePointerMove(ToScreen(Engine::Vec2::Lerp(dragFrom, dragTo, t)));
            if (dragFrame < dragFrames) return false;
            // The last move to the target is queued ahead of the release in the same frame, so the
            // drag ends on the target cell.
            input.QueuePointerUp(ToScreen(dragTo));
            return true;
        }
        case ScriptStep::Kind::Click: {
            // A mouse click on a cell: pressed in one frame, released in the next.
            if (dragFrame < 0) {
                auto at = BoardProbe::CellWorldCenter(step.fromRow, step.fromColumn);
                if (!at) {
                    std::fprintf(stderr, "script: line %d: no cell at the given row and column\n", step.line);
                    finished = true;
                    exitStatus = 2;
                    return false;
                }
                // Kept for the second call, which releases at the same world point. Click borrows
                // dragFrame and dragTo from Drag, as one step is active at a time.
                dragTo = *at;
                input.QueuePointerDown(ToScreen(dragTo));
                dragFrame = 0;
                return false;
            }
            input.QueuePointerUp(ToScreen(dragTo));
            return true;
        }
        case ScriptStep::Kind::Tap: {
            Engine::Node* node = runtime.Root()->FindDeep(step.text);
            auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
            auto* toggle = node && !button ? node->GetComponent<Engine::Toggle>() : nullptr;
            // Calls the component directly instead of queueing pointer events. A button takes
            // precedence over a toggle on the same node, and a Click that returns false is
            // reported like a missing button.
            const bool clicked = button ? button->Click() : toggle && toggle->Click();
            if (!clicked) {
                std::fprintf(stderr, "script: line %d: no button \"%s\" to tap\n", step.line, step.text.c_str());
                finished = true;
                exitStatus = 2;
                return false;
            }
            return true;
        }
        case ScriptStep::Kind::Key:
            // The same path as the window's key events: text fields see Backspace and Enter too.
            if (step.key.key == Engine::Key::Backspace) Engine::InputField::QueueBackspace();
            input.QueueKey(step.key.key, step.key.modifiers, step.key.letter);
            return true;
        case ScriptStep::Kind::Type:
            // Typed text goes to the text fields and to the general input queue, as two separate
            // calls.
            Engine::InputField::QueueTextInput(step.text);
            input.QueueText(step.text);
            return true;
        case ScriptStep::Kind::Solve: {
            // Created on the first call and kept across frames, since solving takes many. It is
            // reset once finished, so a later solve step starts with a new one; the result has to
            // be read before that.
            if (!solver) solver.emplace(runtime, 1);
            solver->Step();
            if (!solver->Finished()) return false;
            const bool solved = solver->Succeeded();
            solver.reset();
            if (!solved) {
                std::fprintf(stderr, "script: line %d: the level could not be solved\n", step.line);
                finished = true;
                exitStatus = 2;
                return false;
            }
            return true;
        }
        case ScriptStep::Kind::SetLevel: {
            // The hidden level setter works in developer builds only; this passes levels through
            // the data manager the way finishing them does, so any build can reach level N.
            auto* data = Core::Data::DataManager::Instance();
            // No data manager yet: the step tries again next frame and has no time limit.
            if (!data) return false;
            // Script levels count from 1 and level ids from 0, so "setlevel 5" aims for id 4. A
            // number past the end is cut to the last level: with 3 levels, "setlevel 10" aims for
            // id 2. The loop only moves forward, so a player already beyond the target stays
            // there.
            const int target = std::min(step.frames, data->LevelsCount()) - 1;
            while (data->GetCurrentLevelId() < target) data->LevelPassed();
            return true;
        }
        case ScriptStep::Kind::Fill: {
            Engine::Node* node = runtime.Root()->FindDeep(step.text);
            auto* field = node ? node->GetComponent<Engine::InputField>() : nullptr;
            if (!field) {
                std::fprintf(stderr, "script: line %d: no text field \"%s\"\n", step.line, step.text.c_str());
                finished = true;
                exitStatus = 2;
                return false;
            }
            // Sets the text in one call, without the queues that the type step uses.
            field->SetText(step.value);
            return true;
        }
        case ScriptStep::Kind::Dump: {
            std::string state = GameStateJson(&runtime);
            std::string error;
            if (!Engine::AtomicFile::Write(step.text, state + "\n", &error)) {
                // A dump that is not there must not pass for a run that went well.
                std::fprintf(stderr, "script: line %d: cannot write \"%s\": %s\n", step.line, step.text.c_str(),
                             error.c_str());
                finished = true;
                exitStatus = 1;
                return false;
            }
            return true;
        }
        case ScriptStep::Kind::Probe: {
            // Every drawn thing under a point, back to front: finds what covers what.
            const Engine::Vec2 canvasPoint = step.point * Engine::kCanvasUnitsPerWorldUnit;
            std::printf("probe %g %g:\n", step.point.x, step.point.y);
            // A std::function, because the lambda has to call itself by name. Inactive nodes are
            // skipped together with their children.
            std::function<void(Engine::Node*)> walk = [&](Engine::Node* node) {
                if (!node->ActiveSelf()) return;
                if (std::getenv("VK_PROBE_ALL")) {
                    Engine::Vec2 c = node->CanvasPosition();
                    if (std::abs(c.x - step.point.x) < 60 && std::abs(c.y - step.point.y) < 60)
                        std::printf("  near: %s\n", node->Path().c_str());
                }
                if (node->GetComponent<Engine::Graphic>()) {
                    Engine::Rect r = node->LocalRect();
                    Engine::Affine m = node->CanvasMatrix();
                    // Maps two opposite corners to canvas space. A negative scale can swap them,
                    // for example a.x = 40 and b.x = -40, so the test below takes the smaller and
                    // larger of each pair.
                    Engine::Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
                    if (canvasPoint.x >= std::min(a.x, b.x) && canvasPoint.x <= std::max(a.x, b.x) &&
                        canvasPoint.y >= std::min(a.y, b.y) && canvasPoint.y <= std::max(a.y, b.y))
                        std::printf("  %s\n", node->Path().c_str());
                }
                for (size_t i = 0; i < node->ChildCount(); ++i) walk(node->Child(i));
            };
            walk(runtime.Root());
            return true;
        }
        case ScriptStep::Kind::Screenshot:
            // Taken after this frame is drawn; the next steps wait for it.
            if (screenshotTaken) {
                // Cleared so that the next screenshot step waits for its own picture instead of
                // passing at once.
                screenshotTaken = false;
                return true;
            }
            // The first call leaves the path for AfterFrame and holds the script; the call in the
            // next frame finds screenshotTaken set and moves on.
            if (!pendingScreenshot) pendingScreenshot = step.text;
            return false;
    }
    // Reached only by a kind without a case above; such a step counts as done.
    return true;
}

// Must run after the frame is drawn and before the next BeforeFrame, which waits for
// screenshotTaken. Does nothing unless a step has left a path.
void ScriptRunner::AfterFrame(Engine::SdlPlatform& platform) {
    if (!pendingScreenshot) return;
    std::string error;
    if (!platform.SaveScreenshot(*pendingScreenshot, &error)) {
        std::fprintf(stderr, "script: cannot write the screenshot \"%s\": %s\n", pendingScreenshot->c_str(),
                     error.c_str());
        // Stops the script even though screenshotTaken is set below, because BeforeFrame runs no
        // steps once finished is true.
        finished = true;
        exitStatus = 1;
    }
    pendingScreenshot.reset();
    screenshotTaken = true;
}

}  // namespace App

/*
 * Runs coroutines that pause for time, frames or conditions. Start puts a routine's frame on a new
 * task and Drive runs it at once to its first pause; later the two Resume methods pass over the
 * tasks, IsDue decides which may go on, and Drive resumes the innermost frame. A finished frame
 * hands its exception to the frame awaiting it, or to the log if there is none. Stopping marks the
 * task and frees its frames unless it is running. Sweep drops finished tasks only when passDepth
 * is 0, so index loops over the list stay valid.
 */
#include "engine/time/Routine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace Engine {

// One started routine: its stack of coroutine frames (outermost first) and its owner.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    // These handles own their frames, and the vector does not destroy them: Drive or DestroyFrames
    // has to.
    std::vector<Routine::Handle> stack;
    // Shared ownership keeps the token readable after the owner itself is gone.
    std::shared_ptr<ObjectLife> ownerLife;
    bool hasOwner = false;
    const Object* owner = nullptr;  // compared only, never dereferenced
    // Copied at the start so that Report can name the owner later; 0 means no owner.
    uint64_t ownerId = 0;
    bool running = false;  // a frame of this task is on the call stack
    bool stopped = false;  // finished or stopped: never resumed again

    bool OwnerGone() const { return hasOwner && (!ownerLife || !ownerLife->object); }
};

namespace {
// Accumulated float frame times land a hair short of round durations.
constexpr double kWaitEpsilon = 1e-6;

double NonNegative(float seconds) {
    // NaN fails the comparison and becomes 0 as well.
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}
}  // namespace

// ---- Routine ----

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The old frame would leak if it were only overwritten, and the self-move check above
        // keeps a routine from destroying its own frame.
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void Routine::NestedAwaiter::await_resume() {
    if (!parent) return;
    // Drive stores the child's exception in the parent's promise. Clearing it while taking it
    // keeps a later await from throwing it again.
    if (std::exception_ptr error = std::exchange(parent.promise().childError, nullptr)) std::rethrow_exception(error);
}

// ---- awaitables ----

bool RoutineWaitAwaiter::await_ready() const {
    switch (wait.kind) {
        case RoutineWaitKind::Until:
            // An empty predicate does not pause at all, so IsDue never gets to call an empty
            // std::function through this path.
            return !wait.predicate || wait.predicate();
        case RoutineWaitKind::While:
            return !wait.predicate || !wait.predicate();
        default:
            // These kinds pause even for zero seconds, so Wait(0) goes on in a later frame.
            return false;
    }
}

RoutineWaitAwaiter Wait(float seconds) {
    RoutineWaitAwaiter a;
    a.wait.kind = RoutineWaitKind::Seconds;
    a.wait.seconds = NonNegative(seconds);
    return a;
}

RoutineWaitAwaiter WaitRealtime(float seconds) {
    RoutineWaitAwaiter a;
    a.wait.kind = RoutineWaitKind::RealtimeSeconds;
    a.wait.seconds = NonNegative(seconds);
    return a;
}

RoutineWaitAwaiter NextFrame() {
    RoutineWaitAwaiter a;
    a.wait.kind = RoutineWaitKind::NextFrame;
    return a;
}

RoutineWaitAwaiter EndOfFrame() {
    RoutineWaitAwaiter a;
    a.wait.kind = RoutineWaitKind::EndOfFrame;
    return a;
}

RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWaitAwaiter a;
    a.wait.kind = RoutineWaitKind::Until;
    a.wait.predicate = std::move(condition);
    return a;
}

RoutineWaitAwaiter WaitWhile(std::function<bool()> condition) {
    RoutineWaitAwaiter a;
    a.wait.kind = RoutineWaitKind::While;
    a.wait.predicate = std::move(condition);
    return a;
}

// ---- RoutineHandle ----

void RoutineHandle::Stop() const {
    // Once the task has been released the lock fails and Stop does nothing.
    if (auto t = task.lock()) t->scheduler->StopTask(*t);
}

bool RoutineHandle::IsRunning() const {
    auto t = task.lock();
    // Reports a dead owner at once, before a pass has stopped the task.
    return t && !t->stopped && !t->OwnerGone();
}

// ---- RoutineScheduler ----

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Object* owner) {
    if (!routine.Valid()) return {};
    auto task = std::make_shared<RoutineTask>();
    task->scheduler = this;
    task->stack.push_back(routine.Release());
    if (owner) {
        task->hasOwner = true;
        task->owner = owner;
        task->ownerLife = owner->LifeToken();
        task->ownerId = owner->InstanceId();
    }
    if (task->OwnerGone()) {
        DestroyFrames(*task);
        return {};
    }
    // Listed before its first step, so that a StopAll made from inside that step finds it.
    tasks.push_back(task);
    RoutineHandle handle(task);
    Drive(*task);
    // Drops a routine that ended in its first step; inside a pass the outermost loop does this
    // instead.
    if (passDepth == 0) Sweep();
    return handle;
}

void RoutineScheduler::BeginFrame() {
    // From the first call on, BeginFrame alone advances the counter, and ResumeEndOfFrame no
    // longer does.
    explicitFrames = true;
    ++frame;
}

void RoutineScheduler::ResumeAfterUpdate(float scaledDt, float unscaledDt) {
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative times.
    RunPass(Pass::AfterUpdate, std::max(0.0f, scaledDt), std::max(0.0f, unscaledDt));
}

void RoutineScheduler::ResumeEndOfFrame() {
    RunPass(Pass::EndOfFrame, 0.0, 0.0);
    if (!explicitFrames) ++frame;
}

void RoutineScheduler::RunPass(Pass pass, double scaledDt, double unscaledDt) {
    ++passDepth;
    // Routines started during the pass sit past this mark and wait for the next pass.
    const size_t count = tasks.size();
    for (size_t i = 0; i < count; ++i) {
        // The copy keeps the task alive and reachable even if a started routine makes the vector
        // reallocate.
        std::shared_ptr<RoutineTask> task = tasks[i];
        // A pass begun from inside a routine must not resume that same routine.
        if (task->stopped || task->running) continue;
        if (task->OwnerGone()) {
            StopTask(*task);
            continue;
        }
        if (IsDue(*task, pass, scaledDt, unscaledDt)) Drive(*task);
    }
    --passDepth;
    if (passDepth == 0) Sweep();
}

bool RoutineScheduler::IsDue(RoutineTask& task, Pass pass, double scaledDt, double unscaledDt) {
    if (task.stack.empty()) return false;
    RoutineWait& w = task.stack.back().promise().wait;
    const bool afterUpdate = pass == Pass::AfterUpdate;
    // A wait asked for in this frame does not count this frame's time: that time had passed already.
    const bool earlierFrame = w.frame < frame;
    switch (w.kind) {
        case RoutineWaitKind::None:
            return false;
        case RoutineWaitKind::Seconds:
        case RoutineWaitKind::RealtimeSeconds:
            if (!afterUpdate || !earlierFrame) return false;
            // Wait(0.05) asked for in frame 10 with steps of 0.016 counts 0.016, 0.032, 0.048 and
            // 0.064, so it goes on in frame 14.
            w.elapsed += w.kind == RoutineWaitKind::Seconds ? scaledDt : unscaledDt;
            return w.elapsed + kWaitEpsilon >= w.seconds;
        case RoutineWaitKind::NextFrame:
            return afterUpdate && earlierFrame;
        case RoutineWaitKind::EndOfFrame:
            // No frame test here: a wait asked for during the update ends in the same frame. One
            // asked for in this pass waits for the next, as a pass visits each task once.
            return !afterUpdate;
        case RoutineWaitKind::Until:
        case RoutineWaitKind::While: {
            if (!afterUpdate) return false;
            bool value = false;
            try {
                value = w.predicate();
            } catch (...) {
                // A throwing predicate ends the whole task; the awaiting frames get no chance to
                // catch it.
                Report(task, std::current_exception());
                StopTask(task);
                return false;
            }
            return w.kind == RoutineWaitKind::Until ? value : !value;
        }
    }
    return false;
}

void RoutineScheduler::Drive(RoutineTask& task) {
    if (task.running || task.stopped) return;
    task.running = true;
    // Goes on through nested starts and returns until a frame really pauses. If A awaits B and B
    // waits, B is resumed first, and once it ends A continues in the same step.
    while (!task.stopped && !task.stack.empty()) {
        // Tested before each resume, because the previous step may have destroyed the owner.
        if (task.OwnerGone()) {
            task.stopped = true;
            break;
        }
        Routine::Handle h = task.stack.back();
        // Clears the finished wait, so that its elapsed time and predicate do not carry over.
        h.promise().wait = {};
        h.resume();
        if (h.done()) {
            // Taken before destroy, since the promise dies with the frame.
            std::exception_ptr error = h.promise().error;
            task.stack.pop_back();
            h.destroy();
            if (task.stack.empty()) {
                if (error) Report(task, error);
                task.stopped = true;
                break;
            }
            // Set even when null; the parent's await_resume reads it as soon as the parent is
            // resumed.
            task.stack.back().promise().childError = error;
            continue;
        }
        auto& promise = h.promise();
        if (promise.pendingChild) {
            // A nested routine starts at once, inside the same step, like a plain call.
            task.stack.push_back(std::exchange(promise.pendingChild, {}));
            continue;
        }
        // IsDue compares this stamp with the current frame to tell whether the wait is from an
        // earlier one.
        promise.wait.frame = frame;
        break;
    }
    task.running = false;
    // Frees the frames that StopTask left alone while the task was running.
    if (task.stopped) DestroyFrames(task);
}

void RoutineScheduler::StopTask(RoutineTask& task) {
    // Set before any frame is destroyed, so code called from local destructors already sees the
    // task as stopped.
    task.stopped = true;
    // A routine stopping itself keeps running to its next suspension; Drive frees it then.
    if (!task.running) DestroyFrames(task);
    if (passDepth == 0) Sweep();
}

void RoutineScheduler::DestroyFrames(RoutineTask& task) {
    // Innermost first, so no frame outlives the frame that awaits it. Local destructors may call
    // back in here; running keeps them from destroying the same frames twice.
    const bool wasRunning = task.running;
    task.running = true;
    while (!task.stack.empty()) {
        Routine::Handle h = task.stack.back();
        task.stack.pop_back();
        // A pending child is not on the stack yet, so the loop would not reach it.
        if (Routine::Handle child = std::exchange(h.promise().pendingChild, {})) child.destroy();
        h.destroy();
    }
    task.running = wasRunning;
}

void RoutineScheduler::Report(const RoutineTask& task, std::exception_ptr error) const {
    std::string what = "(not a std::exception)";
    try {
        // Rethrowing is the way to read an exception_ptr; a type not derived from std::exception
        // keeps the default text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("routine of object " + std::to_string(task.ownerId) + " ended by an exception: " + what);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    // A handle from another scheduler is ignored.
    if (auto t = handle.task.lock(); t && t->scheduler == this) StopTask(*t);
}

void RoutineScheduler::StopAllOwnedBy(const Object* owner) {
    if (!owner) return;
    // Holds back the Sweep inside StopTask, which would shift the list under the index and skip
    // tasks.
    ++passDepth;
    for (size_t i = 0; i < tasks.size(); ++i) {
        std::shared_ptr<RoutineTask> task = tasks[i];
        if (task->hasOwner && task->owner == owner && !task->stopped) StopTask(*task);
    }
    --passDepth;
    if (passDepth == 0) Sweep();
}

void RoutineScheduler::StopAll() {
    ++passDepth;
    // Index loop: a frame's destructor may start another routine, which is stopped as well.
    for (size_t i = 0; i < tasks.size(); ++i) {
        std::shared_ptr<RoutineTask> task = tasks[i];
        if (!task->stopped) StopTask(*task);
    }
    --passDepth;
    if (passDepth == 0) Sweep();
}

size_t RoutineScheduler::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->stopped && !t->OwnerGone(); }));
}

void RoutineScheduler::Sweep() {
    // A stopped task stays listed until its frames are gone, because erasing it earlier could leak
    // them.
    std::erase_if(tasks, [](const auto& t) { return t->stopped && !t->running && t->stack.empty(); });
}

}  // namespace Engine

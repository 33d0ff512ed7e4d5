#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Object;
struct ObjectLife;
class RoutineScheduler;
struct RoutineTask;

// What a suspended routine is waiting for; the scheduler reads it from the innermost frame.
enum class RoutineWaitKind : uint8_t { None, Seconds, RealtimeSeconds, NextFrame, EndOfFrame, Until, While };

struct RoutineWait {
    RoutineWaitKind kind = RoutineWaitKind::None;
    double seconds = 0.0;
    double elapsed = 0.0;
    uint64_t frame = 0;  // scheduler frame the wait was asked in
    std::function<bool()> predicate;
};

// A timed sequence written as a coroutine:
//   Routine MyView::Animate() { co_await Wait(0.5f); co_await NextFrame(); ... }
// Nothing runs until a scheduler starts it. Move-only; an unstarted routine frees its frame.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> pendingChild;  // set by co_await of a nested routine
        std::exception_ptr error;                          // what ended this frame, if anything
        std::exception_ptr childError;                     // rethrown where the nested routine was awaited

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }

    // co_await of another routine runs it as a nested step; the caller resumes when it ends
    // (an exception it let out is rethrown at the co_await). The awaited routine is consumed.
    struct NestedAwaiter {
        Handle child;
        Handle parent;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle caller) noexcept {
            parent = caller;
            caller.promise().pendingChild = child;
            child = {};
        }
        void await_resume();
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{Release(), {}}; }
    NestedAwaiter operator co_await() & noexcept { return NestedAwaiter{Release(), {}}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle(h) {}
    Handle Release() noexcept {
        Handle h = handle;
        handle = {};
        return h;
    }
    Handle handle;
};

// Awaitable returned by Wait, NextFrame and the others.
struct RoutineWaitAwaiter {
    RoutineWait wait;
    bool await_ready() const;
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Scaled frame time: resumes at the first after-update pass where the time since the wait
// began reaches seconds (Wait(0) resumes next frame).
[[nodiscard]] RoutineWaitAwaiter Wait(float seconds);
// The same on the unscaled clock.
[[nodiscard]] RoutineWaitAwaiter WaitRealtime(float seconds);
// Resumes in the next frame's after-update pass.
[[nodiscard]] RoutineWaitAwaiter NextFrame();
// Resumes in this frame's end-of-frame pass.
[[nodiscard]] RoutineWaitAwaiter EndOfFrame();
// Checked at once and then in every later after-update pass.
[[nodiscard]] RoutineWaitAwaiter WaitUntil(std::function<bool()> condition);
[[nodiscard]] RoutineWaitAwaiter WaitWhile(std::function<bool()> condition);

// Copyable reference to a started routine. Default-constructed, finished or stopped: not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    void Stop() const;
    bool IsRunning() const;
    bool operator==(const RoutineHandle& o) const { return !task.owner_before(o.task) && !o.task.owner_before(task); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task(std::move(t)) {}
    std::weak_ptr<RoutineTask> task;
};

// Runs routines on the frame loop's clock. The loop calls ResumeAfterUpdate after the Update
// pass and ResumeEndOfFrame at the end of the frame; nothing here reads a clock.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. With an owner, the routine ends as soon as
    // the owner is gone: its frame is destroyed, never resumed.
    RoutineHandle Start(Routine routine, const Object* owner = nullptr);

    // Optional frame mark for loops that want work done after the end-of-frame pass (destroy
    // sweeps, queued scene loads) to count as the next frame. Without it, ResumeEndOfFrame ends
    // the frame.
    void BeginFrame();
    void ResumeAfterUpdate(float scaledDt, float unscaledDt);
    void ResumeEndOfFrame();

    void Stop(const RoutineHandle& handle);
    void StopAllOwnedBy(const Object* owner);
    void StopAll();
    size_t ActiveCount() const;

private:
    friend class RoutineHandle;
    enum class Pass { AfterUpdate, EndOfFrame };

    void RunPass(Pass pass, double scaledDt, double unscaledDt);
    bool IsDue(RoutineTask& task, Pass pass, double scaledDt, double unscaledDt);
    void Drive(RoutineTask& task);
    void StopTask(RoutineTask& task);
    void DestroyFrames(RoutineTask& task);
    void Report(const RoutineTask& task, std::exception_ptr error) const;
    void Sweep();

    std::vector<std::shared_ptr<RoutineTask>> tasks;
    uint64_t frame = 0;
    bool explicitFrames = false;
    int passDepth = 0;
};

}  // namespace Engine

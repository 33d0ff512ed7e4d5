/*
 * Drives RoutineScheduler by hand and compares a journal of steps with the exact frame and pass in
 * which each should have run. A routine runs inside Start up to its first wait, and later steps
 * come from the two passes that Frame makes: one after the update, one at the end of the frame.
 * Instance counters placed in coroutine bodies show when their frames are freed after a normal
 * end, an exception, a stop or the loss of an owner. The last test repeats the essentials with a
 * component on a real Runtime, where Step replaces Frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Routine.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace Engine;
using Lines = std::vector<std::string>;

// Counts live instances, so a test can see a coroutine frame's locals being destroyed.
struct FrameGuard {
    explicit FrameGuard(int* counter) : count(counter) { ++*count; }
    ~FrameGuard() { --*count; }
    // A copy would lower the counter twice for one increment, so copying is ruled out.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    int* count;
};

// A fixed clock driving the scheduler the way the frame loop does, with a journal of what ran when.
class RoutineTest : public ::testing::Test {
public:
    // An entry reads like "done@4:resume": the text, the frame number and the pass that was
    // running.
    void Record(const std::string& what) { log.push_back(what + "@" + std::to_string(frame) + ":" + phase); }

protected:
    // Code the test runs between two Frame calls stands for the next frame's Update.
    void Frame(float dt = 0.1f, float unscaledDt = -1.0f) {
        // The phase is set before each pass so that steps resumed inside it are journalled under
        // its name.
        phase = "resume";
        // A negative unscaledDt means that real time runs at the same rate as game time.
        scheduler.ResumeAfterUpdate(dt, unscaledDt < 0.0f ? dt : unscaledDt);
        phase = "eof";
        scheduler.ResumeEndOfFrame();
        // The count moves on after the end-of-frame pass, so whatever the test does next is
        // journalled as the following frame's update.
        ++frame;
        phase = "update";
    }

    RoutineScheduler scheduler;
    Lines log;
    int frame = 1;
    std::string phase = "update";
};

// The text is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle once the routine had suspended.
Routine WaitThenRecord(RoutineTest* t, float seconds, std::string what) {
    co_await Wait(seconds);
    t->Record(what);
}

TEST_F(RoutineTest, WaitResumesAtTheFirstFrameWhoseTimeReachesTheDelay) {
    struct Case {
        float seconds;
        float dt;
        int expectedFrame;
    };
    // For 0.25 s at 0.1 s a frame, the time counted is 0.1 in frame 2, 0.2 in frame 3 and 0.3 in
    // frame 4, the first to reach the delay. The rows with 25 and 60 small steps also show that
    // summed rounding errors must not cost an extra frame.
    const Case cases[] = {
        // Started during frame 1's Update: its own frame's time had already passed.
        {0.0f, 0.1f, 2}, {0.1f, 0.1f, 2},   {0.25f, 0.1f, 4},
        {0.3f, 0.1f, 4}, {0.5f, 0.02f, 26}, {1.0f, 1.0f / 60.0f, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Wait(" + std::to_string(c.seconds) + ") at dt " + std::to_string(c.dt));
        log.clear();
        frame = 1;
        RoutineHandle h = scheduler.Start(WaitThenRecord(this, c.seconds, "done"), nullptr);
        EXPECT_TRUE(h.IsRunning());
        // Running past the expected frame would expose a second resume, since the whole journal is
        // compared.
        for (int i = 0; i < c.expectedFrame + 3; ++i) Frame(c.dt);
        EXPECT_EQ(log, Lines{"done@" + std::to_string(c.expectedFrame) + ":resume"});
        EXPECT_FALSE(h.IsRunning());
    }
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsFollowGameTimeAndRealtimeWaitsDoNot) {
    scheduler.Start(WaitThenRecord(this, 0.2f, "done"), nullptr);
    // The lambda takes its data as parameters, which are copied into the coroutine frame. Captures
    // would stay in the closure, a temporary that is gone by the time the routine resumes.
    RoutineHandle realtime = scheduler.Start(
        [](RoutineTest* t) -> Routine {
            co_await WaitRealtime(0.2f);
            t->Record("realtime");
        }(this),
        nullptr);
    // Real time reaches 0.2 s in frame 3. Game time stands still through frame 5, then gains 0.1 s
    // in each of frames 6 and 7, which gives done@7.
    for (int i = 0; i < 5; ++i) Frame(0.0f, 0.1f);  // game paused
    EXPECT_EQ(log, Lines{"realtime@3:resume"});
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(log, (Lines{"realtime@3:resume", "done@7:resume"}));
}

// Moves between the two passes in both directions. EndOfFrame awaited in a resume pass is met
// later in the same frame, while NextFrame or Wait(0) awaited at the end of a frame has to go to
// the next one.
Routine FrameSteps(RoutineTest* t) {
    t->Record("start");
    co_await EndOfFrame();
    t->Record("eof");
    co_await NextFrame();
    t->Record("next");
    co_await NextFrame();
    t->Record("next");
    co_await EndOfFrame();
    t->Record("eof");
    co_await Wait(0.0f);
    t->Record("wait0");
}

TEST_F(RoutineTest, FrameAwaitablesResumeInTheirPassAndNeverTwiceInOneFrame) {
    scheduler.Start(FrameSteps(this), nullptr);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(log,
              (Lines{"start@1:update", "eof@1:eof", "next@2:resume", "next@3:resume", "eof@3:eof", "wait0@4:resume"}));
}

TEST_F(RoutineTest, AFrameMarkLetsWorkAfterTheEndOfFramePassCountAsTheNextFrame) {
    // The mark tells the scheduler where a frame begins. With it, a routine started between the
    // end-of-frame pass and the next mark still belongs to frame 1, so its Wait(0) is due in frame
    // 2.
    scheduler.BeginFrame();
    Frame();
    // Started after frame 1's end-of-frame pass, e.g. by a queued scene load.
    scheduler.Start(WaitThenRecord(this, 0.0f, "resumed"), nullptr);
    scheduler.BeginFrame();
    Frame();
    EXPECT_EQ(log, Lines{"resumed@2:resume"});
}

// Starts a second routine from within the end-of-frame pass. The inner body begins at once, but
// its own EndOfFrame must not be served by the pass already running, or a routine that keeps
// starting others could hold that pass open.
Routine StartsAnother(RoutineTest* t, RoutineScheduler* s) {
    co_await EndOfFrame();
    t->Record("outer");
    s->Start(
        [](RoutineTest* t) -> Routine {
            t->Record("inner begins");
            co_await EndOfFrame();
            t->Record("inner eof");
            co_await Wait(0.0f);
            t->Record("inner wait0");
        }(t),
        nullptr);
}

TEST_F(RoutineTest, RoutinesStartedDuringAPassWaitForTheNextOne) {
    scheduler.Start(StartsAnother(this, &scheduler), nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(log, (Lines{"outer@1:eof", "inner begins@1:eof", "inner eof@2:eof", "inner wait0@3:resume"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckAtOnceThenAfterEachUpdate) {
    // The flag is passed by pointer, so the predicates see the changes that the test makes between
    // frames.
    bool open = false;
    scheduler.Start(
        [](RoutineTest* t, bool* flag) -> Routine {
            co_await WaitWhile([] { return false; });  // already satisfied: no frame passes
            t->Record("while passed");
            co_await WaitUntil([flag] { return *flag; });
            t->Record("until passed");
            co_await WaitWhile([flag] { return *flag; });
            t->Record("while passed");
        }(this, &open),
        nullptr);
    Frame();
    Frame();
    open = true;  // set during frame 3's update
    Frame();
    Frame();
    open = false;
    Frame();
    // WaitWhile is reached in frame 3 with the flag still true, so it holds through frame 4 and
    // lets go in frame 5, after the flag was cleared in that frame's update.
    EXPECT_EQ(log, (Lines{"while passed@1:update", "until passed@3:resume", "while passed@5:resume"}));
}

// The throw comes after a suspension, so it happens while the scheduler is resuming the routine
// and not inside the call to Start.
Routine Inner(RoutineTest* t, int* alive, bool fail) {
    FrameGuard guard(alive);
    t->Record("inner 1");
    co_await NextFrame();
    if (fail) throw std::runtime_error("inner failed");
    t->Record("inner 2");
}

Routine Outer(RoutineTest* t, int* alive, bool fail) {
    FrameGuard guard(alive);
    t->Record("outer 1");
    try {
        // Awaiting a routine runs it straight away as part of the same step, and control returns
        // here in the very pass in which it ends. An exception that leaves the inner body is
        // rethrown at this line, so an ordinary catch works.
        co_await Inner(t, alive, fail);
    } catch (const std::runtime_error& e) {
        t->Record(std::string("caught ") + e.what());
    }
    t->Record("outer 2");
    co_await NextFrame();
    t->Record("outer 3");
}

TEST_F(RoutineTest, NestedRoutinesRunAsOneStepAndPassTheirExceptionsUp) {
    int alive = 0;
    scheduler.Start(Outer(this, &alive, false), nullptr);
    Frame();
    EXPECT_EQ(alive, 2);
    Frame();
    EXPECT_EQ(alive, 1);  // the inner frame is gone as soon as it ends
    Frame();
    EXPECT_EQ(log, (Lines{"outer 1@1:update", "inner 1@1:update", "inner 2@2:resume", "outer 2@2:resume",
                          "outer 3@3:resume"}));
    EXPECT_EQ(alive, 0);

    log.clear();
    frame = 1;
    scheduler.Start(Outer(this, &alive, true), nullptr);
    Frame();
    Frame();
    EXPECT_EQ(log, (Lines{"outer 1@1:update", "inner 1@1:update", "caught inner failed@2:resume", "outer 2@2:resume"}));
    // The throw unwound the inner guard, while the outer routine caught it and is still waiting
    // with its own guard alive.
    EXPECT_EQ(alive, 1);
    Frame();
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, AnUncaughtExceptionEndsOnlyThatRoutineAndNamesItsOwner) {
    Object owner;
    int alive = 0;
    std::string err;
    // The sink writes into a local string, so the saved one has to be put back before this
    // function returns.
    Log::Sink saved = Log::SetSink([&](LogLevel, std::string_view line) { err += line; });
    RoutineHandle failing = scheduler.Start(Inner(this, &alive, true), &owner);
    RoutineHandle healthy = scheduler.Start(WaitThenRecord(this, 0.1f, "done"), nullptr);
    EXPECT_NO_THROW(Frame());
    // Frame 2 resumes both routines: the first throws, yet the second must still get its turn in
    // the same pass.
    EXPECT_NO_THROW(Frame());
    Log::SetSink(saved);
    EXPECT_NE(err.find(std::to_string(owner.InstanceId())), std::string::npos) << err;
    EXPECT_NE(err.find("inner failed"), std::string::npos) << err;
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_FALSE(healthy.IsRunning());
    EXPECT_EQ(log.back(), "done@2:resume");
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

// Holds one guard in each of two nested frames, so that stopping it has to free the whole chain
// and not just the innermost frame.
Routine Forever(RoutineTest* t, int* alive, int* ticks) {
    FrameGuard guard(alive);
    co_await [](int* alive, int* ticks) -> Routine {
        FrameGuard inner(alive);
        for (;;) {
            ++*ticks;
            co_await NextFrame();
        }
    }(alive, ticks);
    t->Record("unreachable");
}

TEST_F(RoutineTest, StopDestroysEveryFrameAndIsHarmlessTwiceOrOnNothing) {
    int alive = 0, ticks = 0;
    RoutineHandle h = scheduler.Start(Forever(this, &alive, &ticks), nullptr);
    RoutineHandle copy = h;
    Frame();
    Frame();
    // One tick came from Start and one from frame 2; the pass of frame 1 did not resume it, since
    // NextFrame was awaited during that same frame.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(alive, 2);
    // Copies of a handle refer to the same routine, so stopping through one shows in the other.
    copy.Stop();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(h.IsRunning());
    h.Stop();
    Frame();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(log.empty());

    RoutineHandle none;
    EXPECT_FALSE(none.IsRunning());
    none.Stop();
    scheduler.Stop(none);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndEndsAtItsNextWait) {
    // The routine needs a handle that exists only after Start has returned. Sharing it through a
    // pointer and waiting a frame first ensures that it is filled in before the body uses it.
    auto handle = std::make_shared<RoutineHandle>();
    *handle = scheduler.Start(
        [](RoutineTest* t, std::shared_ptr<RoutineHandle> self) -> Routine {
            co_await NextFrame();
            // A running body cannot be destroyed under itself, so the code after Stop still
            // executes, up to the next co_await.
            self->Stop();
            t->Record("after stop");
            co_await NextFrame();
            t->Record("unreachable");
        }(this, handle),
        nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(log, Lines{"after stop@2:resume"});
    EXPECT_FALSE(handle->IsRunning());
}

TEST_F(RoutineTest, AGoneOwnerStopsItsRoutinesWithoutResumingThem) {
    auto owner = std::make_unique<Object>();
    Object other;
    int alive = 0, ticks = 0, otherTicks = 0;
    RoutineHandle owned = scheduler.Start(Forever(this, &alive, &ticks), owner.get());
    RoutineHandle kept = scheduler.Start(Forever(this, &alive, &otherTicks), &other);
    EXPECT_EQ(scheduler.ActiveCount(), 2u);
    owner.reset();
    // The loss of the owner is visible to the handle and the count at once, before another pass
    // has run.
    EXPECT_FALSE(owned.IsRunning());
    EXPECT_EQ(scheduler.ActiveCount(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(ticks, 1);  // never resumed after the owner went
    EXPECT_EQ(otherTicks, 2);
    EXPECT_EQ(alive, 2);  // only the other routine's two frames are left

    // Stopping by owner frees the frames during the call, with no pass needed.
    scheduler.StopAllOwnedBy(&other);
    EXPECT_FALSE(kept.IsRunning());
    EXPECT_EQ(alive, 0);

    scheduler.Start(Forever(this, &alive, &ticks), nullptr);
    scheduler.StopAll();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST(RoutineLifetimeTest, UnstartedRoutinesAndTheSchedulerFreeTheirFrames) {
    int alive = 0, ticks = 0;
    {
        Routine r = [](int* alive) -> Routine {
            FrameGuard guard(alive);
            co_return;
        }(&alive);
        EXPECT_TRUE(r.Valid());
        EXPECT_EQ(alive, 0);  // lazily started: the body has not begun
        // The moved-to Routine owns the frame and frees it at the end of this block although it
        // never ran.
        Routine moved = std::move(r);
        EXPECT_FALSE(r.Valid());  // NOLINT: checking the moved-from state on purpose
    }
    {
        // Destroying the scheduler must free a frame that is suspended in a wait, along with its
        // locals.
        RoutineScheduler scheduler;
        scheduler.Start(
            [](int* alive, int* ticks) -> Routine {
                FrameGuard guard(alive);
                for (;;) {
                    ++*ticks;
                    co_await Wait(1.0f);
                }
            }(&alive, &ticks),
            nullptr);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(ticks, 1);
}

// ---- on a Runtime: component routines follow the frame loop and die with the component ----

class Ticker : public Component {
public:
    int ticks = 0;
    void Start() override { handle = StartRoutine(Loop()); }
    // As a member coroutine it keeps a pointer to this component in its frame, so it must never be
    // resumed after the component is gone; starting it through StartRoutine ties the two together.
    Routine Loop() {
        for (;;) {
            co_await Wait(0.1f);
            ++ticks;
        }
    }
    RoutineHandle handle;
};

class ComponentRoutineTest : public TestSupport::RuntimeFixture {};

TEST_F(ComponentRoutineTest, ComponentRoutinesRunOnTheFrameLoopAndStopWithTheirNode) {
    Node* node = Node::Create("ticker", Scene());
    auto* ticker = node->AddComponent<Ticker>();
    Step(10, 0.05f);  // Start in frame 1; 0.45 s of waiting since
    // At 0.05 s a frame, a 0.1 s wait takes two frames, so the ticks fall in frames 3, 5, 7 and 9.
    EXPECT_EQ(ticker->ticks, 4);
    // The handle is copied out because the component must not be read once its node has been
    // destroyed.
    RoutineHandle handle = ticker->handle;
    EXPECT_TRUE(handle.IsRunning());
    node->Destroy();
    Step();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runtime->Routines().ActiveCount(), 0u);
}

}  // namespace

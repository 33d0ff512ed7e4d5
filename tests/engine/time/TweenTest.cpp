/*
 * Runs tweens and sequences on the fixture's Runtime, mostly by advancing its TweenManager
 * directly with a fixed step, so the expected values can be worked out by hand. Tweens are created
 * through free functions, configured by chained setters and moved forward by Advance, which writes
 * values through setters and fires callbacks. Callbacks append to a shared log whose order is
 * compared. The later tests cover how tweens end early, by kill, completion or loss of their
 * target, and how sequences play, loop and nest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Tween.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace Engine;
using Lines = std::vector<std::string>;

class Swatch : public Graphic {
public:
    // Draws nothing, as the tests need just its colour.
    void Draw(const DrawContext&) override {}
};

class TweenTest : public TestSupport::RuntimeFixture {
protected:
    TweenManager& Tweens() { return runtime->Tweens(); }
    // Runs the manager alone on a fixed clock, as the frame loop does after the routines.
    void Advance(float seconds, float dt) {
        // Rounds up to whole frames, so 1.4 s at 0.5 s a frame gives 3. The small slack keeps a
        // quotient such as 10.00001, which is rounding noise, from adding an eleventh frame.
        int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
        for (int i = 0; i < frames; ++i) Tweens().Advance(dt, dt);
    }
    // The text is copied into the callback, so it may outlive the argument; the fixture is held by
    // pointer.
    std::function<void()> Logs(const std::string& what) {
        return [this, what] { log.push_back(what); };
    }
    Lines log;
};

TEST_F(TweenTest, DelayAndTimeScaleShiftWhenTheValueMoves) {
    struct Sample {
        float at;
        float value;  // NAN: the setter has not run yet
    };
    struct Case {
        const char* name;
        float delay;
        float timeScale;
        std::vector<Sample> samples;
    };
    // The time scale covers the delay too. In the double speed row the tween's own clock reads 0.4
    // at 0.2 s, still within the delay; 1.0 at 0.5 s, half a second into the move; and 1.5 at 0.75
    // s, its end.
    const Case cases[] = {
        {"plain", 0.0f, 1.0f, {{0.1f, 1.0f}, {0.5f, 5.0f}, {1.0f, 10.0f}}},
        {"delayed", 0.5f, 1.0f, {{0.4f, NAN}, {0.5f, 0.0f}, {1.0f, 5.0f}, {1.5f, 10.0f}}},
        {"double speed, delay included", 0.5f, 2.0f, {{0.2f, NAN}, {0.5f, 5.0f}, {0.75f, 10.0f}}},
        {"half speed", 0.0f, 0.5f, {{1.0f, 5.0f}, {2.0f, 10.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // NaN marks a setter that has not been called, which 0 could not do, since 0 is also the
        // tween's first value.
        float value = NAN;
        int completions = 0;
        Tween t = TweenValue(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetDelay(c.delay)
                      .SetTimeScale(c.timeScale)
                      .OnComplete([&] { ++completions; });
        float now = 0.0f;
        for (const auto& s : c.samples) {
            // Sample times are absolute, so just the difference from the previous sample is
            // played.
            Advance(s.at - now, 0.05f);
            now = s.at;
            if (std::isnan(s.value))
                EXPECT_TRUE(std::isnan(value)) << "at " << s.at;
            else
                EXPECT_NEAR(value, s.value, 1e-3f) << "at " << s.at;
        }
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
        // More time after the end must not complete the tween again.
        Advance(0.5f, 0.05f);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float x = 0.0f;
    TweenFloat(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 4.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetRelative();
    Advance(0.25f, 0.05f);
    x = 10.0f;  // moved by someone else while the tween waits
    Advance(0.75f, 0.05f);
    // The delay ends at 0.5 s with x at 10, so the relative move runs from 10 to 14 and is halfway
    // at 1.0 s. Had the start been read at creation, x would be 2 here.
    EXPECT_NEAR(x, 12.0f, 1e-3f);
    Advance(0.5f, 0.05f);
    EXPECT_NEAR(x, 14.0f, 1e-4f);
}

TEST_F(TweenTest, GameTimeScaleAndUnscaledTweens) {
    float scaled = 0.0f, unscaled = 0.0f;
    TweenValue(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on the second, unscaled time passed to Advance.
    TweenValue(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    for (int i = 0; i < 10; ++i) Tweens().Advance(0.0f, 0.05f);  // the game is paused
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ATweenedTimeScaleSpeedsTheTweenUpFrameByFrame) {
    float value = 0.0f;
    Tween slow = TweenValue(nullptr, 0.0f, 100.0f, 10.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Tween ramp = TweenTimeScale(slow, 3.0f, 1.0f).SetEase(Ease::Linear);
    // Each frame the tween moves at the scale the ramp left it the frame before: 1, 1.2, ... 2.8.
    Advance(1.0f, 0.1f);
    // The ten scales add up to 19, and at 0.1 s a frame that makes 1.9 s of the tween's own time.
    // Of its 10 s that is 19 percent, hence the value 19.
    EXPECT_NEAR(slow.Elapsed(), 1.9f, 1e-4f);
    EXPECT_NEAR(value, 19.0f, 1e-3f);
    EXPECT_FALSE(ramp.IsActive());
    EXPECT_FLOAT_EQ(slow.TimeScale(), 3.0f);
    Advance(1.0f, 0.1f);
    // The scale stays at 3 after the ramp has finished, so one more second adds 3 s and 30 units
    // to the 19.
    EXPECT_NEAR(value, 49.0f, 1e-3f);

    // A ramp drops with the tween it drives.
    Tween again = TweenTimeScale(slow, 0.0f, 5.0f);
    slow.Kill();
    Tweens().Advance(0.1f, 0.1f);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at;
        float expected;
        bool active;
    };
    // At 1.25 s the second loop is a quarter done: Restart gives 2.5, and Yoyo, running backwards,
    // gives 10 - 2.5 = 7.5. The count -1 stands for no end, and at 101.5 s that tween is halfway
    // through a loop.
    const Case cases[] = {
        {"restart, second loop", 3, LoopType::Restart, 1.25f, 2.5f, true},
        {"restart, done", 3, LoopType::Restart, 3.5f, 10.0f, false},
        {"yoyo, on the way back", 2, LoopType::Yoyo, 1.25f, 7.5f, true},
        {"yoyo, even loops end at the start", 2, LoopType::Yoyo, 2.5f, 0.0f, false},
        {"yoyo, odd loops end at the end", 3, LoopType::Yoyo, 3.0f, 10.0f, false},
        {"forever", -1, LoopType::Yoyo, 101.5f, 5.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lies outside the tweened range, so a setter that never ran cannot pass for a correct
        // value.
        float value = -1.0f;
        int completions = 0;
        Tween t = TweenValue(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        // A step of 0.125 is exact in binary, so even the 812 frames of the longest case add up
        // without drift.
        Advance(c.at, 0.125f);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(completions, c.active ? 0 : 1);
        // The endless tween is still active here and its setter refers to a local of this
        // iteration, so it has to go before the next one.
        t.Kill();
    }
}

TEST_F(TweenTest, RotationLerpsTheAngleSoItCanTurnMoreThanOnce) {
    Node* wheel = Node::Create("wheel", Scene());
    // 720 degrees is the same direction as 0, so a tween taking the shortest way round would not
    // move at all. Lerping the number gives 720 * 0.25 = 180 after a quarter of the time.
    TweenRotate(wheel, 720.0f, 1.0f).SetEase(Ease::Linear);
    Advance(0.25f, 0.05f);
    EXPECT_NEAR(wheel->localRotation, 180.0f, 1e-3f);
    Advance(0.25f, 0.05f);
    EXPECT_NEAR(wheel->localRotation, 360.0f, 1e-3f);
    Advance(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(wheel->localRotation, 720.0f);
}

TEST_F(TweenTest, EveryTargetKindLandsOnItsEndValue) {
    Node* parent = Node::Create("parent", Scene());
    // An offset parent makes local and world positions differ, so a tween that mixed up the two
    // spaces would miss its target.
    parent->anchoredPosition = {100.0f, -50.0f};
    Node* a = Node::Create("a", parent);
    Node* b = Node::Create("b", parent);
    Node* c = Node::Create("c", parent);
    auto* group = a->AddComponent<FadeGroup>();
    auto* swatch = b->AddComponent<Swatch>();
    // The colour tween gets a graphic of its own because TweenFade also writes alpha, and two
    // tweens on one field would overwrite each other.
    auto* tinted = c->AddComponent<Swatch>();

    TweenAnchorPos(a, {10.0f, 20.0f}, 0.5f);
    TweenScale(a, 2.0f, 0.5f);
    TweenSize(a, {300.0f, 40.0f}, 0.5f);
    // The anchors are moved on c, whose size and position are not checked, because a change of
    // anchors can affect both.
    TweenAnchorMin(c, {0.0f, 0.25f}, 0.5f);
    TweenAnchorMax(c, {1.0f, 0.75f}, 0.5f);
    TweenLocalMove(b, {-30.0f, 60.0f}, 0.5f);
    TweenMove(parent, {1.0f, -2.0f}, 0.5f);
    TweenScale(b, Vec2{0.5f, 3.0f}, 0.5f);
    TweenFade(group, 0.25f, 0.5f);
    TweenFade(swatch, 0.0f, 0.5f);
    // InOutBack leaves the range between start and end on the way, yet the final colour must be
    // the requested one.
    TweenColor(tinted, Color(1.0f, 0.5f, 0.0f, 0.5f), 0.5f).SetEase(Ease::InOutBack);
    EXPECT_EQ(Tweens().ActiveCount(), 11u);
    // This makes 15 frames. Their rounded sum may miss 0.5 slightly, but all the tweens still have
    // to be finished.
    Advance(0.5f, 1.0f / 30.0f);

    EXPECT_EQ(a->anchoredPosition, Vec2(10.0f, 20.0f));
    EXPECT_EQ(a->localScale, Vec2(2.0f, 2.0f));
    EXPECT_NEAR(a->Size().x, 300.0f, 1e-3f);
    EXPECT_NEAR(a->Size().y, 40.0f, 1e-3f);
    EXPECT_EQ(c->anchorMin, Vec2(0.0f, 0.25f));
    EXPECT_EQ(c->anchorMax, Vec2(1.0f, 0.75f));
    EXPECT_NEAR(b->LocalPosition().x, -30.0f, 1e-3f);
    EXPECT_NEAR(b->LocalPosition().y, 60.0f, 1e-3f);
    EXPECT_NEAR(parent->WorldPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(parent->WorldPosition().y, -2.0f, 1e-4f);
    EXPECT_EQ(b->localScale, Vec2(0.5f, 3.0f));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(swatch->color.a, 0.0f);
    EXPECT_EQ(tinted->color, Color(1.0f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, AGoneTargetDropsItsTweensWithoutTheirCallbacks) {
    Node* node = Node::Create("n", Scene());
    auto owner = std::make_unique<Object>();
    float ownedValue = 0.0f;
    Tween move = TweenAnchorPos(node, {100.0f, 0.0f}, 1.0f).OnComplete(Logs("move"));
    // The owner here decides only how long the tween lives; the value goes to a local, so the test
    // can see whether the setter still runs after the owner is gone.
    Tween owned = TweenValue(owner.get(), 0.0f, 1.0f, 1.0f, [&](float v) { ownedValue = v; }).OnComplete(Logs("value"));
    Tween free = TweenValue(nullptr, 0.0f, 1.0f, 1.0f, [](float) {}).OnComplete(Logs("free"));
    Advance(0.5f, 0.1f);
    runtime->DestroyImmediate(node);
    owner.reset();
    // Taken after the owner is destroyed, so any later write by the tween would show as a
    // difference.
    const float frozen = ownedValue;
    Advance(1.0f, 0.1f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FLOAT_EQ(ownedValue, frozen);
    EXPECT_EQ(log, Lines{"free"});
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillTargetStopsOnlyThatTargetAndCanComplete) {
    Node* a = Node::Create("a", Scene());
    Node* b = Node::Create("b", Scene());
    Tween aMove = TweenAnchorPos(a, {100.0f, 0.0f}, 1.0f).OnComplete(Logs("a move"));
    Tween aScale = TweenScale(a, 3.0f, 1.0f).OnComplete(Logs("a scale"));
    // The sequence has no target of its own. It merely contains a step on b, so killing by target
    // has to reach into it and take out that step without ending the whole.
    Sequence seq = MakeSequence();
    seq.Append(TweenRotate(b, 90.0f, 1.0f).OnComplete(Logs("b rotate"))).AppendCallback(Logs("seq callback"));
    Tween bMove = TweenAnchorPos(b, {0.0f, 50.0f}, 1.0f).OnComplete(Logs("b move"));
    Advance(0.5f, 0.1f);
    EXPECT_TRUE(Tweens().IsTweening(a));
    EXPECT_TRUE(Tweens().IsTweening(b));

    KillTweens(a);
    EXPECT_FALSE(aMove.IsActive());
    EXPECT_FALSE(aScale.IsActive());
    EXPECT_FALSE(Tweens().IsTweening(a));
    EXPECT_TRUE(log.empty());

    // Completing jumps to the end and calls back; the sequence goes on without its b step.
    Tweens().KillTarget(b, true);
    EXPECT_FLOAT_EQ(b->localRotation, 90.0f);
    EXPECT_EQ(b->anchoredPosition, Vec2(0.0f, 50.0f));
    EXPECT_EQ(log, (Lines{"b rotate", "b move"}));
    EXPECT_TRUE(seq.IsActive());
    // The sequence stood at 0.5 s and now reaches 1.1 s, past its callback at 1.0 s. The removed
    // step must not report its completion a second time.
    Advance(0.6f, 0.1f);
    EXPECT_EQ(log, (Lines{"b rotate", "b move", "seq callback"}));
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillCompletePauseAndPlay) {
    float value = 0.0f;
    Tween t = TweenValue(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .OnComplete(Logs("done"));
    Advance(0.2f, 0.1f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Advance(1.0f, 0.1f);
    // The second spent paused adds nothing, so the value is still that of 0.2 s.
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    t.Play();
    Advance(0.3f, 0.1f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    // Elapsed counts played time, 0.2 s before the pause and 0.3 s after it.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    t.Complete();
    EXPECT_FLOAT_EQ(value, 10.0f);
    // Completing or killing a tween that has already ended does nothing, so "done" stays in the
    // log once.
    t.Complete();
    t.Kill(true);
    EXPECT_EQ(log, Lines{"done"});

    Tween killed = TweenValue(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).OnComplete(Logs("never"));
    killed.Kill();
    Advance(2.0f, 0.1f);
    EXPECT_EQ(log, Lines{"done"});
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, ChangesMadeFromCallbacksDuringAdvanceAreSafe) {
    float later = 0.0f, victim = 0.0f, spawned = 0.0f;
    // Captured by reference and assigned further down, which is in time because no callback runs
    // before the first Advance.
    Tween victimTween;
    TweenValue(nullptr, 0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] {
        victimTween.Kill();
        TweenValue(nullptr, 0.0f, 1.0f, 0.2f, [&](float v) { spawned = v; }).SetEase(Ease::Linear);
    });
    victimTween = TweenValue(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { victim = v; }).SetEase(Ease::Linear);
    // This tween clears the whole manager from its own update callback, so the pass must cope with
    // losing the very tween it is working on.
    TweenValue(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { later = v; }).SetEase(Ease::Linear).OnUpdate([&] {
        if (later >= 0.5f) Tweens().KillAll();
    });
    Tweens().Advance(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(victim, 0.0f);   // killed before its turn in the same pass
    EXPECT_FLOAT_EQ(spawned, 0.0f);  // new tweens wait for the next pass
    // The first tween has finished and the victim is dead, which leaves the spawned one and the
    // one writing to later.
    EXPECT_EQ(Tweens().ActiveCount(), 2u);
    Tweens().Advance(0.1f, 0.1f);
    EXPECT_NEAR(spawned, 0.5f, 1e-4f);
    // After these passes five steps of 0.1 s have run, so later reaches 0.5 and its callback kills
    // what is left.
    for (int i = 0; i < 3; ++i) Tweens().Advance(0.1f, 0.1f);
    EXPECT_NEAR(later, 0.5f, 1e-4f);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

// One sequence, every kind of step, played with frames from tiny to longer than the whole
// sequence: it must end in the same state with each callback called once, in timeline order.
TEST_F(TweenTest, ASequenceEndsTheSameWhateverTheFrameLength) {
    // Sorted by the time at which things end: c0 at 0.2, z at 0.3, x1 and then c1 at 0.4, y at
    // 0.7, x2 at 1.05, sub and then c2 at 1.3. At equal times the order in which the steps were
    // added decides.
    const Lines expected = {"c0", "z", "x1", "c1", "y", "x2", "sub", "c2", "done"};
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.5f, 2.0f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        log.clear();
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
        // The tweens keep references to the floats passed in, so those must live until the
        // sequence has ended; it does so within the same iteration.
        auto floatTween = [](float& v, float to, float d) {
            return TweenFloat(
                nullptr, [&v] { return v; }, [&v](float n) { v = n; }, to, d);
        };
        Sequence sub = MakeSequence();
        sub.Append(floatTween(w, 2.0f, 0.1f)).AppendCallback(Logs("sub"));
        // Append starts at the current end, and Join starts together with the step appended last.
        // That step is the callback c1, so y begins at 0.4 and not with x1 at 0. Insert takes an
        // absolute time and leaves the end where it is if the step fits before it.
        Sequence seq = MakeSequence();
        seq.Append(floatTween(x, 10.0f, 0.4f).OnComplete(Logs("x1")))                      // 0    - 0.4
            .AppendCallback(Logs("c1"))                                                    // 0.4
            .Join(floatTween(y, 5.0f, 0.3f).SetEase(Ease::OutBack).OnComplete(Logs("y")))  // 0.4  - 0.7
            .Append(floatTween(x, 3.0f, 0.35f).SetRelative().OnComplete(Logs("x2")))       // 0.7  - 1.05
            .Insert(0.1f, floatTween(z, 1.0f, 0.2f).OnComplete(Logs("z")))                 // 0.1  - 0.3
            .InsertCallback(0.2f, Logs("c0"))                                              // 0.2
            .AppendInterval(0.15f)                                                         // to 1.2
            .Append(sub)                                                                   // 1.2  - 1.3
            .AppendCallback(Logs("c2"))                                                    // 1.3
            .OnComplete(Logs("done"));
        EXPECT_EQ(Tweens().ActiveCount(), 1u);  // the parts follow the sequence
        // The end is built up as 0.4 + 0.3 + 0.35 + 0.15 + 0.1; the inserted steps add nothing.
        EXPECT_FLOAT_EQ(seq.Duration(), 1.3f);
        // At 2.0 s a frame this is a single Advance, so the whole timeline has to be played in
        // order within one call.
        Advance(1.4f, dt);
        EXPECT_EQ(log, expected);
        // Reading x too early would give another result: from the initial 0 the relative step
        // would end at 3 and not at 10 + 3.
        EXPECT_FLOAT_EQ(x, 13.0f);  // the relative step read x after the first step ended
        EXPECT_FLOAT_EQ(y, 5.0f);
        EXPECT_FLOAT_EQ(z, 1.0f);
        EXPECT_FLOAT_EQ(w, 2.0f);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FALSE(sub.IsActive());
        EXPECT_EQ(Tweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, SequenceLoopsReplayTheirStepsAndCallbacks) {
    struct Case {
        LoopType type;
        float at;
        float expected;
        int callbacks;
    };
    // One loop lasts 0.5 s, so 0.75 s is halfway through the second. If a restart read x afresh it
    // would start from 10 and stay there, whereas the expected 5 needs the start value kept from
    // the first loop.
    const Case cases[] = {
        {LoopType::Restart, 0.75f, 5.0f, 1},  // second loop restarted from the start value
        {LoopType::Restart, 1.0f, 10.0f, 2},
        {LoopType::Yoyo, 0.75f, 5.0f, 1},  // on the way back; callbacks only play forwards
        {LoopType::Yoyo, 1.0f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        float x = 0.0f;
        int callbacks = 0;
        Sequence seq = MakeSequence();
        seq.Append(TweenFloat(
                       nullptr, [&] { return x; }, [&](float v) { x = v; }, 10.0f, 0.5f)
                       .SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(2, c.type);
        Advance(c.at, 0.05f);
        EXPECT_NEAR(x, c.expected, 1e-3f);
        EXPECT_EQ(callbacks, c.callbacks);
        // The cases sampled at 0.75 s are still running and their lambdas refer to this
        // iteration's locals.
        seq.Kill();
    }
}

TEST_F(TweenTest, CompletingASequencePlaysTheRestInOrder) {
    Node* n = Node::Create("n", Scene());
    Sequence seq = MakeSequence(n);
    seq.Append(TweenAnchorPos(n, {10.0f, 0.0f}, 1.0f).OnComplete(Logs("move")))
        .AppendCallback(Logs("between"))
        .Append(TweenScale(n, 2.0f, 1.0f).OnComplete(Logs("scale")))
        .OnComplete(Logs("done"));
    Advance(0.5f, 0.1f);
    // Called in the middle of the first move. The steps not yet reached still have to run, in
    // timeline order, before the sequence reports its own completion.
    seq.Complete();
    EXPECT_EQ(log, (Lines{"move", "between", "scale", "done"}));
    EXPECT_EQ(n->anchoredPosition, Vec2(10.0f, 0.0f));
    EXPECT_EQ(n->localScale, Vec2(2.0f, 2.0f));

    // A sequence whose life owner goes drops with every callback unsaid.
    log.clear();
    Node* m = Node::Create("m", Scene());
    Sequence other = MakeSequence(m);
    other.AppendInterval(0.5f).AppendCallback(Logs("never")).OnComplete(Logs("never"));
    runtime->DestroyImmediate(m);
    Advance(1.0f, 0.1f);
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, ASequenceRefusesToContainItself) {
    Sequence outer = MakeSequence();
    Sequence inner = MakeSequence();
    inner.AppendInterval(0.5f);
    outer.Append(inner);
    // Accepting this would close a loop between the two sequences, and any walk through their
    // steps or durations would never end. The call has to leave both unchanged, as does appending
    // outer to itself.
    inner.Append(outer);
    outer.Append(outer);
    // The length is still that of the one interval, so neither refused call added any time.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    // Returning from here at all shows that no cycle was formed, and the outer sequence then ends
    // normally.
    Advance(1.0f, 0.1f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

}  // namespace

#pragma once

// The tween machinery behind the Tween and Sequence handles. Game code uses engine/time/Tween.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/time/Ease.h"
#include "engine/time/Tween.h"

namespace Engine {

class SequenceCore;

// One tween's settings and play state. Time is a position on the tween's own timeline (delay
// included); GoTo renders the state at a position, so a step of any length lands in the same
// place as many small ones.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // ---- settings ----
    double duration = 0.0;  // one loop
    double delay = 0.0;
    Ease ease = Ease::OutQuad;
    float timeScale = 1.0f;
    bool unscaled = false;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // ---- what keeps it alive ----
    bool hasTarget = false;
    std::shared_ptr<ObjectLife> targetLife;
    const Object* targetPtr = nullptr;  // compared only, never dereferenced
    std::function<bool()> extraAlive;   // e.g. the tween whose time scale this tween drives

    // ---- state ----
    double position = 0.0;
    bool started = false;  // start values captured
    bool paused = false;
    bool finished = false;       // completed, killed or dropped: never advanced again
    bool completeFired = false;  // OnComplete ran (per loop of an enclosing sequence)
    bool ending = false;         // inside Kill
    bool registered = false;     // handed to a manager once
    SequenceCore* parent = nullptr;

    bool TargetAlive() const;
    bool Infinite() const { return loops < 0; }
    int LoopCount() const { return loops < 1 ? 1 : loops; }
    // Delay plus every loop; infinite tweens report one loop.
    double FullDuration() const;

    // Top-level step: dt seconds of this tween's own time.
    void Step(double dt);
    // Renders the state at timeline position tau. fire: callbacks may run (off while a
    // yoyo sequence plays backwards).
    virtual void GoTo(double tau, bool fire) = 0;
    // Jumps to the end and fires OnComplete if it has not run.
    virtual void CompleteNow() = 0;
    // Allows callbacks to fire again when an enclosing sequence starts another loop.
    virtual void ResetForReplay() { completeFired = false; }
    virtual void KillMatching(const Object* target, bool complete);
    // Lets go of callbacks and children; only once nothing of this tween is on the call stack.
    virtual void Release();
    // Own target or, for a sequence, any tween inside it.
    virtual bool Targets(const Object* target) const { return OwnTarget(target); }
    virtual void MarkFinished() { finished = true; }
    bool OwnTarget(const Object* target) const { return !finished && hasTarget && targetPtr == target; }

    void Kill(bool complete);
    // Tells an enclosing sequence that this tween's length changed.
    void LengthChanged();

protected:
    // Positions are sums of float durations: "at the end" allows for the last rounding step.
    static constexpr double kTimeEpsilon = 1e-9;

    static void Call(const std::function<void()>& fn) {
        if (!fn) return;
        // A copy: the callback may replace or release the stored function while it runs.
        std::function<void()> copy = fn;
        copy();
    }
};

inline float LerpValue(float a, float b, float t) {
    return Lerp(a, b, t);
}
inline Vec2 LerpValue(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
inline Color LerpValue(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}
inline float SumValue(float a, float b) {
    return a + b;
}
inline Vec2 SumValue(Vec2 a, Vec2 b) {
    return a + b;
}
inline Color SumValue(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// A value read through a getter at start (or given), written through a setter every step.
template <class T>
class PropertyTweenCore final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T from{};
    T to{};
    T end{};
    bool fixedFrom = false;

    void GoTo(double tau, bool fire) override {
        position = tau;
        if (tau < delay) {
            // Only reached when a sequence rewinds: put the start value back.
            if (started) Apply(0.0f);
            return;
        }
        Begin();
        const double t = tau - delay;
        int64_t cycle = 0;
        double frac = 1.0;
        bool atEnd = false;
        if (duration <= 0.0) {
            atEnd = !Infinite();
            cycle = LoopCount() - 1;
        } else if (!Infinite() && t >= duration * LoopCount() - kTimeEpsilon) {
            atEnd = true;
            cycle = LoopCount() - 1;
        } else {
            cycle = static_cast<int64_t>(t / duration);
            frac = t / duration - static_cast<double>(cycle);
        }
        if (loopType == LoopType::Yoyo && cycle % 2 == 1) frac = 1.0 - frac;
        Apply(static_cast<float>(frac));
        if (!fire) return;
        Call(onUpdate);
        if (atEnd && !completeFired && !finished) {
            completeFired = true;
            Call(onComplete);
        }
    }

    void CompleteNow() override {
        Begin();
        const bool backAtStart = loopType == LoopType::Yoyo && !Infinite() && LoopCount() % 2 == 0;
        Apply(backAtStart ? 0.0f : 1.0f);
        position = FullDuration();
        if (!completeFired) {
            completeFired = true;
            Call(onComplete);
        }
    }

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

private:
    void Begin() {
        if (started) return;
        started = true;
        if (!fixedFrom && getter) from = getter();
        end = relative ? SumValue(from, to) : to;
    }
    void Apply(float frac) {
        if (!setter) return;
        // The ends are written as given, not as a lerp that may miss them by a rounding step.
        const float e = EaseValue(ease, frac);
        setter(e == 0.0f ? from : (e == 1.0f ? end : LerpValue(from, end, e)));
    }
};

class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0.0;
        double length = 0.0;
        std::shared_ptr<TweenCore> tween;  // or else a callback
        std::function<void()> callback;
        bool done = false;  // finished in the current loop
    };

    SequenceCore() { ease = Ease::Linear; }

    bool AddTween(double at, const std::shared_ptr<TweenCore>& tween);
    void AddCallback(double at, std::function<void()> fn);
    void AddInterval(double seconds);
    double Total() const { return total; }
    double LastStart() const { return lastStart; }
    void ChildLengthChanged(const TweenCore* child);

    void GoTo(double tau, bool fire) override;
    void CompleteNow() override;
    void ResetForReplay() override;
    void KillMatching(const Object* target, bool complete) override;
    void Release() override;
    bool Targets(const Object* target) const override;
    void MarkFinished() override;

private:
    void Grow(double end);
    void StartLoop();
    void PlayLoop(double frac, bool fire);
    void MoveTimeline(double to, bool fire);
    void RenderForward(double at, bool fire);
    void RenderBackward(double at);
    void Recount();

    std::vector<Item> items;
    double total = 0.0;
    double lastStart = 0.0;
    double intervalEnd = 0.0;  // appended intervals keep the timeline this long at least
    double cursor = 0.0;       // position on the timeline within the current loop
    int64_t loop = 0;
    bool atLoopStart = true;
};

}  // namespace Engine

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/time/Ease.h"

namespace Engine {

class Object;
class Node;
class FadeGroup;
class Graphic;
class TweenCore;  // engine/time/TweenCore.h

enum class LoopType { Restart, Yoyo };

// Copyable handle to a running tween. A tween holds its target weakly: once the target is gone
// the tween drops silently, without its completion callback. Settings are meant to be chained
// right after creation, before the first frame advances it; a default handle does nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> c) : core(std::move(c)) {}

    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; its start value is read when the delay is over.
    Tween& SetDelay(float seconds);
    // Multiplies the frame time this tween sees; can itself be tweened (TweenTimeScale).
    Tween& SetTimeScale(float scale);
    // true: runs on the unscaled clock, unaffected by the game's time scale.
    Tween& SetUpdate(bool unscaledTime);
    // count -1 loops forever (inside a sequence it plays once).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value becomes start + to.
    Tween& SetRelative(bool relative = true);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    // complete: jump to the end and call OnComplete first (when the target is still there).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played after the delay, loops included.
    float Elapsed() const;
    // One loop, without the delay.
    float Duration() const;
    float Delay() const;
    float TimeScale() const;
    int Loops() const;
    Ease GetEase() const;

    bool operator==(const Tween& o) const { return core == o.core; }
    const std::shared_ptr<TweenCore>& Core() const { return core; }

protected:
    std::shared_ptr<TweenCore> core;
};

// A timeline of tweens and callbacks, itself playable as a tween (delay, loops, ease, time
// scale). Tweens put in a sequence leave the manager's top level and follow the sequence; their
// own time scale, clock choice and pause no longer apply. Time left over when a step ends mid-frame goes
// to the next step, so the end state does not depend on frame length.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<TweenCore> c) : Tween(std::move(c)) {}

    // At the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // Together with the item added last (tween, callback or interval).
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    Tween AsTween() const { return *this; }

    Sequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetTimeScale(float scale) {
        Tween::SetTimeScale(scale);
        return *this;
    }
    Sequence& SetUpdate(bool unscaledTime) {
        Tween::SetUpdate(unscaledTime);
        return *this;
    }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> fn) {
        Tween::OnUpdate(std::move(fn));
        return *this;
    }
};

// Drives every top-level tween once per frame. Owned by the Runtime.
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current runtime, or null when there is none.
    static TweenManager* Current();

    // Tweens added or killed during this call take effect after it.
    void Advance(float scaledDt, float unscaledDt);
    void Add(const Tween& tween);

    // Kills every tween (also inside sequences) whose target is target.
    void KillTarget(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    size_t ActiveCount() const;

    // Ease given to new tweens (sequences start Linear).
    void SetDefaultEase(Ease ease) { defaultEase = ease; }
    Ease DefaultEase() const { return defaultEase; }

private:
    void Sweep();

    std::vector<std::shared_ptr<TweenCore>> tweens;
    std::vector<std::shared_ptr<TweenCore>> pending;
    bool advancing = false;
    Ease defaultEase = Ease::OutQuad;
};

// ---- creation: each tween plays at once on the current runtime's manager ----

Tween TweenAnchorPos(Node* node, Vec2 to, float duration);
Tween TweenLocalMove(Node* node, Vec2 to, float duration);
// World units.
Tween TweenMove(Node* node, Vec2 worldTo, float duration);
Tween TweenScale(Node* node, Vec2 to, float duration);
Tween TweenScale(Node* node, float to, float duration);
// Plain lerp of the angle in degrees: 0 -> 720 turns twice.
Tween TweenRotate(Node* node, float degreesTo, float duration);
Tween TweenSize(Node* node, Vec2 to, float duration);
Tween TweenAnchorMin(Node* node, Vec2 to, float duration);
Tween TweenAnchorMax(Node* node, Vec2 to, float duration);

Tween TweenFade(FadeGroup* group, float to, float duration);
Tween TweenFade(Graphic* graphic, float to, float duration);
Tween TweenColor(Graphic* graphic, Color to, float duration);

// Any float; lifeOwner (may be null) is the object whose end drops the tween.
Tween TweenFloat(const Object* lifeOwner, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration);
Tween TweenValue(const Object* lifeOwner, float from, float to, float duration, std::function<void(float)> setter);
// Tweens another tween's time scale; drops when that tween ends.
Tween TweenTimeScale(Tween target, float to, float duration);

Sequence MakeSequence(const Object* lifeOwner = nullptr);

void KillTweens(const Object* target, bool complete = false);

}  // namespace Engine

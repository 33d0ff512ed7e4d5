/*
 * Builds tweens and sequences, passes their settings on to a shared core, and steps the cores once
 * per frame. A creation function fills a core with getter, setter and end value, binds it to a
 * target and registers it with the current runtime's manager. Advance then steps the registered
 * cores, while a core put in a sequence is left to its parent. Killing or finishing only marks a
 * core; it stays listed until a sweep, which must not run while Advance is walking the list.
 */
#include "engine/time/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/time/TweenCore.h"

namespace Engine {

namespace {

// Written as v > 0 so that NaN also becomes 0, not just negative values.
float NonNegative(float v) {
    return v > 0.0f ? v : 0.0f;
}

// Settings only change a tween that is still going; a finished one keeps no new callbacks.
TweenCore* Live(const std::shared_ptr<TweenCore>& core) {
    return core && !core->finished ? core.get() : nullptr;
}

// With no current runtime the core is registered nowhere, so the tween is returned but no manager
// steps it.
void Register(const std::shared_ptr<TweenCore>& core) {
    if (TweenManager* manager = TweenManager::Current()) manager->Add(Tween(core));
}

Ease DefaultEase() {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->DefaultEase() : Ease::OutQuad;
}

// With a null target hasTarget is left as it was, so the core is not tied to the life of an
// object.
void BindTarget(TweenCore& core, const Object* target) {
    if (!target) return;
    core.hasTarget = true;
    core.targetLife = target->LifeToken();
    core.targetPtr = target;
}

// A given from is copied and marked fixed, so the pointer need only be valid during this call.
// Without it the start value comes from the getter. Registration comes last, once the core is
// fully set up; the caller can still chain settings, since registering does not step the tween.
template <class T>
Tween MakePropertyTween(const Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T to,
                        float duration, const T* from = nullptr) {
    auto core = std::make_shared<PropertyTweenCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->to = to;
    if (from) {
        core->from = *from;
        core->fixedFrom = true;
    }
    core->duration = NonNegative(duration);
    core->ease = DefaultEase();
    BindTarget(*core, target);
    Register(core);
    return Tween(core);
}

}  // namespace

// ---- Tween ----

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Live(core)) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Live(core)) {
        // Delay and loop count both change how long the tween runs, so both setters report it
        // through LengthChanged.
        c->delay = NonNegative(seconds);
        c->LengthChanged();
    }
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (TweenCore* c = Live(core)) c->timeScale = NonNegative(scale);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* c = Live(core)) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenCore* c = Live(core)) {
        // Any negative count means endless, stored as -1, but becomes 1 for a tween that already
        // has a parent, as an endless step would keep its sequence from moving on. A count of 0 is
        // raised to 1.
        c->loops = count < 0 ? (c->parent ? 1 : -1) : std::max(1, count);
        c->loopType = type;
        c->LengthChanged();
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Live(core)) c->relative = relative;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = Live(core)) c->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Live(core)) c->onUpdate = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    // Held by a local so a callback letting go of the last handle cannot free it mid-kill.
    if (std::shared_ptr<TweenCore> c = core) c->Kill(complete);
}

void Tween::Pause() {
    if (TweenCore* c = Live(core)) c->paused = true;
}

void Tween::Play() {
    if (TweenCore* c = Live(core)) c->paused = false;
}

bool Tween::IsActive() const {
    return core && !core->finished;
}

bool Tween::IsPlaying() const {
    return IsActive() && !core->paused;
}

float Tween::Elapsed() const {
    if (!core) return 0.0f;
    // position includes the delay. With delay 1, duration 2 and 3 loops, position 0.5 gives 0,
    // position 4 gives 3, and position 8 gives 7 capped to 6. An endless tween has no upper cap.
    double played = std::max(0.0, core->position - core->delay);
    if (!core->Infinite()) played = std::min(played, core->duration * core->LoopCount());
    return static_cast<float>(played);
}

float Tween::Duration() const {
    return core ? static_cast<float>(core->duration) : 0.0f;
}
float Tween::Delay() const {
    return core ? static_cast<float>(core->delay) : 0.0f;
}
// Like the other getters, this still answers for a finished tween; only an empty handle gets the
// fallback, here the neutral scale 1.
float Tween::TimeScale() const {
    return core ? core->timeScale : 1.0f;
}
int Tween::Loops() const {
    return core ? core->loops : 0;
}
Ease Tween::GetEase() const {
    return core ? core->ease : Ease::Linear;
}

// ---- Sequence ----

namespace {
// A Sequence handle stores only the base core pointer, so the real type is checked here. If the
// core is finished, empty or not a sequence, the result is null and the building call does
// nothing.
SequenceCore* LiveSequence(const std::shared_ptr<TweenCore>& core) {
    return core && !core->finished ? dynamic_cast<SequenceCore*>(core.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (SequenceCore* s = LiveSequence(core)) s->AddTween(s->Total(), tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // After appending a 1 second tween and then a 2 second one, the last start is 1, so the joined
    // tween also starts at 1 and not at the end, 3.
    if (SequenceCore* s = LiveSequence(core)) s->AddTween(s->LastStart(), tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (SequenceCore* s = LiveSequence(core)) s->AddTween(NonNegative(at), tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = LiveSequence(core)) s->AddInterval(NonNegative(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (SequenceCore* s = LiveSequence(core)) s->AddCallback(s->Total(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (SequenceCore* s = LiveSequence(core)) s->AddCallback(NonNegative(at), std::move(fn));
    return *this;
}

// The manager's default ease is deliberately not applied, as it would warp the timing of the whole
// timeline. The sequence is registered while still empty, and items added after it has finished
// are ignored.
Sequence MakeSequence(const Object* lifeOwner) {
    auto core = std::make_shared<SequenceCore>();
    BindTarget(*core, lifeOwner);
    Register(core);
    return Sequence(core);
}

// ---- TweenManager ----

TweenManager::~TweenManager() {
    KillAll();
    Sweep();
}

TweenManager* TweenManager::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->Tweens() : nullptr;
}

void TweenManager::Add(const Tween& tween) {
    const auto& core = tween.Core();
    // The registered flag keeps a core from being listed, and so stepped, twice in a frame. Cores
    // with a parent are refused because their sequence drives them.
    if (!core || core->finished || core->parent || core->registered) return;
    core->registered = true;
    (advancing ? pending : tweens).push_back(core);
}

void TweenManager::Advance(float scaledDt, float unscaledDt) {
    // A callback that calls Advance from inside a pass gets no nested pass.
    if (advancing) return;
    advancing = true;
    const double scaled = std::max(0.0f, scaledDt);
    const double unscaled = std::max(0.0f, unscaledDt);
    // Tweens made during the pass wait in pending; removals are only flags until the sweep.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the core alive through its own callbacks, even if they drop the last
        // outside handle.
        std::shared_ptr<TweenCore> core = tweens[i];
        // A tween moved into a sequence after it was registered stays listed until the sweep;
        // stepping it here as well would advance it twice.
        if (core->finished || core->parent) continue;
        // Checked before the pause, so a paused tween whose target is gone is still dropped.
        if (!core->TargetAlive()) {
            core->Kill(false);
            continue;
        }
        if (core->paused) continue;
        // The tween's own scale multiplies the chosen clock: with scaled 0.01, unscaled 0.02 and a
        // time scale of 2, the step is 0.02 normally and 0.04 on the unscaled clock.
        core->Step((core->unscaled ? unscaled : scaled) * core->timeScale);
    }
    // Cleared before the sweep, so a tween added while callbacks are being released goes straight
    // into the main list.
    advancing = false;
    tweens.insert(tweens.end(), pending.begin(), pending.end());
    pending.clear();
    Sweep();
}

void TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return;
    // Only the tweens there now: a completion callback may start new ones on the same target.
    std::vector<std::shared_ptr<TweenCore>> snapshot = tweens;
    // Pending is included so that tweens made earlier in a running pass are killed too. Finished
    // is tested again for each entry, as a callback from one kill may have ended a later one.
    snapshot.insert(snapshot.end(), pending.begin(), pending.end());
    for (auto& core : snapshot)
        if (!core->finished && !core->parent) core->KillMatching(target, complete);
}

void TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> snapshot = tweens;
    snapshot.insert(snapshot.end(), pending.begin(), pending.end());
    for (auto& core : snapshot)
        if (!core->parent) core->Kill(complete);
    // During a pass, erasing would shift the entries under Advance's index, so its closing sweep
    // does the removal. Tweens started by completion callbacks are not in the snapshot and live
    // on.
    if (!advancing) Sweep();
}

bool TweenManager::IsTweening(const Object* target) const {
    auto hit = [&](const auto& core) { return !core->parent && core->Targets(target); };
    return target &&
           (std::any_of(tweens.begin(), tweens.end(), hit) || std::any_of(pending.begin(), pending.end(), hit));
}

size_t TweenManager::ActiveCount() const {
    // Finished and parented cores can linger until the sweep, so they are filtered out; a sequence
    // counts as one, whatever it holds.
    auto live = [](const auto& core) { return !core->finished && !core->parent; };
    return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), live) +
                               std::count_if(pending.begin(), pending.end(), live));
}

void TweenManager::Sweep() {
    std::vector<std::shared_ptr<TweenCore>> done;
    // Finished cores are moved to done and released only after the erase ends. Releasing destroys
    // captured objects, whose destructors could reach back into this manager while the list is
    // half rearranged. Parented cores are dropped without Release, since their sequence still
    // needs them.
    std::erase_if(tweens, [&](const std::shared_ptr<TweenCore>& core) {
        if (core->parent) return true;  // now driven by its sequence
        if (!core->finished) return false;
        done.push_back(core);
        return true;
    });
    // Dropping callbacks breaks any cycle through handles they captured.
    for (auto& core : done) core->Release();
}

void KillTweens(const Object* target, bool complete) {
    if (TweenManager* manager = TweenManager::Current()) manager->KillTarget(target, complete);
}

// ---- creation ----

Tween TweenAnchorPos(Node* node, Vec2 to, float duration) {
    if (!node) return {};
    return MakePropertyTween<Vec2>(
        node, [node] { return node->anchoredPosition; }, [node](const Vec2& v) { node->anchoredPosition = v; }, to,
        duration);
}

Tween TweenLocalMove(Node* node, Vec2 to, float duration) {
    if (!node) return {};
    return MakePropertyTween<Vec2>(
        node, [node] { return node->LocalPosition(); }, [node](const Vec2& v) { node->SetLocalPosition(v); }, to,
        duration);
}

Tween TweenMove(Node* node, Vec2 worldTo, float duration) {
    if (!node) return {};
    return MakePropertyTween<Vec2>(
        node, [node] { return node->WorldPosition(); }, [node](const Vec2& v) { node->SetWorldPosition(v); }, worldTo,
        duration);
}

Tween TweenScale(Node* node, Vec2 to, float duration) {
    if (!node) return {};
    return MakePropertyTween<Vec2>(
        node, [node] { return node->localScale; }, [node](const Vec2& v) { node->localScale = v; }, to, duration);
}

Tween TweenScale(Node* node, float to, float duration) {
    return TweenScale(node, Vec2{to, to}, duration);
}

Tween TweenRotate(Node* node, float degreesTo, float duration) {
    if (!node) return {};
    return MakePropertyTween<float>(
        node, [node] { return node->localRotation; }, [node](const float& v) { node->localRotation = v; }, degreesTo,
        duration);
}

Tween TweenSize(Node* node, Vec2 to, float duration) {
    if (!node) return {};
    return MakePropertyTween<Vec2>(
        node, [node] { return node->Size(); }, [node](const Vec2& v) { node->SetSize(v); }, to, duration);
}

Tween TweenAnchorMin(Node* node, Vec2 to, float duration) {
    if (!node) return {};
    return MakePropertyTween<Vec2>(
        node, [node] { return node->anchorMin; }, [node](const Vec2& v) { node->anchorMin = v; }, to, duration);
}

Tween TweenAnchorMax(Node* node, Vec2 to, float duration) {
    if (!node) return {};
    return MakePropertyTween<Vec2>(
        node, [node] { return node->anchorMax; }, [node](const Vec2& v) { node->anchorMax = v; }, to, duration);
}

Tween TweenFade(FadeGroup* group, float to, float duration) {
    if (!group) return {};
    return MakePropertyTween<float>(
        group, [group] { return group->alpha; }, [group](const float& v) { group->alpha = v; }, to, duration);
}

Tween TweenFade(Graphic* graphic, float to, float duration) {
    if (!graphic) return {};
    return MakePropertyTween<float>(
        graphic, [graphic] { return graphic->color.a; }, [graphic](const float& v) { graphic->color.a = v; }, to,
        duration);
}

// Writes the whole colour, alpha included, so if a TweenFade runs on the same graphic, whichever
// steps later in the frame decides the alpha.
Tween TweenColor(Graphic* graphic, Color to, float duration) {
    if (!graphic) return {};
    return MakePropertyTween<Color>(
        graphic, [graphic] { return graphic->color; }, [graphic](const Color& c) { graphic->color = c; }, to, duration);
}

Tween TweenFloat(const Object* lifeOwner, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    // Calling an empty std::function throws, so a missing one gives an empty handle here instead
    // of failing in the middle of a frame.
    if (!getter || !setter) return {};
    return MakePropertyTween<float>(
        lifeOwner, std::move(getter), [set = std::move(setter)](const float& v) { set(v); }, to, duration);
}

Tween TweenValue(const Object* lifeOwner, float from, float to, float duration, std::function<void(float)> setter) {
    if (!setter) return {};
    // No getter is needed, because the address of from makes the start value fixed.
    return MakePropertyTween<float>(
        lifeOwner, nullptr, [set = std::move(setter)](const float& v) { set(v); }, to, duration, &from);
}

// Holds the other tween weakly, so this one does not prolong its life. There is no target object
// to bind; extraAlive takes that role and reports false once the other tween is finished or freed.
Tween TweenTimeScale(Tween target, float to, float duration) {
    if (!target.IsActive()) return {};
    std::weak_ptr<TweenCore> weak = target.Core();
    Tween t = MakePropertyTween<float>(
        nullptr,
        [weak] {
            auto c = weak.lock();
            return c ? c->timeScale : 1.0f;
        },
        [weak](const float& v) {
            // Clamped on each write, so a value below zero stops the other tween and does not run
            // it backwards.
            if (auto c = weak.lock()) c->timeScale = NonNegative(v);
        },
        to, duration);
    if (t.Core()) {
        t.Core()->extraAlive = [weak] {
            auto c = weak.lock();
            return c && !c->finished;
        };
    }
    return t;
}

}  // namespace Engine

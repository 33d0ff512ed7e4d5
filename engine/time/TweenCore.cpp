/*
 * Plays tweens by position, not by increments: Step turns a frame's time into a new position, and
 * GoTo renders what that position shows. A sequence is itself a tween; its GoTo splits the
 * position into a loop number and a fraction, PlayLoop maps the fraction to a place on the
 * timeline, and MoveTimeline walks there, handing children their local positions through their own
 * GoTo. Length changes travel the other way, through parent. Callbacks run in the midst of this
 * and may kill the sequence, so finished is read again after rendering.
 */
#include "engine/time/TweenCore.h"

#include <algorithm>

namespace Engine {

namespace {
// Float frame times summed over many frames land a hair short of round durations.
constexpr double kEndSnap = 1e-6;

// Duplicates are common: an item that ends where the next one starts gives the same stop twice.
void SortUnique(std::vector<double>& stops, bool descending) {
    if (descending)
        std::sort(stops.begin(), stops.end(), std::greater<>());
    else
        std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
}
}  // namespace

// ---- TweenCore ----

bool TweenCore::TargetAlive() const {
    // A tween bound to a target counts as dead when its life record is missing, not only when the
    // object is gone.
    if (hasTarget && (!targetLife || !targetLife->object)) return false;
    return !extraAlive || extraAlive();
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
double TweenCore::FullDuration() const {
    return delay + duration * LoopCount();
}

void TweenCore::Step(double dt) {
    double tau = position + dt;
    const double full = FullDuration();
    // At 0.9999995 of 1.0 the tween ends in this frame instead of needing one more. Infinite
    // tweens are exempt, as their full length covers a single loop.
    if (!Infinite() && (tau > full || full - tau < kEndSnap)) tau = full;
    GoTo(tau, true);
    if (!finished && !Infinite() && tau >= full) MarkFinished();
}

void TweenCore::Kill(bool complete) {
    // The ending flag makes a Kill from inside the completion callback return at once instead of
    // completing twice.
    if (finished || ending) return;
    ending = true;
    if (complete && TargetAlive()) CompleteNow();
    ending = false;
    MarkFinished();
}

void TweenCore::KillMatching(const Object* target, bool complete) {
    if (OwnTarget(target)) Kill(complete);
}

void TweenCore::Release() {
    onComplete = nullptr;
    onUpdate = nullptr;
    extraAlive = nullptr;
}

void TweenCore::LengthChanged() {
    if (parent) parent->ChildLengthChanged(this);
}

// ---- SequenceCore: building ----

bool SequenceCore::AddTween(double at, const std::shared_ptr<TweenCore>& tween) {
    // The parent is a single pointer, so a tween that already sits in a sequence is refused.
    if (!tween || finished || tween->finished || tween->parent || tween.get() == this) return false;
    // A sequence cannot end up inside itself.
    for (const TweenCore* p = this; p; p = p->parent)
        if (p == tween.get()) return false;
    // An endless child would wrap to its start value when rendered at exactly its length; one loop
    // holds the end value.
    if (tween->loops < 0) tween->loops = 1;
    tween->parent = this;
    Item item;
    item.start = std::max(0.0, at);
    item.length = tween->FullDuration();
    item.tween = tween;
    items.push_back(std::move(item));
    lastStart = items.back().start;
    Grow(items.back().start + items.back().length);
    return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> fn) {
    if (finished) return;
    Item item;
    item.start = std::max(0.0, at);
    item.callback = std::move(fn);
    items.push_back(std::move(item));
    lastStart = items.back().start;
    Grow(items.back().start);
}

void SequenceCore::AddInterval(double seconds) {
    if (finished) return;
    lastStart = total;
    // No item stands for an interval, so its end is remembered here; otherwise Recount would
    // shrink the timeline over it.
    intervalEnd = total + std::max(0.0, seconds);
    Grow(intervalEnd);
}

void SequenceCore::Grow(double end) {
    if (end <= total) return;
    total = end;
    duration = total;
    LengthChanged();
}

// Unlike Grow this can also shorten the timeline. An unchanged total stops the news from climbing
// further.
void SequenceCore::Recount() {
    double t = intervalEnd;
    for (const auto& item : items) t = std::max(t, item.start + item.length);
    if (t == total) return;
    total = t;
    duration = total;
    LengthChanged();
}

void SequenceCore::ChildLengthChanged(const TweenCore* child) {
    for (auto& item : items)
        if (item.tween.get() == child) item.length = child->FullDuration();
    Recount();
}

// ---- SequenceCore: playing ----

void SequenceCore::GoTo(double tau, bool fire) {
    if (finished) return;
    position = tau;
    if (tau < delay) {
        // An enclosing sequence has moved back into the delay, so the items return to their start
        // silently.
        if (started && cursor > 0.0) MoveTimeline(0.0, false);
        return;
    }
    started = true;
    const double t = tau - delay;
    int64_t target = loop;
    double frac = 1.0;
    bool atEnd = false;
    if (total <= 0.0) {
        atEnd = !Infinite();
    } else if (!Infinite() && t >= total * LoopCount() - kTimeEpsilon) {
        // Dividing at the very end would name a loop too many: total 2, 3 loops and t = 6 give
        // loop 3 at fraction 0, not loop 2 at fraction 1.
        target = LoopCount() - 1;
        atEnd = true;
    } else {
        // With total 2 and t = 5 this is loop 2 at fraction 0.5.
        target = static_cast<int64_t>(t / total);
        frac = t / total - static_cast<double>(target);
    }
    if (target < loop) loop = target;  // moved back by an enclosing yoyo
    // A forever-looping sequence far shorter than the step: skip ahead instead of spinning.
    constexpr int64_t kMaxLoopsPerStep = 1000;
    if (target - loop > kMaxLoopsPerStep) {
        // One whole loop is still played before the target loop.
        loop = target - 1;
        StartLoop();
    }
    // Each loop is played to its end before the next begins, so callbacks keep their order
    // however long the step.
    while (loop < target) {
        PlayLoop(1.0, fire);
        if (finished) return;
        ++loop;
        StartLoop();
    }
    PlayLoop(frac, fire);
    if (finished || !fire) return;
    Call(onUpdate);
    // The end may be rendered more than once; completeFired keeps onComplete to one call until
    // ResetForReplay.
    if (atEnd && !completeFired && !finished) {
        completeFired = true;
        Call(onComplete);
    }
}

void SequenceCore::CompleteNow() {
    if (!Infinite()) {
        GoTo(FullDuration(), true);
        return;
    }
    // An endless sequence has no end to jump to, so only its current loop is played out.
    started = true;
    PlayLoop(1.0, true);
    if (!finished && !completeFired) {
        completeFired = true;
        Call(onComplete);
    }
}

void SequenceCore::StartLoop() {
    if (loopType == LoopType::Restart) {
        // Back to the start values, latest items first so the earliest one's start wins.
        for (size_t i = items.size(); i-- > 0;) {
            auto tween = items[i].tween;
            if (tween && tween->started && !tween->finished && tween->TargetAlive()) tween->GoTo(0.0, false);
        }
        // Only Restart jumps back to zero; a yoyo turns round where the cursor stands.
        cursor = 0.0;
    }
    for (auto& item : items) {
        item.done = false;
        if (item.tween) item.tween->ResetForReplay();
    }
    // Makes MoveTimeline render the starting point too, so items at time 0 are not passed over. A
    // backward loop begins at the far end and needs no such stop.
    atLoopStart = !(loopType == LoopType::Yoyo && loop % 2 == 1);
}

void SequenceCore::PlayLoop(double frac, bool fire) {
    const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    // Odd yoyo loops are mirrored: fraction 0.25 plays at 0.75.
    const double f = backward ? 1.0 - frac : frac;
    double at;
    if (f <= 0.0)
        at = 0.0;
    else if (f >= 1.0)
        at = total;
    else if (ease == Ease::Linear)
        at = total * f;  // keeps double precision for the common case
    else
        at = total * static_cast<double>(EaseValue(ease, static_cast<float>(f)));
    MoveTimeline(at, fire && !backward);
}

void SequenceCore::MoveTimeline(double to, bool fire) {
    // Easing curves may overshoot the range 0 to 1.
    to = std::clamp(to, 0.0, total);
    std::vector<double> stops;
    if (to > cursor || (atLoopStart && to >= cursor)) {
        // Stop at every item start and end on the way: an item starting later reads its start
        // value only after the items before it have finished.
        if (atLoopStart) stops.push_back(cursor);
        for (const auto& item : items)
            for (double e : {item.start, item.start + item.length})
                if (e > cursor && e < to) stops.push_back(e);
        stops.push_back(to);
        // With items at 0 to 2 and 2 to 3, moving from 1 to 2.5 stops at 2, then 2.5.
        SortUnique(stops, false);
        atLoopStart = false;
        for (double b : stops) {
            cursor = b;
            RenderForward(b, fire);
            if (finished) return;
        }
    } else if (to < cursor) {
        for (const auto& item : items)
            for (double e : {item.start, item.start + item.length})
                if (e > to && e < cursor) stops.push_back(e);
        stops.push_back(to);
        SortUnique(stops, true);
        for (double b : stops) {
            cursor = b;
            RenderBackward(b);
            if (finished) return;
        }
    }
    cursor = to;
}

void SequenceCore::RenderForward(double at, bool fire) {
    // Indexed: a callback may append to this very sequence.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].done || items[i].start > at) continue;
        const double start = items[i].start;
        const double end = start + items[i].length;
        if (std::shared_ptr<TweenCore> tween = items[i].tween) {
            if (tween->finished) {
                items[i].done = true;
                continue;
            }
            if (!tween->TargetAlive()) {
                tween->Kill(false);
                // A dead target ends only this step; the rest of the sequence plays on.
                items[i].done = true;
                continue;
            }
            // At its end a step gets exactly its length, not a difference that rounds short of it.
            const bool reached = at >= end;
            // For an item at 1 with length 2, time 2.5 gives 1.5 and time 3 or later gives 2.
            tween->GoTo(reached ? items[i].length : at - start, fire);
            if (reached) items[i].done = true;
        } else {
            // A silent pass leaves the callback undone, so it can still run later in this loop.
            if (!fire) continue;
            // Marked before the call, so a callback that moves this sequence again does not run
            // twice.
            items[i].done = true;
            Call(items[i].callback);
        }
        if (finished) return;
    }
}

void SequenceCore::RenderBackward(double at) {
    for (size_t i = items.size(); i-- > 0;) {
        std::shared_ptr<TweenCore> tween = items[i].tween;
        // A tween that never started has captured no start value to go back to.
        if (!tween || !tween->started || tween->finished) continue;
        if (!tween->TargetAlive()) {
            tween->Kill(false);
            continue;
        }
        // Times before the item's start clamp to 0, which puts its start value back.
        tween->GoTo(std::clamp(at - items[i].start, 0.0, items[i].length), false);
        if (finished) return;
    }
}

void SequenceCore::ResetForReplay() {
    TweenCore::ResetForReplay();
    for (auto& item : items) {
        item.done = false;
        if (item.tween) item.tween->ResetForReplay();
    }
    loop = 0;
    cursor = 0.0;
    atLoopStart = true;
}

// ---- SequenceCore: ending ----

void SequenceCore::KillMatching(const Object* target, bool complete) {
    if (OwnTarget(target)) {
        Kill(complete);
        return;
    }
    // Killing with completion runs callbacks that may add items, so the loop works on a copy.
    std::vector<std::shared_ptr<TweenCore>> children;
    for (const auto& item : items)
        if (item.tween) children.push_back(item.tween);
    for (auto& child : children) child->KillMatching(target, complete);
}

bool SequenceCore::Targets(const Object* target) const {
    if (finished) return false;
    if (OwnTarget(target)) return true;
    for (const auto& item : items)
        if (item.tween && item.tween->Targets(target)) return true;
    return false;
}

// Children are closed along with the sequence, without running any completion callbacks.
void SequenceCore::MarkFinished() {
    finished = true;
    for (auto& item : items)
        if (item.tween) item.tween->MarkFinished();
}

void SequenceCore::Release() {
    TweenCore::Release();
    std::vector<Item> old;
    old.swap(items);
    for (auto& item : old)
        if (item.tween) item.tween->Release();
}

}  // namespace Engine

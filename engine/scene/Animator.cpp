#include "engine/scene/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

// Steps never add up to a clip's length exactly; this close to the end counts as the end.
constexpr float kEndEpsilon = 1e-4f;

std::array<float, 4> Evaluate(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const AnimationTrack::Key& k) { return time < k.time; });
    const auto& b = *next;
    const auto& a = *(next - 1);
    if (track.property == AnimatedProperty::Active) return a.value;
    float span = b.time - a.time;
    float e = span > 0.0f ? EaseValue(track.ease, (t - a.time) / span) : 1.0f;
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * e;
    return out;
}

void ApplyValue(Node* node, AnimatedProperty property, const std::array<float, 4>& v) {
    switch (property) {
        case AnimatedProperty::Position:
            node->anchoredPosition = {v[0], v[1]};
            break;
        case AnimatedProperty::Scale:
            node->localScale = {v[0], v[1]};
            break;
        case AnimatedProperty::Rotation:
            node->localRotation = v[0];
            break;
        case AnimatedProperty::Alpha:
            if (auto* group = node->GetComponent<FadeGroup>())
                group->alpha = v[0];
            else if (auto* g = node->GetComponent<Graphic>())
                g->color.a = v[0];
            break;
        case AnimatedProperty::Tint:
            if (auto* g = node->GetComponent<Graphic>()) g->color = {v[0], v[1], v[2], v[3]};
            break;
        case AnimatedProperty::Active: {
            bool on = v[0] > 0.5f;
            if (node->ActiveSelf() != on) node->SetActive(on);
            break;
        }
    }
}

template <class T, class ToArray>
AnimationTrack MakeTrack(std::string path, AnimatedProperty property, Ease ease,
                         const std::vector<std::pair<float, T>>& keys, ToArray toArray) {
    AnimationTrack track;
    track.path = std::move(path);
    track.property = property;
    track.ease = ease;
    for (const auto& [time, value] : keys) track.keys.push_back({time, toArray(value)});
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationTrack::Key& a, const AnimationTrack::Key& b) { return a.time < b.time; });
    return track;
}

}  // namespace

// ---- clip ----

AnimationClip& AnimationClip::Add(AnimationTrack track) {
    if (!track.keys.empty()) tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::Position(std::string path, const std::vector<std::pair<float, Vec2>>& keys, Ease ease) {
    return Add(MakeTrack(std::move(path), AnimatedProperty::Position, ease, keys, [](Vec2 v) {
        return std::array<float, 4>{v.x, v.y, 0, 0};
    }));
}
AnimationClip& AnimationClip::Scale(std::string path, const std::vector<std::pair<float, Vec2>>& keys, Ease ease) {
    return Add(MakeTrack(std::move(path), AnimatedProperty::Scale, ease, keys, [](Vec2 v) {
        return std::array<float, 4>{v.x, v.y, 0, 0};
    }));
}
AnimationClip& AnimationClip::Rotation(std::string path, const std::vector<std::pair<float, float>>& keys, Ease ease) {
    return Add(MakeTrack(std::move(path), AnimatedProperty::Rotation, ease, keys, [](float v) {
        return std::array<float, 4>{v, 0, 0, 0};
    }));
}
AnimationClip& AnimationClip::Alpha(std::string path, const std::vector<std::pair<float, float>>& keys, Ease ease) {
    return Add(MakeTrack(std::move(path), AnimatedProperty::Alpha, ease, keys, [](float v) {
        return std::array<float, 4>{v, 0, 0, 0};
    }));
}
AnimationClip& AnimationClip::Tint(std::string path, const std::vector<std::pair<float, Color>>& keys, Ease ease) {
    return Add(MakeTrack(std::move(path), AnimatedProperty::Tint, ease, keys, [](Color c) {
        return std::array<float, 4>{c.r, c.g, c.b, c.a};
    }));
}
AnimationClip& AnimationClip::Active(std::string path, const std::vector<std::pair<float, bool>>& keys) {
    return Add(MakeTrack(std::move(path), AnimatedProperty::Active, Ease::Linear, keys, [](bool on) {
        return std::array<float, 4>{on ? 1.0f : 0.0f, 0, 0, 0};
    }));
}

float AnimationClip::Length() const {
    if (explicitLength >= 0.0f) return explicitLength;
    float length = 0.0f;
    for (const auto& track : tracks) length = std::max(length, track.keys.back().time);
    return length;
}

// ---- animator: building ----

Animator& Animator::AddState(std::string name, AnimationClip clip, bool loop) {
    if (defaultState.empty()) defaultState = name;
    int existing = FindState(name);
    if (existing >= 0) {
        states[existing].clip = std::move(clip);
        states[existing].loop = loop;
    } else {
        states.push_back({std::move(name), std::move(clip), loop});
    }
    return *this;
}

Animator& Animator::AddTransition(std::string from, std::string to, std::string trigger) {
    transitions.push_back({std::move(from), std::move(to), std::move(trigger), false});
    return *this;
}

Animator& Animator::AddAnyStateTransition(std::string to, std::string trigger) {
    transitions.push_back({{}, std::move(to), std::move(trigger), true});
    return *this;
}

Animator& Animator::SetDefaultState(std::string name) {
    defaultState = std::move(name);
    return *this;
}

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// ---- triggers and queries ----

void Animator::SetTrigger(const std::string& trigger) {
    if (!IsTriggerSet(trigger)) triggers.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
    std::erase(triggers, trigger);
}

bool Animator::IsTriggerSet(const std::string& trigger) const {
    return std::find(triggers.begin(), triggers.end(), trigger) != triggers.end();
}

bool Animator::HasState(const std::string& state) const {
    return FindState(state) >= 0;
}

bool Animator::IsInState(const std::string& state) const {
    return current >= 0 && states[current].name == state;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return current >= 0 ? states[current].name : none;
}

float Animator::GetCurrentStateNormalizedTime() const {
    if (current < 0) return 0.0f;
    const State& s = states[current];
    float length = s.clip.Length();
    if (length <= 0.0f) return 1.0f;
    float n = stateTime / length;
    return s.loop ? n : std::min(n, 1.0f);
}

// ---- playing ----

void Animator::Enter(int state, float time) {
    current = state;
    stateTime = time;
    finished = false;
    ++entries;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    int s = FindState(state);
    if (s < 0) return;
    Enter(s, Clamp01(normalizedTime) * states[s].clip.Length());
    Sample();
}

bool Animator::TakeTriggeredTransition() {
    // Transitions from any state come first, then the current state's own, in the order declared.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : transitions) {
            if (t.trigger.empty() || t.any != (pass == 0)) continue;
            if (!t.any && (current < 0 || states[current].name != t.from)) continue;
            if (!IsTriggerSet(t.trigger)) continue;
            int to = FindState(t.to);
            if (to < 0) continue;
            ResetTrigger(t.trigger);
            Enter(to, 0.0f);
            return true;
        }
    }
    return false;
}

void Animator::Start() {
    if (current < 0 && FindState(defaultState) >= 0) {
        Enter(FindState(defaultState), 0.0f);
        Sample();
    }
}

void Animator::Update(float dt) {
    if (current < 0) Start();
    if (current < 0) return;
    TakeTriggeredTransition();
    stateTime += dt * speed;

    // Clip ends: report, then follow the state's exit transition; a long frame may pass several.
    for (int guard = 0; guard < 8; ++guard) {
        // Copies: a listener below may add states and move the list.
        const std::string name = states[current].name;
        const bool loop = states[current].loop;
        const float length = states[current].clip.Length();
        if (stateTime < length - kEndEpsilon) break;
        // Whatever comes next, the clip's last keys are shown exactly first.
        float overflow = std::max(0.0f, stateTime - length);
        if (!loop) {
            stateTime = length;
            Sample();
        }
        int next = -1;
        for (const Transition& t : transitions)
            if (!t.any && t.trigger.empty() && t.from == name) {
                next = FindState(t.to);
                if (next >= 0) break;
            }
        if (!loop && !finished) {
            finished = true;
            uint64_t before = entries;
            onStateFinished.Invoke(name);
            if (entries != before || current < 0) return;  // a listener played another state
        }
        if (next >= 0) {
            Enter(next, loop ? std::max(0.0f, stateTime - length) : overflow);
            continue;
        }
        break;
    }
    Sample();
}

void Animator::Sample() {
    if (current < 0 || !GetNode()) return;
    const State& s = states[current];
    float length = s.clip.Length();
    float t = stateTime;
    if (s.loop && length > 0.0f)
        t = std::fmod(stateTime, length);
    else
        t = std::min(stateTime, length);
    for (const AnimationTrack& track : s.clip.Tracks()) {
        Node* target = track.path.empty() ? GetNode() : GetNode()->Find(track.path);
        if (target) ApplyValue(target, track.property, Evaluate(track, t));
    }
}

}  // namespace Engine

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Button.h"
#include "engine/scene/Component.h"
#include "engine/time/Ease.h"

namespace Engine {

enum class AnimatedProperty {
    Position,  // anchoredPosition
    Scale,     // localScale
    Rotation,  // localRotation, degrees
    Alpha,     // the node's FadeGroup, else its Graphic's alpha
    Tint,      // its Graphic's colour
    Active,    // the active flag, switched at key times
};

// Keys of one property of one node. Values between two keys follow the track's ease.
struct AnimationTrack {
    struct Key {
        float time = 0.0f;
        std::array<float, 4> value{};
    };
    std::string path;  // "" = the animator's node; "Child/Grandchild" below it
    AnimatedProperty property = AnimatedProperty::Position;
    Ease ease = Ease::Linear;
    std::vector<Key> keys;  // by time
};

// A timed clip: tracks of keys over the animator's node and its descendants. Built in code:
//   AnimationClip pop;
//   pop.Scale("", {{0.0f, {1, 1}}, {0.12f, {1.2f, 1.2f}}, {0.25f, {1, 1}}}, Ease::OutQuad)
//      .Alpha("Glow", {{0.0f, 0.0f}, {0.25f, 1.0f}});
class AnimationClip {
public:
    AnimationClip& Position(std::string path, const std::vector<std::pair<float, Vec2>>& keys,
                            Ease ease = Ease::Linear);
    AnimationClip& Scale(std::string path, const std::vector<std::pair<float, Vec2>>& keys, Ease ease = Ease::Linear);
    AnimationClip& Rotation(std::string path, const std::vector<std::pair<float, float>>& keys,
                            Ease ease = Ease::Linear);
    AnimationClip& Alpha(std::string path, const std::vector<std::pair<float, float>>& keys, Ease ease = Ease::Linear);
    AnimationClip& Tint(std::string path, const std::vector<std::pair<float, Color>>& keys, Ease ease = Ease::Linear);
    AnimationClip& Active(std::string path, const std::vector<std::pair<float, bool>>& keys);
    // Length in seconds; without it the clip ends at its last key.
    AnimationClip& SetLength(float seconds) {
        explicitLength = seconds;
        return *this;
    }

    float Length() const;
    const std::vector<AnimationTrack>& Tracks() const { return tracks; }

private:
    AnimationClip& Add(AnimationTrack track);
    std::vector<AnimationTrack> tracks;
    float explicitLength = -1.0f;
};

// Plays named states (clips, once or looping) on its node and moves between them on named
// triggers, or by itself when a state's clip ends. Transitions are immediate. Runs on the scaled
// frame clock in Update; switching the component off freezes the node where it is.
//
//   animator->AddState("Idle", idle, true).AddState("Pop", pop)
//            .AddTransition("Idle", "Pop", "pop").AddTransition("Pop", "Idle");
//   animator->SetTrigger("pop");
class Animator : public Component {
public:
    float speed = 1.0f;
    // Name of a non-looping state whose clip has just reached its end.
    UiEvent<const std::string&> onStateFinished;

    // The first state added is the default one, entered when the animator first runs.
    Animator& AddState(std::string name, AnimationClip clip, bool loop = false);
    // On trigger while in from; an empty trigger moves on as soon as from's clip ends.
    Animator& AddTransition(std::string from, std::string to, std::string trigger = "");
    // On trigger from whatever state is playing (also restarting `to` itself).
    Animator& AddAnyStateTransition(std::string to, std::string trigger);
    Animator& SetDefaultState(std::string name);

    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;

    // Jumps to a state now (normalizedTime 0..1 into its clip) and shows it at once.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    bool HasState(const std::string& state) const;
    bool IsInState(const std::string& state) const;
    const std::string& CurrentStateName() const;
    // Time in the state over the clip's length; a looping state counts its loops (2.5 = half-way
    // through the third), a finished one stays at 1.
    float GetCurrentStateNormalizedTime() const;

    void Start() override;
    void Update(float dt) override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
        bool loop = false;
    };
    // Kept by name, so transitions may be declared before their states.
    struct Transition {
        std::string from;  // empty with any set: from every state
        std::string to;
        std::string trigger;
        bool any = false;
    };
    int FindState(const std::string& name) const;
    void Enter(int state, float time);
    void Sample();
    bool TakeTriggeredTransition();

    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<std::string> triggers;
    std::string defaultState;

    int current = -1;
    float stateTime = 0.0f;
    bool finished = false;
    uint64_t entries = 0;  // counts state entries, to notice a listener switching states
};

}  // namespace Engine

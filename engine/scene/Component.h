#pragma once

#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

class Node;
class Routine;
class RoutineHandle;

// A behaviour attached to a node. The node owns it; lifecycle calls come from the runtime:
// Awake (once, when first active), OnEnable, Start (before the first Update), Update,
// OnDisable, OnDestroy, plus the application pause and quit notices.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* GetNode() const { return node; }
    const std::string& Name() const;

    bool Enabled() const { return enabledSelf; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Deferred to the end of the frame, like a node's destroy.
    void Destroy();

    template <class T>
    T* GetComponent() const;

    // Starts a timed sequence owned by this component: it stops when the component goes away.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Runtime;
    Node* node = nullptr;
    bool enabledSelf = true;
    bool awoken = false;
    bool started = false;
    bool enableNotified = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace Engine

#include "engine/scene/Node.h"

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return node ? node->GetComponent<T>() : nullptr;
}
}  // namespace Engine

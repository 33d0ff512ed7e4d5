#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

namespace Engine {

class RoutineScheduler;  // engine/time/Routine.h
class TweenManager;      // engine/time/Tween.h
class SceneManager;      // engine/scene/SceneManager.h
class EventSystem;       // engine/input/EventSystem.h
class Resources;         // engine/storage/Resources.h

// Renders a finished draw list. The SDL backend implements it; tests may use none at all.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Render(const DrawList& list, const Camera& camera) = 0;
};

// The engine instance: the node tree, the clock, input, routines, tweens, scenes and the
// draw pass. One is current at a time (tests build a fresh one per fixture).
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    // The hidden root holds two canvases: the persistent root (survives scene changes) and
    // the scene root (emptied when a scene is loaded).
    Node* Root() const { return root.get(); }
    Node* PersistentRoot() const { return persistentRoot; }
    Node* SceneRoot() const { return sceneRoot; }

    Time& GetTime() { return time; }
    Input& GetInput() { return input; }
    Camera& GetCamera() { return camera; }
    RoutineScheduler& Routines() { return *routines; }
    TweenManager& Tweens() { return *tweens; }
    SceneManager& Scenes() { return *scenes; }
    EventSystem& Events() { return *events; }
    Resources* GetResources() const { return resources; }
    void SetResources(Resources* r) { resources = r; }

    void SetRenderer(IRenderer* r) { renderer = r; }
    IRenderer* GetRenderer() const { return renderer; }

    // One frame of dt seconds, in the engine's frame order.
    void Tick(float dt);
    // Runs the draw pass into list (sorted); Tick does this itself before rendering.
    void BuildDrawList(DrawList& list);
    const DrawList& LastDrawList() const { return drawList; }
    void SetClearColor(Color c) {
        drawList.clearColor = c;
        clearColor = c;
    }

    // Deferred destroy: marks the node (and subtree) or component; swept at the end of the frame.
    void Destroy(Node* node);
    void Destroy(Component* component);
    // Runs OnDisable/OnDestroy and frees at once; for teardown and tests.
    void DestroyImmediate(Node* node);
    void SweepDestroyed();

    void ApplicationPause(bool paused);
    void ApplicationQuit();
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Functions to run at the very end of the current frame, after the destroy sweep
    // (screen switches and scene loads are queued this way).
    void RunAtEndOfFrame(std::function<void()> fn) { endOfFrameActions.push_back(std::move(fn)); }

    // Lifecycle plumbing used by Node and Component.
    void ComponentAdded(Component* component);
    void ActivationChanged(Node* node, bool nowActive);
    void ComponentEnabledChanged(Component* component);

private:
    void UpdatePass(float dt);
    void DrawNode(Node* node, const struct DrawState& state, DrawList& list, uint32_t& sequence);
    void CollectForDestroy(Node* node, std::vector<Node*>& out);
    void DestroyNodeNow(Node* node);

    Time time;
    Input input;
    Camera camera;
    std::unique_ptr<Node> root;
    Node* persistentRoot = nullptr;
    Node* sceneRoot = nullptr;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<EventSystem> events;
    Resources* resources = nullptr;
    IRenderer* renderer = nullptr;
    DrawList drawList;
    Color clearColor{0, 0, 0, 1};
    std::vector<Ref<Node>> pendingNodes;
    std::vector<Ref<Component>> pendingComponents;
    std::vector<std::function<void()>> endOfFrameActions;
    Runtime* previous = nullptr;
    bool quitRequested = false;
};

}  // namespace Engine

#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

namespace Engine {

class Node;
class Runtime;

// Progress of a scene loading in the background. The scene's preload work runs on a worker;
// the scene is built on the main thread only once activation is allowed.
class SceneLoadOperation {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool allowSceneActivation = true;
    const std::string& SceneName() const { return sceneName; }

private:
    friend class SceneManager;
    std::string sceneName;
    float progress = 0.0f;
    bool done = false;
    bool preloadStarted = false;
    bool activating = false;
    std::future<void> preload;
};

// Scenes registered by name. Loading a scene empties the scene root (the persistent root
// stays) and runs the scene's builder on it.
class SceneManager {
public:
    using Builder = std::function<void(Node* sceneRoot)>;
    // Work that may run off the main thread before the scene is built (reading files).
    using Preload = std::function<void()>;

    explicit SceneManager(Runtime& runtime) : runtime(runtime) {}

    void Register(const std::string& name, Builder builder, Preload preload = {});
    bool Has(const std::string& name) const { return scenes.count(name) != 0; }

    // Queued to the end of the frame.
    bool LoadScene(const std::string& name);
    // Builds now; for start-up and tests.
    bool LoadSceneNow(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    const std::string& ActiveSceneName() const { return activeScene; }

    // Advances background loads; called once per frame.
    void Step();

private:
    struct Entry {
        Builder builder;
        Preload preload;
    };
    Runtime& runtime;
    std::map<std::string, Entry> scenes;
    std::string activeScene;
    std::vector<std::shared_ptr<SceneLoadOperation>> loading;
};

}  // namespace Engine

/*
 * Keeps scene builders by name and replaces the contents of the runtime's scene root with the
 * scene asked for. Queued and background loads both end in LoadSceneNow, run from the end-of-frame
 * queue so the old nodes are not torn down in the middle of a frame. Background loads wait in a
 * list that Step walks, so they advance only as long as Step keeps being called.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace Engine {

void SceneManager::Register(const std::string& name, Builder builder, Preload preload) {
    scenes[name] = Entry{std::move(builder), std::move(preload)};
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        std::fprintf(stderr, "Scene \"%s\" is not registered\n", name.c_str());
        return false;
    }
    runtime.RunAtEndOfFrame([this, name] { LoadSceneNow(name); });
    return true;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    auto it = scenes.find(name);
    if (it == scenes.end()) {
        std::fprintf(stderr, "Scene \"%s\" is not registered\n", name.c_str());
        return false;
    }
    Node* sceneRoot = runtime.SceneRoot();
    while (sceneRoot->ChildCount() > 0) runtime.DestroyImmediate(sceneRoot->Child(sceneRoot->ChildCount() - 1));
    // Set before the builder runs, so a builder that asks for the active scene gets its own name.
    activeScene = name;
    if (it->second.builder) it->second.builder(sceneRoot);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    if (!Has(name)) {
        std::fprintf(stderr, "Scene \"%s\" is not registered\n", name.c_str());
        op->done = true;
        return op;
    }
    loading.push_back(op);
    return op;
}

void SceneManager::Step() {
    for (auto& op : loading) {
        if (op->done || op->activating) continue;
        Entry& entry = scenes[op->sceneName];
        if (!op->preloadStarted) {
            op->preloadStarted = true;
            if (entry.preload) op->preload = std::async(std::launch::async, entry.preload);
        }
        bool preloaded =
            !op->preload.valid() || op->preload.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!preloaded) {
            // Creep toward 0.9 so a bar shows motion while the worker runs.
            op->progress = std::min(0.85f, op->progress + 0.02f);
            continue;
        }
        // get() leaves the future invalid. If activation is still held off, later calls therefore
        // count the load as preloaded and keep it waiting at 0.9.
        if (op->preload.valid()) op->preload.get();
        op->progress = 0.9f;
        if (op->allowSceneActivation) {
            std::string name = op->sceneName;
            // The list drops its reference below, before the queued build runs. A weak pointer
            // lets the scene load even when the caller kept no handle to the operation.
            std::weak_ptr<SceneLoadOperation> weak = op;
            op->activating = true;  // not re-entered while the queued build waits
            runtime.RunAtEndOfFrame([this, name, weak] {
                LoadSceneNow(name);
                if (auto o = weak.lock()) {
                    o->progress = 1.0f;
                    o->done = true;
                }
            });
        }
    }
    loading.erase(std::remove_if(loading.begin(), loading.end(), [](auto& op) { return op->done || op->activating; }),
                  loading.end());
}

}  // namespace Engine

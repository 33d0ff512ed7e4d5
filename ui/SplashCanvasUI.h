#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"

namespace Engine {
class Image;
class Node;
class SceneLoadOperation;
}  // namespace Engine

// The start-up scene's view: fills the loading bar for 2 s while the game scene loads in the
// background, then activates it once the bar is full, the load is ready and the remote
// configuration start-up has finished or given up.
class SplashCanvasUI : public Engine::Component {
public:
    static constexpr float kFillSeconds = 2.0f;

    // Builds the splash view under parent and returns it.
    static SplashCanvasUI* Create(Engine::Node* parent);

    // Asked every frame; the game scene waits for it (the remote configuration fetch).
    std::function<bool()> remoteConfigReady = [] { return true; };

    Engine::Image* loadingBarFill = nullptr;

    void Start() override;
    void Update(float dt) override;

    float BarFill() const { return fill; }

private:
    std::shared_ptr<Engine::SceneLoadOperation> load;
    float fill = 0.0f;
    bool activated = false;
};

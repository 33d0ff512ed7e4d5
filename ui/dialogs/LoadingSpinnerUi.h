#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace Engine {
class Image;
class Node;
}  // namespace Engine

namespace Core::Ui {

// A spinning ring over a dimmed screen, covering the dialogs too, while something loads. At most
// one exists; it goes when DestroyActiveLoadingSpinner is raised.
class LoadingSpinnerUi : public Engine::Component {
public:
    static constexpr float FadeDuration = 0.15f;
    static constexpr float kBackgroundAlpha = 0.7f;

    // The "LoadingSpinner" template.
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    static LoadingSpinnerUi* Instance();

    Engine::Node* waitingImage = nullptr;
    Engine::Image* background = nullptr;
    float rotationSpeed = 100.0f;  // degrees per second

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void DestroyActiveLoadingSpinner();
    bool IsLeaving() const { return leaving; }

private:
    Engine::Routine FadeOutAndDestroy();
    Engine::Tween fade;
    bool claimed = false;
    bool subscribed = false;
    bool leaving = false;
};

}  // namespace Core::Ui

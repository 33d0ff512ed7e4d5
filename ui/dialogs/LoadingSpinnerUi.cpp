/*
 * Shows a turning ring over a darkening, tap-blocking shade until the game event hub asks for it
 * to go. Awake claims the single instance and subscribes, Start fades the shade in, and Update
 * turns the ring. The hub's notice leads to DestroyActiveLoadingSpinner, which starts one fade-out
 * that ends by destroying the node.
 */
#include "ui/dialogs/LoadingSpinnerUi.h"

#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"

using namespace Engine;

namespace Core::Ui {

Node* LoadingSpinnerUi::CreateTemplate(Node* parent) {
    Node* root = Node::Create("LoadingSpinner", parent);
    root->Stretch();
    auto* shade = root->AddComponent<Image>();
    shade->color = Color(0, 0, 0, 0);
    // The spinner swallows every tap while it is up.
    shade->raycastTarget = true;

    Node* ring = Node::Create("WaitingImage", root);
    ring->sizeDelta = {170, 170};
    ring->AddComponent<Image>("Sprites/Ui/Spinner")->preserveAspect = true;

    auto* view = root->AddComponent<LoadingSpinnerUi>();
    view->background = shade;
    view->waitingImage = ring;
    return root;
}

LoadingSpinnerUi* LoadingSpinnerUi::Instance() {
    return SingleInstance<LoadingSpinnerUi>::Instance();
}

void LoadingSpinnerUi::Awake() {
    // An instance that loses the claim stays unclaimed and unsubscribed, so Start and
    // DestroyActiveLoadingSpinner do nothing for it.
    if (!SingleInstance<LoadingSpinnerUi>::Claim(this)) return;
    claimed = true;
    if (auto* hub = Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnDestroyActiveLoadingSpinnerObservers.Subscribe(this,
                                                                    &LoadingSpinnerUi::DestroyActiveLoadingSpinner);
        subscribed = true;
    }
}

void LoadingSpinnerUi::Start() {
    // If the notice to leave came before Start, no fade-in may begin, or it would work against the
    // fade-out.
    if (!claimed || leaving || !background) return;
    fade = TweenFade(background, kBackgroundAlpha, FadeDuration).SetEase(Ease::Linear);
}

void LoadingSpinnerUi::Update(float dt) {
    // Clockwise, as a waiting ring is read.
    if (waitingImage) waitingImage->localRotation -= rotationSpeed * dt;
}

void LoadingSpinnerUi::OnDestroy() {
    if (!subscribed) return;
    if (auto* hub = Logic::GameEventPublisher::Instance())
        hub->NotifyOnDestroyActiveLoadingSpinnerObservers.Unsubscribe(this,
                                                                      &LoadingSpinnerUi::DestroyActiveLoadingSpinner);
}

void LoadingSpinnerUi::DestroyActiveLoadingSpinner() {
    if (!claimed || leaving) return;
    leaving = true;
    StartRoutine(FadeOutAndDestroy());
}

Routine LoadingSpinnerUi::FadeOutAndDestroy() {
    // Stops a fade-in that may still be running, so two tweens don't drive the shade's alpha at
    // once.
    fade.Kill();
    if (background) TweenFade(background, 0.0f, FadeDuration).SetEase(Ease::Linear);
    if (waitingImage)
        if (auto* ring = waitingImage->GetComponent<Image>()) TweenFade(ring, 0.0f, FadeDuration);
    // Waits as long as the fades last; destroying the node sooner would cut them off.
    co_await Wait(FadeDuration);
    GetNode()->Destroy();
}

}  // namespace Core::Ui

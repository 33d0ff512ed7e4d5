#include "ui/GameScenes.h"

#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "ui/SplashCanvasUI.h"

using namespace Engine;

namespace {

// Service objects live in the first scene and survive every later change of scene; a copy
// made by loading the scene again destroys itself.
void CreateServices(Node* sceneRoot) {
    Node* services = Node::Create("Services", sceneRoot);
    services->AddComponent<Core::Logic::GameEventPublisher>();
}

void BuildSplash(Node* root) {
    CreateServices(root);
    SplashCanvasUI::Create(root);
}

void BuildGame(Node* root) {
    CreateServices(root);
    Node* canvas = Node::Create("GameCanvas", root);
    canvas->Stretch();
    Node* bg = Node::Create("Background", canvas);
    bg->Stretch();
    bg->AddComponent<Image>("Sprites/Backgrounds/Splash");
}

}  // namespace

void RegisterGameScenes(Runtime& runtime) {
    runtime.Scenes().Register("Splash", BuildSplash);
    runtime.Scenes().Register("Game", BuildGame);
}

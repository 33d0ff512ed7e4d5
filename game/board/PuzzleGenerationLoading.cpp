/*
 * Builds and drives an overlay that fades in over its parent, blocks raycasts and turns a spinner.
 * Create makes the nodes and hands the fade group and spinner to the component; Show and Hide then
 * share the one `fade` tween, each killing the running one before starting its own.
 */
#include "game/board/PuzzleGenerationLoading.h"

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "game/board/BoardServices.h"

namespace GameSystem::UI::Board {

PuzzleGenerationLoading* PuzzleGenerationLoading::Instance() {
    return Engine::SingleInstance<PuzzleGenerationLoading>::Instance();
}

PuzzleGenerationLoading* PuzzleGenerationLoading::Create(Engine::Node* parent) {
    Engine::Node* node = parent->CreateChild("PuzzleGenerationLoading");
    node->Stretch();
    // Above every cell, also a popped or revealed one.
    node->SetSortingOverride(Engine::DrawLayer::LetterBox, 40);
    auto* group = node->AddComponent<Engine::FadeGroup>();

    Engine::Node* badge = node->CreateChild("Badge");
    badge->sizeDelta = {236, 236};
    auto* lip = badge->AddComponent<Engine::Image>();
    lip->color = Engine::Color::Hex(0x4A2FB8);
    // Half of the badge's 236, which rounds the square into a disc.
    lip->cornerRadius = 118;
    Engine::Node* face = badge->CreateChild("Face");
    face->Stretch();
    face->sizeDelta = {-10, -16};
    face->anchoredPosition = {0, 5};
    auto* faceImage = face->AddComponent<Engine::Image>();
    faceImage->color = Engine::Color::Hex(0x7B5CF0);
    faceImage->cornerRadius = 110;
    Engine::Node* spinner = face->CreateChild("Spinner");
    spinner->sizeDelta = {150, 150};
    spinner->AddComponent<Engine::Image>("Sprites/LetterBox/ShuffleSpinner");

    auto* overlay = node->AddComponent<PuzzleGenerationLoading>();
    overlay->fadeGroup = group;
    overlay->rotatingImage = spinner;
    return overlay;
}

void PuzzleGenerationLoading::Awake() {
    if (!Engine::SingleInstance<PuzzleGenerationLoading>::Claim(this)) return;
    // The group sits on the same node, so it is found here even if the field has not been assigned
    // yet.
    if (!fadeGroup) fadeGroup = GetNode()->GetComponent<Engine::FadeGroup>();
    if (!fadeGroup) fadeGroup = GetNode()->AddComponent<Engine::FadeGroup>();
    // An overlay already told to show keeps its state instead of being hidden.
    if (!showing) {
        fadeGroup->alpha = 0.0f;
        fadeGroup->blocksRaycasts = false;
    }
}

void PuzzleGenerationLoading::Show() {
    showing = true;
    // A fade-out left running would pull alpha back to 0 and then stop the blocking under the
    // overlay just shown.
    fade.Kill();
    fadeGroup->alpha = 0.0f;
    fadeGroup->blocksRaycasts = true;
    fade = Engine::TweenFade(fadeGroup, 1.0f, FadeDuration);
    if (rotatingImage) {
        turn.Kill();
        rotatingImage->localRotation = 0.0f;
        turn = Engine::TweenRotate(rotatingImage, TurnDegrees, TurnDuration).SetEase(Engine::Ease::InOutSine);
    }
}

// IsShowing turns false at once, while raycasts stay blocked until the fade-out completes.
void PuzzleGenerationLoading::Hide(bool playSound) {
    showing = false;
    if (playSound) BoardServices::Current().playSound("Shuffle");
    fade.Kill();
    fadeGroup->alpha = 1.0f;
    Engine::FadeGroup* group = fadeGroup;
    fade = Engine::TweenFade(fadeGroup, 0.0f, FadeDuration).OnComplete([group] { group->blocksRaycasts = false; });
}

}  // namespace GameSystem::UI::Board

#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
class Node;
}  // namespace Engine

namespace GameSystem::UI::Board {

// The small overlay over the board while a long shuffle search runs: a badge with turning arrows.
// Swipes are ignored while it shows. One lives beside the board (Create); hidden when created.
class PuzzleGenerationLoading : public Engine::Component {
public:
    static constexpr float FadeDuration = 0.2f;
    static constexpr float TurnDuration = 2.5f;
    static constexpr float TurnDegrees = 90.0f;

    static PuzzleGenerationLoading* Instance();
    // The overlay, stretched over parent and drawn above the cells.
    static PuzzleGenerationLoading* Create(Engine::Node* parent);

    Engine::FadeGroup* fadeGroup = nullptr;
    Engine::Node* rotatingImage = nullptr;

    void Awake() override;

    void Show();
    // playSound false: the level is being left, the board is not coming back.
    void Hide(bool playSound = true);
    bool IsShowing() const { return showing; }

private:
    bool showing = false;
    Engine::Tween fade;
    Engine::Tween turn;
};

}  // namespace GameSystem::UI::Board

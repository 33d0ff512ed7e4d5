#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class FadeGroup;
class Node;
}  // namespace Engine
namespace Core::Models {
struct Level;
}

// The end of a level: a greeting and the next-level button. The bravo celebration, the brain fill
// and the progress map join this sequence when they land.
class FinishCanvasManager : public Engine::Component {
public:
    static constexpr float kAppearDelay = 0.6f;

    static FinishCanvasManager* Create(Engine::Node* parent);

    Engine::FadeGroup* group = nullptr;
    Engine::Node* nextLevelButton = nullptr;
    Engine::Node* panel = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void LevelFinished(const Core::Models::Level& level);
    void LevelStarted(const Core::Models::Level& level);
    void LevelQuited();
    void NextLevelButtonTapped();

private:
    Engine::Routine ShowFinish();
    void Hide();
    Engine::RoutineHandle running;
    bool subscribed = false;
    bool waitingForTap = false;
};

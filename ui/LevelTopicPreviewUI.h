#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class FadeGroup;
class Text;
}  // namespace Engine
namespace Core::Models {
struct Level;
}

// The topic screen before a level: the topic grows in, holds, and fades away, then play begins.
class LevelTopicPreviewUI : public Engine::Component {
public:
    Engine::Text* levelTopicText = nullptr;
    Engine::FadeGroup* textGroup = nullptr;
    // "Bulmaca 4" / "Level 4", or the daily puzzle's name.
    Engine::Text* levelLabelText = nullptr;

    // Builds the "LevelTopicPreviewCanvas" screen under parent.
    static Engine::Node* CreateCanvas(Engine::Node* parent);

    // How long the topic holds: 1.5 s under 15 characters, else 0.08 s per character.
    static float HoldTime(int characterCount);

    void OnEnable() override;
    void OnDisable() override;
    void AnimateLevelTopicPreview(const Core::Models::Level& level);

private:
    Engine::Routine Animate(float hold);
    Engine::RoutineHandle running;
    bool subscribed = false;
};

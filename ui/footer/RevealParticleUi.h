#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class Image;
class Node;
class ParticleEmitter;
}  // namespace Engine

namespace GameSystem::UI::Footer {

// The star that shoots from the reveal button to the board when a word is revealed. Made from the
// footer's template; whoever asks for it places it at the button before its first frame, and it
// flies, bursts and removes itself.
class RevealParticleUi : public Engine::Component {
public:
    static constexpr const char* kTemplatePath = "Prefabs/Footer/RevealParticleEffect";
    static constexpr int kSortingOrder = 20;
    static constexpr float kFlightDuration = 0.45f;
    static constexpr float kLifetime = 1.2f;

    Engine::Image* starImage = nullptr;
    Engine::ParticleEmitter* trail = nullptr;
    Engine::ParticleEmitter* burst = nullptr;

    // The effect's tree under parent (what the template builds).
    static Engine::Node* Build(Engine::Node* parent);
    // Registers Build under kTemplatePath.
    static void RegisterTemplate();

    void Awake() override;
    void Start() override;

    // World position the star flies to: the middle of the board's area, or a little above the start.
    Engine::Vec2 FlightTarget() const;

private:
    Engine::Sequence flight;
};

}  // namespace GameSystem::UI::Footer

#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class Image;
class Node;
class ParticleEmitter;
class Text;
}  // namespace Engine

// The little bar on the progress map's corner that counts the levels to the next gold: it shows
// where the player stood before this level and fills by one when the map moves on; when full it
// bursts and its coin picture pops.
class CoinProgressSliderUI : public Engine::Component {
public:
    static constexpr float kPopScale = 1.1f;
    static constexpr float kPopSeconds = 0.1f;

    static CoinProgressSliderUI* Create(Engine::Node* parent, Engine::Vec2 position);

    // progress: levels since the last gold (0 = the gold was just reached), limit: levels per gold.
    void Initialize(int progress, int limit, int reward);
    void Animate(float duration);

    // The value drawn now and its text ("2 / 5").
    float Value() const { return value; }
    float MaxValue() const { return static_cast<float>(maxValue); }
    Engine::Text* ValueText() const { return text; }

private:
    void Show(float v);

    Engine::Image* fill = nullptr;
    Engine::Text* text = nullptr;
    Engine::Text* rewardText = nullptr;
    Engine::Node* rewardPicture = nullptr;
    Engine::ParticleEmitter* burst = nullptr;
    float value = 0.0f;
    int target = 0;
    int maxValue = 5;
    Engine::Tween move;
};

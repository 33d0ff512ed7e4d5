#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace GameSystem::Slot::UI {

// The short-lived badge over a found word in the combo point system: the points the word brought
// and, from the second word of a streak on, the streak counter beside them. It rises, fades and
// goes away by itself.
class ComboIndicator : public Engine::Component {
public:
    static constexpr int PointsPerCombo = 100;
    static constexpr float JumpHeight = 200.0f;
    static constexpr float RiseHeight = 200.0f;
    static constexpr float RiseTime = 1.5f;
    static constexpr float FadeInTime = 0.2f;
    static constexpr float FadeOutStart = 0.5f;
    static constexpr float FadeOutTime = 1.0f;
    // Over the board's cells and their flying letters.
    static constexpr int DrawOrder = 80;

    Engine::FadeGroup* group = nullptr;
    Engine::Text* pointsText = nullptr;
    Engine::Node* counterImage = nullptr;  // the streak counter
    Engine::Text* counterText = nullptr;

    // A badge under parent at a world position, started with the combo count.
    static ComboIndicator* Create(Engine::Node* parent, Engine::Vec2 worldPosition, int comboCount);

    void Initialize(int comboCount);

    // Name of the counter picture for a count, for themes that draw their own.
    static std::string GetComboSprite(int comboCount) { return "Sprites/PointSystem/x" + std::to_string(comboCount); }
};

}  // namespace GameSystem::Slot::UI

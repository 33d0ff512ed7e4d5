#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

// The points counter of the combo point system. Points gained count up on the text over half a
// second and end exactly on the new total.
class PointsHeader : public Engine::Component {
public:
    static constexpr float counterIncrementDuration = 0.5f;

    static PointsHeader* Instance();
    // The counter's pill (star and number) on parent; the component sits on the returned node.
    static PointsHeader* Create(Engine::Node* parent);

    Engine::Text* counterText = nullptr;
    // The value shown, or being counted to.
    int counterValue = 0;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void SetCounterText(int points);
    // Counts up from counterValue to counterValue + points and keeps the new value.
    void IncrementCounterText(int points);
    bool IsCounting() const { return counting; }

private:
    void StartCount(int from, int to);
    int currentValue = 0;
    int targetValue = 0;
    float timer = 0.0f;
    bool counting = false;
    bool claimed = false;
};

}  // namespace Core::Ui

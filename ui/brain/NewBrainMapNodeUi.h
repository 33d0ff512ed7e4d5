#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Engine {
class FadeGroup;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

// One rank on the brain map, a whole screen tall: its brain, the bar that leads up to the next
// rank, and, for the rank just reached, the celebration: the brain breaks free, a turning golden
// highlight, the badge with its three words and the vocabulary counting up to the new threshold.
class NewBrainMapNodeUi : public Engine::Component {
public:
    static constexpr float kHeight = 1920.0f;
    static constexpr float kBrainScale = 1.25f;
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kBreakScale = 0.9f;
    static constexpr float kBreakWait = 0.5f;
    static constexpr float kHighlightAlpha = 0.5f;
    // 1 degree every 0.01 s.
    static constexpr float kHighlightDegreesPerSecond = 100.0f;
    static constexpr float kCounterFade = 0.5f;
    static constexpr float kCountUp = 2.1f;
    static constexpr std::array<float, 3> kWordWaits{0.26f, 0.3f, 0.5f};
    static constexpr Engine::Color kHighlightColour =
        Engine::Color{230.0f / 255.0f, 185.0f / 255.0f, 100.0f / 255.0f, 0.0f};

    // A node of the map under parent (its content), bottom edge at bottomY.
    static NewBrainMapNodeUi* Create(Engine::Node* parent, float bottomY);

    // Rank i; the current node is the rank being reached now. barSprite empty: no bar (the top rank).
    void Initialize(int i, bool isCurrentNode, const std::string& brainSprite, const std::string& barSprite);
    void FadeIn();
    void AnimateCelebration(std::function<void()> action);
    void Update(float dt) override;

    int Index() const { return index; }
    // What the counter shows now.
    int CounterValue() const { return counterValue; }
    const std::string& BarSprite() const;
    const std::string& BrainSprite() const;
    bool HasBar() const;
    bool IsCelebrating() const { return celebrating; }
    Engine::Node* BrainNode() const;

private:
    Engine::Routine Celebration(std::function<void()> action);
    void SetCounter(int value);

    int index = 0;
    bool isCurrent = false;
    bool celebrating = false;
    bool turning = false;
    int counterValue = 0;
    int counterFrom = 0;
    int counterTo = 0;

    Engine::Image* brain = nullptr;
    Engine::Image* bar = nullptr;
    Engine::Image* shine = nullptr;
    Engine::Image* highlight = nullptr;
    Engine::Image* lock = nullptr;
    Engine::Node* badge = nullptr;
    Engine::FadeGroup* badgeGroup = nullptr;
    std::array<Engine::Text*, 3> badgeWords{};
    Engine::FadeGroup* counterGroup = nullptr;
    Engine::Text* counterText = nullptr;
    Engine::Text* infoText = nullptr;
    Engine::Text* rankText = nullptr;
    Engine::Image* rankPill = nullptr;
    Engine::Node* arrow = nullptr;

    friend class NewBrainMapUi;
};

}  // namespace Core::Ui

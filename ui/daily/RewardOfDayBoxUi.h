#pragma once

#include "core/enums/RewardOfDayState.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

// One day of the daily-puzzle calendar: its title, what it pays, and a play button that is open
// only on the day to play next (a lock before it, a tick once solved).
class RewardOfDayBoxUi : public Engine::Component {
public:
    static constexpr float kPulseScale = 1.08f;
    static constexpr float kPulseHalf = 0.6f;

    // A box of the given size under parent, not yet filled in.
    static RewardOfDayBoxUi* Create(Engine::Node* parent, Engine::Vec2 size);

    Engine::Text* titleText = nullptr;
    Engine::Image* coinImage = nullptr;
    Engine::Image* powerUpImage = nullptr;
    Engine::Text* rewardText = nullptr;
    Engine::Node* playButtonNode = nullptr;
    Engine::Button* playButton = nullptr;
    Engine::Image* playIcon = nullptr;
    Engine::Image* playFace = nullptr;
    Engine::Node* darkLayer = nullptr;
    Engine::Node* solvedTick = nullptr;

    int dayCount = 0;
    Enums::RewardOfDayState state = Enums::RewardOfDayState::Locked;

    void Initialize(int dayCount);
    void PlayButtonTapped();
    bool IsPulsing() const { return pulse.IsActive(); }

    void OnDestroy() override;

private:
    Engine::Tween pulse;
    Engine::Tween rewardPulse;
};

}  // namespace Core::Ui

#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class Node;
}

namespace Core::Ui {

// One coin of the reward fly-in: it hops out of the spot the reward came from, swings toward the
// header's coin counter on a bent path and vanishes there with a tick of the phone's motor.
class CoinIconUi : public Engine::Component {
public:
    static constexpr int kDialogsOrder = 60;
    // World units: how far the first hop may land from the start, and how far the path bends.
    static constexpr float kHopSpread = 0.3f;
    static constexpr float kBendLimit = 0.6f;
    static constexpr float kHopDuration = 0.1f;
    static constexpr float kSwingDuration = 0.3f;
    static constexpr float kLandDuration = 0.3f;
    // Each coin leaves a little after the one before, so they arrive as a trickle.
    static constexpr float kStaggerPerCoin = 0.05f;
    static constexpr const char* kSprite = "Sprites/Ui/Coin";
    static constexpr const char* kArrivalSound = "CoinEarn";

    // A coin picture of size (reference units) under parent, not yet placed.
    static CoinIconUi* Create(Engine::Node* parent, Engine::Vec2 size);

    // Puts the coin at start (world units) and on its own layer over the dialogs.
    void Initialize(Engine::Vec2 start, int i);
    // Flies to target (world units) and destroys itself on arrival.
    void Animate(Engine::Vec2 target);

    int Index() const { return index; }
    bool IsFlying() const { return flight.IsActive(); }

private:
    void Arrived();

    int index = 0;
    Engine::Sequence flight;
};

}  // namespace Core::Ui

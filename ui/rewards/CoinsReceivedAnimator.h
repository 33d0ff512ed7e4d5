#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace Engine {
class Node;
}

namespace Core::Ui {

class HeaderCanvasManager;

// Coins granted by a reward fly from where the player saw them into the header's coin counter.
// The coins are credited the moment the flight starts, so a quick close or a scene change can
// never lose them; the flight itself is only the show.
class CoinsReceivedAnimator : public Engine::Component {
public:
    // The flying coin is this much taller than the header's coin pill.
    static constexpr float kIconSizeFactor = 1.25f;
    // When the caller's follow-up runs, counted from the start of the flight.
    static constexpr float kActionDelay = 0.75f;

    // Puts the animator on the header canvas; the header's AnimateReceivedCoins goes through it.
    static CoinsReceivedAnimator* Create(Engine::Node* headerCanvas, HeaderCanvasManager* header);
    // The animator of the header in use, or null.
    static CoinsReceivedAnimator* Instance();

    // 15, 12, 10, 8 or 6 coins in the air, by how many are granted.
    static int IconCountFor(int coins);

    void Start() override;
    void OnDestroy() override;

    // Credits coins, flies the icons from departure to the coin counter and calls action 0.75 s later.
    void AnimateCoins(Engine::Node* departure, int coins, std::function<void()> action);

    // Where the coins land while the header's coin counter is hidden (the daily puzzle's own counter).
    Engine::Ref<Engine::Node> dailyPuzzleCoinCounter;
    // Where the coins land normally; the header's coin picture unless set otherwise.
    Engine::Ref<Engine::Node> coinCounter;
    // The header's coin container, whose height sizes the flying coins.
    Engine::Ref<Engine::Node> coinContainer;
    // The flying coins live here, over everything else.
    Engine::Node* iconLayer = nullptr;
    Engine::Vec2 iconSize{110.0f, 110.0f};

private:
    Engine::Node* Target() const;
    Engine::Routine RunActionLater(std::function<void()> action);
};

}  // namespace Core::Ui

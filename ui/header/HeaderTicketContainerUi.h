#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

// The header's ticket counter: "tickets / maximum", a "-1" or "+3" drifting off it when a ticket
// is spent or earned, and a tap that opens the no-tickets dialog while tickets are missing.
class HeaderTicketContainerUi : public Engine::Component {
public:
    static constexpr float kDriftDistance = 200.0f;
    static constexpr float kDriftDuration = 1.0f;

    static HeaderTicketContainerUi* Create(Engine::Node* container);

    Engine::Node* ticketPicture = nullptr;
    Engine::Text* ticketText = nullptr;

    void Start() override;
    void OnDestroy() override;

    void Refresh();
    void TicketConsumed();
    void TicketEarnedByAd();
    void TicketContainerButtonTapped();

private:
    void Drift(const char* label);
    bool subscribed = false;
};

}  // namespace Core::Ui

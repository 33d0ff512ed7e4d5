/*
 * Shows the ticket count in the header and reacts to changes in it. Create builds the pill, its
 * label and the tap listener, and Start subscribes to the publisher and fills in the first count.
 * Player data changes rewrite the text through Refresh, while spending or earning a ticket only
 * sets off a drifting copy. The number and the animation are thus driven by separate events.
 */
#include "ui/header/HeaderTicketContainerUi.h"

#include <string>

#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"

using namespace Engine;

namespace Core::Ui {

HeaderTicketContainerUi* HeaderTicketContainerUi::Create(Node* container) {
    auto* view = container->AddComponent<HeaderTicketContainerUi>();
    Image* pillImage = UiKit::MakeHeaderPill(container);
    Node* pill = pillImage->GetNode();
    // The Button is added to this pill's node, so its image has to receive the taps.
    pillImage->raycastTarget = true;
    view->ticketText = UiKit::MakeLabel(pill, "TicketText", "0 / 0", 46, Color::White());
    view->ticketText->GetNode()->sizeDelta = {-90, -10};
    view->ticketText->GetNode()->anchoredPosition = {32, 0};
    view->ticketPicture = UiKit::MakeNode(container, "TicketPicture", {0, 0}, {104, 104});
    view->ticketPicture->SetAnchors({0, 0.5f}, {0, 0.5f});
    view->ticketPicture->anchoredPosition = {44, 2};
    view->ticketPicture->AddComponent<Image>("Sprites/Ui/Ticket")->preserveAspect = true;
    Ref<HeaderTicketContainerUi> ref(view);
    pill->AddComponent<Button>()->onClick.AddListener([ref] {
        if (ref) ref->TicketContainerButtonTapped();
    });
    return view;
}

void HeaderTicketContainerUi::Start() {
    // The subscribed flag keeps a repeated Start from registering the handlers twice; the count is
    // refreshed with or without a publisher.
    if (auto* hub = Logic::GameEventPublisher::Instance(); hub && !subscribed) {
        hub->NotifyOnPlayerDataIsChangedObservers.Subscribe(this, &HeaderTicketContainerUi::Refresh);
        hub->NotifyOnTicketConsumedObservers.Subscribe(this, &HeaderTicketContainerUi::TicketConsumed);
        hub->NotifyOnTicketEarnedByAdObservers.Subscribe(this, &HeaderTicketContainerUi::TicketEarnedByAd);
        subscribed = true;
    }
    Refresh();
}

void HeaderTicketContainerUi::OnDestroy() {
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnPlayerDataIsChangedObservers.Unsubscribe(this, &HeaderTicketContainerUi::Refresh);
        hub->NotifyOnTicketConsumedObservers.Unsubscribe(this, &HeaderTicketContainerUi::TicketConsumed);
        hub->NotifyOnTicketEarnedByAdObservers.Unsubscribe(this, &HeaderTicketContainerUi::TicketEarnedByAd);
    }
}

void HeaderTicketContainerUi::Refresh() {
    auto* data = Data::DataManager::Instance();
    // Reads as 0 tickets while there is no data manager.
    const int tickets = data ? data->GetTickets() : 0;
    ticketText->text = std::to_string(tickets) + " / " + std::to_string(Data::Constants::MaxTicketsCount());
}

void HeaderTicketContainerUi::TicketConsumed() {
    Drift("-1");
}
void HeaderTicketContainerUi::TicketEarnedByAd() {
    // The label is fixed text, not worked out from the balance, so it has to be changed along with
    // the size of the ad reward.
    Drift("+3");
}

// The copy is created beside the counter, under its parent, and under the counter itself only if
// there is no parent.
void HeaderTicketContainerUi::Drift(const char* label) {
    // A copy of the ticket and of the change float down and fade away.
    Node* root = GetNode()->Parent() ? GetNode()->Parent() : GetNode();
    Node* drift = UiKit::MakeNode(root, "TicketDrift", GetNode()->anchoredPosition, {220, 110});
    // Replaces the position given at creation: the copy starts 50 units to the right of the ticket
    // picture, wherever the container is laid out.
    drift->SetCanvasPosition(ticketPicture->CanvasPosition() + Vec2{50, 0});
    auto* group = drift->AddComponent<FadeGroup>();
    // The copy passes over the header while it fades and must not catch taps meant for what lies
    // below it.
    group->blocksRaycasts = false;
    UiKit::MakeSprite(drift, "Ticket", "Sprites/Ui/Ticket", {-50, 0}, {90, 90});
    UiKit::MakeLabel(drift, "Change", label, 52, Palette::Panel)->GetNode()->anchoredPosition = {40, 0};
    // The fade and the move share duration and easing, so the copy turns fully transparent just as
    // it reaches its lowest point.
    TweenFade(group, 0.0f, kDriftDuration).SetEase(Ease::InSine);
    // The target is worked out in canvas units and divided into the world units the move takes: a
    // copy at canvas height 900 heads for 700, then the division applies.
    TweenMove(drift, (drift->CanvasPosition() - Vec2{0, kDriftDistance}) / kCanvasUnitsPerWorldUnit, kDriftDuration)
        .SetEase(Ease::InSine)
        .OnComplete([ref = Ref<Node>(drift)] {
            // The Ref covers a copy that was already destroyed, for example together with its
            // parent.
            if (Node* n = ref.Get()) n->Destroy();
        });
}

void HeaderTicketContainerUi::TicketContainerButtonTapped() {
    auto* data = Data::DataManager::Instance();
    // A tap does nothing while the counter is hidden, when there is no data, or when the tickets
    // are full.
    if (!GetNode()->ActiveInHierarchy() || !data || data->IsTicketsFull()) return;
    if (auto* dialogs = DialogController::Instance()) dialogs->OpenNoTicketsDialogDialog(false);
}

}  // namespace Core::Ui

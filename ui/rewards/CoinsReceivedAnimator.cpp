/*
 * Credits a coin reward and sends a stream of coin icons to the counter that is in view.
 * AnimateCoins adds the coins first, then creates the icons, which fly and destroy themselves, and
 * finally schedules the caller's action, which does not depend on any icon landing.
 */
#include "ui/rewards/CoinsReceivedAnimator.h"

#include "core/data/DataManager.h"
#include "engine/scene/Node.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/rewards/CoinIconUi.h"

using namespace Engine;

namespace Core::Ui {

namespace {

// The hook is shared by the whole game; only the animator that set it may clear it.
CoinsReceivedAnimator* current = nullptr;

void CreditAndRun(int coins, const std::function<void()>& action) {
    if (auto* data = Data::DataManager::Instance()) data->AddCoins(coins);
    if (action) action();
}

}  // namespace

CoinsReceivedAnimator* CoinsReceivedAnimator::Create(Node* headerCanvas, HeaderCanvasManager* header) {
    Node* layer = Node::Create("ReceivedCoins", headerCanvas);
    layer->Stretch();
    auto* animator = layer->AddComponent<CoinsReceivedAnimator>();
    animator->iconLayer = layer;
    if (header) {
        animator->coinCounter = header->coinPicture;
        // The visible container is the pill; the container node itself is the full bar height.
        Node* container = header->coinContainerRect;
        if (container) {
            if (Node* pill = container->FindDeep("Pill")) container = pill;
        }
        animator->coinContainer = container;
    }

    current = animator;
    return animator;
}

CoinsReceivedAnimator* CoinsReceivedAnimator::Instance() {
    return current;
}

int CoinsReceivedAnimator::IconCountFor(int coins) {
    if (coins >= 4000) return 15;
    if (coins >= 2000) return 12;
    if (coins >= 900) return 10;
    if (coins >= 100) return 8;
    return 6;
}

// A pill 100 units high gives icons of 125; with no container or a height of 0 the default size
// stays.
void CoinsReceivedAnimator::Start() {
    if (Node* container = coinContainer.Get()) {
        const float side = kIconSizeFactor * container->Size().y;
        if (side > 0.0f) iconSize = {side, side};
    }
}

void CoinsReceivedAnimator::OnDestroy() {
    if (current == this) current = nullptr;
}

// Prefers the header counter while it is visible, then the daily puzzle's; failing both, the
// hidden header counter still serves as the landing point, and the result may be null.
Node* CoinsReceivedAnimator::Target() const {
    Node* counter = coinCounter.Get();
    if (counter && counter->ActiveInHierarchy()) return counter;
    if (Node* daily = dailyPuzzleCoinCounter.Get()) return daily;
    return counter;
}

void CoinsReceivedAnimator::AnimateCoins(Node* departure, int coins, std::function<void()> action) {
    if (auto* data = Data::DataManager::Instance()) data->AddCoins(coins);

    Node* target = Target();
    // Without a departure or target just the flight is left out; the credit and the action still
    // happen.
    if (departure && target && iconLayer) {
        const Vec2 from = departure->WorldPosition();
        const Vec2 to = target->WorldPosition();
        const int count = IconCountFor(coins);
        for (int i = 0; i < count; ++i) {
            CoinIconUi* icon = CoinIconUi::Create(iconLayer, iconSize);
            icon->Initialize(from, i);
            icon->Animate(to);
        }
    }
    StartRoutine(RunActionLater(std::move(action)));
}

// The action is taken by value because it must outlive the caller during the wait. At 0.75 seconds
// it runs just after the first coin's 0.7-second flight, while later coins are still in the air.
Routine CoinsReceivedAnimator::RunActionLater(std::function<void()> action) {
    co_await Wait(kActionDelay);
    if (action) action();
}

}  // namespace Core::Ui

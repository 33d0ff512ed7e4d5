/*
 * Moves one coin of a reward from its source to the coin counter in a hop, a pause and two curved
 * stretches, then destroys it. Create, Initialize and Animate are called in that order: the flight
 * starts from the position Initialize sets, and the index sets both the pause and the side of the
 * bend.
 */
#include "ui/rewards/CoinIconUi.h"

#include "core/audio/AudioManager.h"
#include "engine/core/Random.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;

namespace Core::Ui {

CoinIconUi* CoinIconUi::Create(Node* parent, Vec2 size) {
    Node* n = Node::Create("CoinIcon", parent);
    n->sizeDelta = size;
    n->AddComponent<Image>(kSprite)->preserveAspect = true;
    return n->AddComponent<CoinIconUi>();
}

void CoinIconUi::Initialize(Vec2 start, int i) {
    index = i;
    GetNode()->SetWorldPosition(start);
    GetNode()->SetSortingOverride(DrawLayer::Dialogs, kDialogsOrder);
}

void CoinIconUi::Animate(Vec2 target) {
    Node* node = GetNode();
    auto& random = Random::Instance();
    const Vec2 start = node->WorldPosition();
    const Vec2 hop = start + Vec2{random.Range(-kHopSpread, kHopSpread), random.Range(-kHopSpread, kHopSpread)};
    // Odd and even coins bend to opposite sides, so the stream fans out instead of queueing.
    float bend = random.Range(0.0f, kBendLimit);
    if (bend >= kBendLimit) bend = 0.0f;  // the range is half-open
    // Odd coins keep a bend from 0 up to 0.6; even ones are shifted to between -0.6 and 0.
    if (index % 2 == 0) bend -= kBendLimit;
    const Vec2 swing = (hop + target) * 0.5f + Vec2{bend, -bend};

    flight = MakeSequence(this);
    flight.Append(TweenMove(node, hop, kHopDuration).SetEase(Ease::InSine));
    // Coin 0 lands after 0.1 + 0.3 + 0.3 = 0.7 seconds; coin 4 waits 0.2 longer and lands at 0.9.
    flight.AppendInterval(static_cast<float>(index) * kStaggerPerCoin);
    flight.Append(TweenMove(node, swing, kSwingDuration).SetEase(Ease::InSine));
    flight.Append(TweenMove(node, target, kLandDuration).SetEase(Ease::OutSine));
    flight.OnComplete([this] { Arrived(); });
}

void CoinIconUi::Arrived() {
    // One chime for the whole stream; a tick per coin.
    if (index == 0) UiSounds::PlaySound(kArrivalSound);
    Audio::AudioManager::Vibrate(Audio::HapticType::Selection);
    GetNode()->Destroy();
}

}  // namespace Core::Ui

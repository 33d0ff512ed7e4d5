/*
 * Swings a cell sideways with a chain of linear tweens on its anchored x, keeping the resting x so
 * that a stopped shake can put the cell back.
 */
#include "game/letterbox/LetterBoxAnimator.h"

#include "engine/scene/Node.h"

namespace GameSystem::UI::LetterBox {

namespace {
Engine::Tween MoveX(Engine::Node* node, float to, float duration) {
    return Engine::TweenFloat(
               node, [node] { return node->anchoredPosition.x; }, [node](float x) { node->anchoredPosition.x = x; }, to,
               duration)
        .SetEase(Engine::Ease::Linear);
}
}  // namespace

void LetterBoxAnimator::Shake(std::function<void()> done) {
    Engine::Node* node = GetNode();
    // During a running shake x is displaced, so the kept startX is restored; reading x afresh here
    // would let the cell drift.
    if (shake.IsActive()) {
        shake.Kill();
        node->anchoredPosition.x = startX;
    } else {
        startX = node->anchoredPosition.x;
    }
    shake = Engine::MakeSequence(node);
    for (int i = 0; i < ShakeSwings; ++i) {
        // With three swings d is 14, 9.8, then 5.6.
        const float d = ShakeDistance * (1.0f - 0.3f * static_cast<float>(i));
        shake.Append(MoveX(node, startX - d, ShakeStep)).Append(MoveX(node, startX + d, ShakeStep));
    }
    shake.Append(MoveX(node, startX, ShakeStep)).AppendInterval(ShakeHold);
    if (done) shake.OnComplete(std::move(done));
}

void LetterBoxAnimator::StopShake() {
    if (!shake.IsActive()) return;
    shake.Kill();
    if (Engine::Node* node = GetNode()) node->anchoredPosition.x = startX;
}

}  // namespace GameSystem::UI::LetterBox

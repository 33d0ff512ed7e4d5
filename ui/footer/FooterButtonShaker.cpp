/*
 * Wiggles its node sideways with a chain of four tweens that ends at the resting position.
 */
#include "ui/footer/FooterButtonShaker.h"

#include "engine/scene/Node.h"

namespace GameSystem::UI::Footer {

using namespace Engine;

void FooterButtonShaker::Shake() {
    Node* node = GetNode();
    // Home is recorded only at rest. Mid-shake the node can be up to 10 units off, and taking that
    // as home would shift the button for good.
    if (shake.IsActive())
        shake.Kill();
    else
        home = node->anchoredPosition;
    node->anchoredPosition = home;
    const Vec2 left{home.x - kDistance, home.y};
    const Vec2 right{home.x + kDistance, home.y};
    shake = MakeSequence(node);
    shake.Append(TweenAnchorPos(node, left, 0.03f).SetEase(Ease::Linear));
    shake.Append(TweenAnchorPos(node, right, 0.06f).SetEase(Ease::Linear));
    shake.Append(TweenAnchorPos(node, left, 0.06f).SetEase(Ease::Linear));
    shake.Append(TweenAnchorPos(node, home, 0.03f).SetEase(Ease::Linear));
}

}  // namespace GameSystem::UI::Footer

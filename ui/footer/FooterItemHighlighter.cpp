/*
 * Fades a highlight image in and out, switching its node off while unused. Both methods share one
 * tween handle, so each cancels the other's work.
 */
#include "ui/footer/FooterItemHighlighter.h"

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace GameSystem::UI::Footer {

using namespace Engine;

void FooterItemHighlighter::Awake() {
    if (!image) image = GetComponent<Image>();
    GetNode()->SetActive(false);
}

void FooterItemHighlighter::FlashHighlightImage(float duration) {
    if (!image) return;
    // Also cancels a pending switch-off, which would hide the new flash.
    fade.Kill();
    image->color = Color::White();
    image->SetAlpha(0.0f);
    GetNode()->SetActive(true);
    fade = TweenFade(image, kFlashAlpha, duration);
}

void FooterItemHighlighter::RevertToNormalAndDisable(float duration) {
    if (!image) return;
    fade.Kill();
    Node* node = GetNode();
    Sequence s = MakeSequence(node);
    s.Append(TweenFade(image, 0.0f, duration));
    // The node goes off after twice the duration: 0.5 gives 1 s.
    s.AppendInterval(duration);
    s.AppendCallback([node] { node->SetActive(false); });
    fade = s;
}

}  // namespace GameSystem::UI::Footer

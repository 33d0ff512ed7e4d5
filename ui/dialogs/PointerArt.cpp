#include "ui/dialogs/PointerArt.h"

#include <algorithm>

#include "engine/scene/Animator.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

using namespace Engine;

namespace Core::Ui::PointerArt {

namespace {

// Leans the hand so the finger points up and to the left, at what it sits beside.
constexpr float kFingerLean = 28.0f;
// The tail's top tucks this far under the body's rim.
constexpr float kTailOverlap = 12.0f;
constexpr float kScreenMargin = 24.0f;

AnimationClip IdleClip() {
    AnimationClip idle;
    idle.Scale("Hand", {{0.0f, {1, 1}}})
        .Position("Hand", {{0.0f, {0, 0}}})
        .Alpha("Ripple", {{0.0f, 0.0f}})
        .SetLength(0.1f);
    return idle;
}

// One tap: the hand presses in, a ring spreads from the fingertip, the hand lifts and rests.
AnimationClip PressClip() {
    AnimationClip press;
    press.Scale("Hand", {{0.0f, {1, 1}}, {0.18f, {0.86f, 0.86f}}, {0.42f, {1, 1}}}, Ease::OutQuad)
        .Position("Hand", {{0.0f, {0, 0}}, {0.18f, {4, -8}}, {0.42f, {0, 0}}}, Ease::OutQuad)
        .Scale("Ripple", {{0.0f, {0.3f, 0.3f}}, {0.18f, {0.3f, 0.3f}}, {0.7f, {1.6f, 1.6f}}}, Ease::OutQuad)
        .Alpha("Ripple", {{0.0f, 0.0f}, {0.17f, 0.0f}, {0.2f, 0.95f}, {0.7f, 0.0f}})
        .SetLength(1.1f);
    return press;
}

}  // namespace

Node* MakeFinger(Node* parent) {
    Node* finger = UiKit::MakeNode(parent, "Finger", {0, 0}, kFingerSize);
    finger->pivot = kFingertip;
    finger->localRotation = kFingerLean;
    finger->AddComponent<FadeGroup>()->blocksRaycasts = false;
    Node* ripple = Node::Create("Ripple", finger);
    ripple->SetAnchors(kFingertip, kFingertip);
    ripple->sizeDelta = {150, 150};
    ripple->AddComponent<Image>("Sprites/Instruction/Ripple")->color = Color::White().WithAlpha(0.0f);
    Node* hand = Node::Create("Hand", finger);
    hand->Stretch();
    hand->pivot = kFingertip;
    hand->AddComponent<Image>("Sprites/Instruction/Finger")->preserveAspect = true;

    auto* animator = finger->AddComponent<Animator>();
    animator->AddState("Idle", IdleClip(), true).AddState("Press", PressClip(), true);
    animator->AddAnyStateTransition("Press", kStartAnimation);
    animator->AddAnyStateTransition("Idle", kStopAnimation);
    return finger;
}

Node* MakeBubble(Node* parent, Text** text, Node** body, bool tailUp) {
    // The node sits at the tail's tip; the body is drawn above it, or below it when the tail
    // points up.
    Node* bubble = UiKit::MakeNode(parent, "MessageBubble", {0, 0}, {kBubbleBodySize.x, kTailHeight});
    bubble->pivot = {0.5f, tailUp ? 1.0f : 0.0f};
    Node* tail = UiKit::MakeNode(bubble, "Tail", {0, 0}, {80, kTailHeight});
    tail->AddComponent<Image>("Sprites/Instruction/BubbleTail");
    *body = UiKit::MakeNode(bubble, "Body", {0, 0}, kBubbleBodySize);
    (*body)->AddComponent<Image>("Sprites/Instruction/Bubble");
    if (tailUp) {
        // The same tail turned over in its place.
        tail->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        tail->localScale = {1.0f, -1.0f};
        (*body)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        (*body)->pivot = {0.5f, 1.0f};
        (*body)->anchoredPosition = {0, -(kTailHeight - kTailOverlap)};
    } else {
        tail->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        tail->pivot = {0.5f, 0.0f};
        (*body)->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        (*body)->pivot = {0.5f, 0.0f};
        (*body)->anchoredPosition = {0, kTailHeight - kTailOverlap};
    }
    // The tail is drawn over the body's rim so the two read as one shape.
    tail->SetAsLastSibling();
    *text = UiKit::MakeLabel(*body, "Text", "", 52, Palette::Ink);
    (*text)->wrap = true;
    (*text)->GetNode()->sizeDelta = {-90, -76};
    (*text)->GetNode()->anchoredPosition = {0, -6};
    return bubble;
}

void PlaceBubble(Node* bubble, Node* body, const Node* screenRoot, Vec2 canvasTip) {
    bubble->SetCanvasPosition(canvasTip);
    const float halfScreen = screenRoot->Size().x * 0.5f;
    const float halfBody = kBubbleBodySize.x * 0.5f;
    const float room = std::max(0.0f, halfScreen - kScreenMargin - halfBody);
    const float tipX = screenRoot->CanvasMatrix().Inverse().Apply(canvasTip).x;
    const float bodyX = std::clamp(tipX, -room, room);
    body->anchoredPosition.x = bodyX - tipX;
}

}  // namespace Core::Ui::PointerArt

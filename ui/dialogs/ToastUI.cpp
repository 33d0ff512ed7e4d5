/*
 * Builds a short message in a rounded pill and runs its life from fade-in to removal.
 * CreateTemplate leaves it invisible; Show sets the text, sizes the pill and starts the Run
 * routine, which destroys the node at the end. MoveUp can shift the toast while it is showing,
 * using the target height that Show records.
 */
#include "ui/dialogs/ToastUI.h"

#include <algorithm>

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"

using namespace Engine;

namespace Core::Ui {

Node* ToastUI::CreateTemplate(Node* parent) {
    Node* root = Node::Create("Toast", parent);
    root->anchoredPosition = {0, kBaseY};
    root->sizeDelta = {600, kHeight};
    auto* group = root->AddComponent<FadeGroup>();
    group->alpha = 0.0f;
    // A toast never takes a tap: what is under it stays usable.
    group->blocksRaycasts = false;
    group->interactable = false;

    Node* shadow = Node::Create("Shadow", root);
    // A negative inset makes the shadow reach 6 past the pill on every side, and the radius grows
    // by the same 6 so the rims stay parallel.
    shadow->Stretch(-6);
    shadow->anchoredPosition = {0, -8};
    auto* shadowImage = shadow->AddComponent<Image>();
    shadowImage->color = Color::Hex(0x1B1240, 0.18f);
    shadowImage->cornerRadius = kHeight * 0.5f + 6;

    Node* pill = Node::Create("Background", root);
    pill->Stretch();
    auto* pillImage = pill->AddComponent<Image>();
    pillImage->color = Color::Hex(0x2B1B7A, 0.92f);
    pillImage->cornerRadius = kHeight * 0.5f;

    Node* label = Node::Create("Message", root);
    label->Stretch();
    label->sizeDelta = {-70, -20};
    auto* text = label->AddComponent<Text>();
    text->font = FontStyle::Bold;
    text->fontSize = 46;
    text->color = Color::White();
    text->bestFit = true;
    text->minFontSize = 30;

    auto* view = root->AddComponent<ToastUI>();
    view->messageText = text;
    view->background = pillImage;
    view->group = group;
    return root;
}

const std::string& ToastUI::Message() const {
    return messageText->text;
}

void ToastUI::Show(const std::string& message, float duration) {
    messageText->text = message;
    // The pill hugs its message, within the screen's width.
    Vec2 wanted = messageText->PreferredSize();
    // The label is 70 narrower than the pill, so adding 90 leaves 20 to spare. A 200-wide text
    // asks for 290 and gets the minimum of 360; one too long for kMaxWidth relies on bestFit to
    // shrink.
    float width = std::clamp(wanted.x + 90.0f, 360.0f, kMaxWidth);
    GetNode()->sizeDelta = {width, kHeight};
    // Taken from where the node stands now, so any starting position must be set before Show.
    targetY = GetNode()->anchoredPosition.y;
    group->alpha = 0.0f;
    StartRoutine(Run(duration));
}

Routine ToastUI::Run(float duration) {
    Node* n = GetNode();
    n->localScale = {0.85f, 0.85f};
    TweenScale(n, 1.0f, kFadeDuration).SetEase(Ease::OutBack);
    TweenFade(group, 1.0f, kFadeDuration);
    co_await Wait(kFadeDuration);
    // The duration counts from the end of the fade-in, so the toast lives for duration plus two
    // fades.
    co_await Wait(duration);
    leaving = true;
    TweenFade(group, 0.0f, kFadeDuration);
    co_await Wait(kFadeDuration);
    n->Destroy();
}

void ToastUI::MoveUp(float distance) {
    // Adds to the target and not to the current height, so calls during a move add up: two of 100
    // end 200 higher, even if the first was only partly done. The old tween is killed so the two
    // don't pull against each other.
    targetY += distance;
    move.Kill();
    move = TweenAnchorPos(GetNode(), {GetNode()->anchoredPosition.x, targetY}, 0.2f).SetEase(Ease::OutQuad);
}

}  // namespace Core::Ui

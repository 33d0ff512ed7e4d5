#include "engine/scene/Toggle.h"

#include <cmath>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace Engine {

Toggle* Toggle::CreateSwitch(Node* parent, std::string name, Vec2 size) {
    Node* node = Node::Create(std::move(name), parent);
    node->sizeDelta = size;
    auto* trackImage = node->AddComponent<Image>();
    trackImage->cornerRadius = size.y * 0.5f;
    trackImage->raycastTarget = true;

    Node* knobNode = node->CreateChild("Knob");
    float inset = size.y * 0.08f;
    float diameter = size.y - inset * 2.0f;
    knobNode->sizeDelta = {diameter, diameter};
    auto* knobImage = knobNode->AddComponent<Image>();
    knobImage->color = Color::White();
    knobImage->cornerRadius = diameter * 0.5f;

    auto* toggle = node->AddComponent<Toggle>();
    toggle->track = trackImage;
    toggle->knob = knobNode;
    toggle->targetGraphic = knobImage;
    float travel = (size.x - diameter) * 0.5f - inset;
    toggle->knobOffPosition = {-travel, 0.0f};
    toggle->knobOnPosition = {travel, 0.0f};
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

void Toggle::ApplyLook(float e) {
    if (Node* k = knob.Get()) k->anchoredPosition = Vec2::Lerp(knobOffPosition, knobOnPosition, e);
    if (Graphic* g = track.Get()) g->color = Color::Lerp(trackOffColor, trackOnColor, Clamp01(e));
    if (Graphic* g = checkmark.Get()) g->color.a = Clamp01(e);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    if (IsActiveAndEnabled() && transitionDuration > 0.0f) {
        animFrom = shown;
        animElapsed = 0.0f;
        animating = true;
    } else {
        shown = on ? 1.0f : 0.0f;
        animating = false;
        ApplyLook(shown);
    }
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    animating = false;
    shown = on ? 1.0f : 0.0f;
    ApplyLook(shown);
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    PlayPulse();
    SetIsOn(!isOn);
    return true;
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
    if (!IsInteractable() || PressCancelled()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Shown again: no half-finished slide from before it was hidden.
    animating = false;
    shown = isOn ? 1.0f : 0.0f;
    ApplyLook(shown);
}

void Toggle::Update(float dt) {
    if (animating) {
        animElapsed += UiDelta(dt);
        float target = isOn ? 1.0f : 0.0f;
        // A flip mid-slide turns back from where the knob is, in the share of the time left.
        float span = std::fabs(target - animFrom);
        float t = span > 0.0f ? Clamp01(animElapsed / (transitionDuration * span)) : 1.0f;
        shown = Lerp(animFrom, target, EaseValue(transitionEase, t));
        if (t >= 1.0f) {
            shown = target;
            animating = false;
        }
        ApplyLook(shown);
    }
    // After the look, so a tinted track takes the new colour as its base.
    Selectable::Update(dt);
}

}  // namespace Engine

#pragma once

#include <string>

#include "engine/scene/Button.h"

namespace Engine {

// An on/off switch. A tap flips it; the knob slides between its two positions while the track
// cross-fades between its two colours and an optional checkmark fades in or out.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Node> knob;  // anchoredPosition goes from knobOffPosition to knobOnPosition
    Vec2 knobOffPosition;
    Vec2 knobOnPosition;
    Ref<Graphic> track;  // colour goes from trackOffColor to trackOnColor
    Color trackOffColor = Color::Hex(0xC7CCD6);
    Color trackOnColor = Color::Hex(0x4CD964);
    Ref<Graphic> checkmark;  // alpha goes from 0 to 1
    float transitionDuration = 0.18f;
    Ease transitionEase = Ease::OutCubic;
    UiEvent<bool> onValueChanged;

    // A phone-style switch: rounded track with a round knob, off.
    static Toggle* CreateSwitch(Node* parent, std::string name, Vec2 size = {150.0f, 86.0f});

    bool IsOn() const { return isOn; }
    // Animates to the new state and notifies once when it changed.
    void SetIsOn(bool on);
    // Shows the state at once and tells no one (for showing stored settings).
    void SetIsOnWithoutNotify(bool on);
    // Flips as a tap would; false when not interactable.
    bool Click();
    bool IsAnimating() const { return animating; }

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void Update(float dt) override;

private:
    void ApplyLook(float shownAmount);

    bool isOn = false;
    float shown = 0.0f;  // 0 off .. 1 on, as drawn
    float animFrom = 0.0f;
    float animElapsed = 0.0f;
    bool animating = false;
};

}  // namespace Engine

#pragma once

#include <string>

#include "engine/scene/Button.h"

namespace Engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, shown by a fill and a handle. Pressing anywhere on
// the bar jumps the value there and dragging follows the finger; a press on the handle keeps
// the handle where it was grabbed instead of centring it under the finger.
//
// The bar is the handle's parent (else the fill's parent, else this node): handles usually sit in
// a slide area inset by their own radius so they stay on the bar at both ends.
// Being a drag handler itself, it keeps drags from reaching an enclosing scroll view.
class Slider : public Selectable, public IDragHandler {
public:
    Ref<Node> fillRect;    // anchors along the axis follow the value; an Image set to Filled gets fillAmount
    Ref<Node> handleRect;  // its anchors along the axis sit at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    Slider() { pressScale = 1.0f; }

    // Background bar, fill and a round handle that grows while held; range 0..1.
    static Slider* Create(Node* parent, std::string name, Vec2 size);

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool on);

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEnable() override;
    void Update(float dt) override;

protected:
    bool ShowsPressed() const override { return PressStillValid(); }

private:
    Node* Bar() const;
    int Axis() const;
    bool Reversed() const;
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void SetFromPointer(Vec2 canvasPoint);
    void UpdateVisuals();

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    float grabOffset = 0.0f;  // along the axis, bar units
};

}  // namespace Engine

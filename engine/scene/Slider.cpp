#include "engine/scene/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace Engine {

namespace {
float& AxisRef(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

Slider* Slider::Create(Node* parent, std::string name, Vec2 size) {
    Node* node = Node::Create(std::move(name), parent);
    node->sizeDelta = size;
    float radius = size.y * 0.5f;

    Node* background = node->CreateChild("Background");
    background->Stretch();
    auto* bg = background->AddComponent<Image>();
    bg->color = Color::Hex(0xD9DEE8);
    bg->cornerRadius = radius;
    bg->raycastTarget = true;

    Node* fillArea = node->CreateChild("FillArea");
    fillArea->Stretch();
    Node* fill = fillArea->CreateChild("Fill");
    fill->SetAnchors({0, 0}, {0, 1});
    fill->sizeDelta = {0, 0};
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->color = Color::Hex(0x4CAF50);
    fillImage->cornerRadius = radius;

    Node* slideArea = node->CreateChild("HandleSlideArea");
    slideArea->Stretch();
    slideArea->sizeDelta = {-size.y, 0};  // the handle's centre stays a radius inside each end
    Node* handle = slideArea->CreateChild("Handle");
    handle->SetAnchors({0, 0.5f}, {0, 0.5f});
    handle->sizeDelta = {size.y * 1.6f, size.y * 1.6f};
    auto* knob = handle->AddComponent<Image>();
    knob->color = Color::White();
    knob->cornerRadius = size.y * 0.8f;
    knob->raycastTarget = true;

    auto* slider = node->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = knob;
    slider->popTarget = handle;
    slider->pressScale = 1.15f;
    slider->UpdateVisuals();
    return slider;
}

Node* Slider::Bar() const {
    if (Node* h = handleRect.Get(); h && h->Parent()) return h->Parent();
    if (Node* f = fillRect.Get(); f && f->Parent()) return f->Parent();
    return GetNode();
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers = on;
    Set(value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    bool changed = clamped != value;
    value = clamped;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    if (NearlyEqual(minValue, maxValue, 1e-7f)) return 0.0f;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Lerp(minValue, maxValue, Clamp01(n)));
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Axis();
    bool reversed = Reversed();
    if (Node* fill = fillRect.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            image->fillAmount = n;
            image->fillOrigin = reversed ? 1 : 0;
        } else {
            AxisRef(fill->anchorMin, axis) = reversed ? 1.0f - n : 0.0f;
            AxisRef(fill->anchorMax, axis) = reversed ? 1.0f : n;
        }
    }
    if (Node* handle = handleRect.Get()) {
        float at = reversed ? 1.0f - n : n;
        AxisRef(handle->anchorMin, axis) = at;
        AxisRef(handle->anchorMax, axis) = at;
    }
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    Node* bar = Bar();
    Rect r = bar->LocalRect();
    int axis = Axis();
    float length = AxisOf(r.Size(), axis);
    if (length <= 0.0f) return;
    Vec2 local = bar->CanvasMatrix().Inverse().Apply(canvasPoint);
    float n = (AxisOf(local, axis) - grabOffset - AxisOf(r.Min(), axis)) / length;
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(Clamp01(n));
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    grabOffset = 0.0f;
    if (Node* handle = handleRect.Get()) {
        Vec2 inHandle = handle->CanvasMatrix().Inverse().Apply(data.canvasPosition);
        if (handle->LocalRect().Contains(inHandle)) {
            Node* bar = Bar();
            Affine toBar = bar->CanvasMatrix().Inverse();
            Vec2 pointer = toBar.Apply(data.canvasPosition);
            Vec2 centre = (toBar * handle->CanvasMatrix()).Apply(handle->LocalRect().Center());
            grabOffset = AxisOf(pointer, Axis()) - AxisOf(centre, Axis());
        }
    }
    SetFromPointer(data.canvasPosition);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (PressStillValid() && IsInteractable()) SetFromPointer(data.canvasPosition);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Update(float dt) {
    Selectable::Update(dt);
    // Follow the finger every frame, also inside the event system's drag threshold.
    Runtime* rt = Runtime::Current();
    if (rt && PressStillValid() && IsInteractable() && rt->GetInput().PointerHeld())
        SetFromPointer(rt->GetCamera().ScreenToCanvas(rt->GetInput().PointerScreen()));
}

}  // namespace Engine

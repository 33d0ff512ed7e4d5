#include "engine/scene/Button.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace Engine {

namespace {

// True when a component above this one (or on the same node, other than self) would take a drag
// that starts on this widget: the event system gives drags to the nearest drag handler up the tree.
bool DragGoesElsewhere(const Component* self) {
    for (Node* n = self->GetNode(); n; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (!c->IsActiveAndEnabled() || !dynamic_cast<IDragHandler*>(c)) continue;
            return c != self;
        }
    }
    return false;
}

}  // namespace

float Selectable::UiDelta(float dt) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetTime().UnscaledDeltaTime() : dt;
}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (Node* n = GetNode(); n; n = n->Parent()) {
        bool stop = false;
        for (FadeGroup* group : n->GetComponents<FadeGroup>()) {
            if (!group->Enabled()) continue;
            if (!group->interactable) return false;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnPointerDown(const PointerEventData& data) {
    if (!IsInteractable()) return;
    pressed = true;
    pointerInside = true;
    pressCancelled = false;
    pressCanvas = data.canvasPosition;
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
    pressed = false;
    pointerInside = false;
}

void Selectable::OnEnable() {
    StepVisuals(0.0f, true);
}

void Selectable::OnDisable() {
    pressed = false;
    pointerInside = false;
    pulseTimer = 0.0f;
    StepVisuals(0.0f, true);
}

void Selectable::PlayPulse() {
    pulseTimer = std::max(pressDuration, 0.05f);
}

void Selectable::RefreshPointer() {
    if (!pressed) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // The release can be swallowed (event system switched off for a screen change, focus lost).
    if (!rt->GetInput().PointerHeld() || !rt->Events().Enabled()) {
        pressed = false;
        pointerInside = false;
        return;
    }
    Vec2 canvas = rt->GetCamera().ScreenToCanvas(rt->GetInput().PointerScreen());
    Node* top = rt->Events().RaycastTop(canvas);
    pointerInside = top && (top == GetNode() || top->IsChildOf(GetNode()));
    if (!pressCancelled && Vec2::Distance(canvas, pressCanvas) > EventSystem::kDragThreshold && DragGoesElsewhere(this))
        pressCancelled = true;
}

void Selectable::Update(float dt) {
    RefreshPointer();
    float step = UiDelta(dt);
    if (pulseTimer > 0.0f) pulseTimer = std::max(0.0f, pulseTimer - step);
    StepVisuals(step, false);
}

void Selectable::StartPop(float to, float duration, Ease ease) {
    popFrom = popFactor;
    popTo = to;
    popElapsed = 0.0f;
    popDuration = duration;
    popEase = ease;
}

void Selectable::StepVisuals(float dt, bool instant) {
    bool usable = IsInteractable();
    bool showPressed = usable && (ShowsPressed() || pulseTimer > 0.0f);

    // ---- tint ----
    Graphic* g = TargetGraphic();
    if (g != tintedGraphic.Get()) {
        if (Graphic* old = tintedGraphic.Get(); old && colorApplied) old->color = baseColor;
        tintedGraphic = g;
        colorApplied = false;
    }
    Color desired =
        !tintEnabled ? Color::White() : (!usable ? colors.disabled : (showPressed ? colors.pressed : colors.normal));
    if (!(desired == tintTo)) {
        tintFrom = tint;
        tintTo = desired;
        tintElapsed = 0.0f;
    }
    if (instant || !tintInitialized || colors.fadeDuration <= 0.0f) {
        tint = tintTo;
        tintElapsed = colors.fadeDuration;
    } else {
        tintElapsed += dt;
        tint = Color::Lerp(tintFrom, tintTo, Clamp01(tintElapsed / colors.fadeDuration));
    }
    if (g) {
        tintInitialized = true;
        if (!colorApplied || !(g->color == lastAppliedColor)) baseColor = g->color;
        if (tint == Color::White()) {
            if (colorApplied) g->color = baseColor;
            colorApplied = false;
        } else {
            g->color = baseColor * tint;
            lastAppliedColor = g->color;
            colorApplied = true;
        }
    }

    // ---- pop ----
    float wanted = showPressed && pressScale != 1.0f ? pressScale : 1.0f;
    bool toPress = wanted != 1.0f;
    if (wanted != popTo) StartPop(wanted, toPress ? pressDuration : releaseDuration, toPress ? pressEase : releaseEase);
    if (instant || popDuration <= 0.0f) {
        popFactor = popTo;
        popElapsed = popDuration;
    } else {
        popElapsed += dt;
        popFactor = Lerp(popFrom, popTo, EaseValue(popEase, Clamp01(popElapsed / popDuration)));
    }
    ApplyScale();
}

void Selectable::ApplyScale() {
    Node* n = popTarget.Get() ? popTarget.Get() : GetNode();
    if (n != poppedNode.Get()) {
        if (Node* old = poppedNode.Get(); old && scaleApplied) old->localScale = baseScale;
        poppedNode = n;
        scaleApplied = false;
    }
    if (!n) return;
    if (!scaleApplied || !(n->localScale == lastAppliedScale)) baseScale = n->localScale;
    bool settled = popTo == 1.0f && popElapsed >= popDuration;
    if (settled) {
        if (scaleApplied) n->localScale = baseScale;
        scaleApplied = false;
        popFactor = 1.0f;
        return;
    }
    n->localScale = baseScale * popFactor;
    lastAppliedScale = n->localScale;
    scaleApplied = true;
}

// ---- Button ----

bool Button::Click() {
    if (!IsInteractable()) return false;
    PlayPulse();
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    if (!IsInteractable() || PressCancelled()) return;
    onClick.Invoke();
}

}  // namespace Engine

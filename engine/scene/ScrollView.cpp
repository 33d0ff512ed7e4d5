/*
 * Moves a content node inside a viewport in response to drags, timed scrolls and leftover speed,
 * and clips the drawing of its children. The drag handlers write the content's position at once;
 * each Update then advances a timed scroll, or else samples the finger's speed, or else lets the
 * content coast and spring back. Limits are measured in viewport space and converted back to the
 * content parent's units, which are the ones anchoredPosition uses. Dragging, coasting and
 * clamping all take their limits from CalculateOffset. Listeners are told of changes from Update,
 * not from the setters.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {

float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

// How far a finger pull past the end shows: the further it goes, the less it gives, never more
// than the view's length.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // The fraction rises from 0 toward 1 as the pull grows. A pull of 100 on a view of 400 gives 1
    // - 1/1.1375, about 0.121, so the content shows about 48 past the end.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Critically damped spring toward target (the usual game "smooth damp").
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below finite when the smoothing time is 0; the spring then settles almost
    // at once.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        speed = dt > 0.0f ? (result - target) / dt : 0.0f;
    }
    return result;
}

}  // namespace

ScrollView* ScrollView::Create(Node* parent, std::string name, Vec2 size, bool verticalList) {
    Node* node = Node::Create(std::move(name), parent);
    node->sizeDelta = size;
    auto* area = node->AddComponent<Image>();
    // The image is there to receive touches, not to be seen: it catches drags that start between
    // cells.
    area->color = Color::Clear();
    area->raycastTarget = true;
    auto* view = node->AddComponent<ScrollView>();
    view->vertical = verticalList;
    view->horizontal = !verticalList;
    Node* c = node->CreateChild("Content");
    if (verticalList) {
        c->SetAnchors({0, 1}, {1, 1});
        c->pivot = {0.5f, 1.0f};
        c->sizeDelta = {0, size.y};
    } else {
        c->SetAnchors({0, 0}, {0, 1});
        c->pivot = {0.0f, 0.5f};
        c->sizeDelta = {size.x, 0};
    }
    c->anchoredPosition = {0, 0};
    view->content = c;
    return view;
}

// ---- geometry ----

ScrollView::Bounds ScrollView::ViewBounds() const {
    Rect r = Viewport()->LocalRect();
    return {r.Min(), r.Max()};
}

// Goes from the content parent's space to canvas space and then into the viewport's, so the limits
// still hold when the two nodes are scaled or placed differently.
Affine ScrollView::ViewFromContentParent() const {
    Node* c = content.Get();
    Node* parent = c ? c->Parent() : nullptr;
    if (!parent) return {};
    return Viewport()->CanvasMatrix().Inverse() * parent->CanvasMatrix();
}

Vec2 ScrollView::ToView(Vec2 parentDelta) const {
    return ViewFromContentParent().ApplyVector(parentDelta);
}
Vec2 ScrollView::ToContentParent(Vec2 viewDelta) const {
    return ViewFromContentParent().Inverse().ApplyVector(viewDelta);
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    Node* c = content.Get();
    if (!c) return ViewBounds();
    Affine m = Viewport()->CanvasMatrix().Inverse() * c->CanvasMatrix();
    Rect r = c->LocalRect();
    // All four corners are mapped because a rotation between the two spaces can make any of them
    // the extreme one.
    Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                       m.Apply({r.x + r.w, r.y + r.h})};
    Bounds b{corners[0], corners[0]};
    for (Vec2 p : corners) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content shorter than the view rests where its pivot puts it (top-pivoted lists at the top).
    Bounds view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Axis(view.Size(), axis) - Axis(b.Size(), axis);
        if (excess <= 0.0f) continue;
        // Pads the box on the side away from the pivot. With a view of 0..400 and top-pivoted
        // content at 300..400, the excess is 300 and the centre moves from 350 to 200, giving
        // 0..400: exactly the view, so no correction is due.
        float centre = (Axis(b.min, axis) + Axis(b.max, axis)) * 0.5f - excess * (Axis(c->pivot, axis) - 0.5f);
        float half = Axis(view.Size(), axis) * 0.5f;
        SetAxis(b.min, axis, centre - half);
        SetAxis(b.max, axis, centre + half);
    }
    return b;
}

// The result is zero while the content covers the view. ContentBounds is never smaller than the
// view, so on each axis at most one end can show a gap and the order of the two tests does not
// matter.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    if (movementType == ScrollMovement::Unrestricted || !content) return {};
    Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    Vec2 d = ToView(delta);
    b.min += d;
    b.max += d;
    Vec2 offset;
    if (horizontal) {
        float minOffset = view.min.x - b.min.x;
        float maxOffset = view.max.x - b.max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.min.y - b.min.y;
        float maxOffset = view.max.y - b.max.y;
        // With a view of 0..400 and content moved to -700..300, maxOffset is 100: the content must
        // go up by 100 to close the gap at the top.
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return ToContentParent(offset);
}

// ---- normalized position ----

Vec2 ScrollView::NormalizedPosition() const {
    Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Axis(b.Size(), axis) - Axis(view.Size(), axis);
        // With a view of 0..400 and content at -600..400, 600 is hidden and the value is (0 + 600)
        // / 600 = 1, the top end. When nothing is hidden the division is skipped and the side the
        // content has shifted to decides between 0 and 1.
        float value = hidden <= 0.001f ? (Axis(view.min, axis) > Axis(b.min, axis) + 0.001f ? 1.0f : 0.0f)
                                       : (Axis(view.min, axis) - Axis(b.min, axis)) / hidden;
        SetAxis(out, axis, value);
    }
    return out;
}

void ScrollView::SetAxisNormalized(int axis, float value) {
    Node* c = content.Get();
    if (!c) return;
    Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    float hidden = Axis(b.Size(), axis) - Axis(view.Size(), axis);
    // The inverse of NormalizedPosition: with 600 hidden, 0.5 puts the content's lower edge 300
    // below the view's. The value is not clamped here, so one outside 0..1 places the content past
    // an end.
    float wantedMin = Axis(view.min, axis) - value * hidden;
    Vec2 shift;
    SetAxis(shift, axis, wantedMin - Axis(b.min, axis));
    if (std::fabs(Axis(shift, axis)) < 1e-5f) return;
    Vec2 position = c->anchoredPosition + ToContentParent(shift);
    SetContentPosition(position);
    velocity = {};
}

void ScrollView::SetNormalizedPosition(Vec2 normalized) {
    SetAxisNormalized(0, normalized.x);
    // Measures the bounds afresh, so it works from the position the first axis has just been
    // given.
    SetAxisNormalized(1, normalized.y);
}

void ScrollView::SetContentPosition(Vec2 position) {
    Node* c = content.Get();
    if (!c) return;
    // An axis that does not scroll keeps its present value, whatever the caller computed for it.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    c->anchoredPosition = position;
}

void ScrollView::StopMovement() {
    velocity = {};
    autoScrolling = false;
}

void ScrollView::ScrollTo(Vec2 normalized, float duration, Ease ease) {
    Vec2 current = NormalizedPosition();
    // An axis that does not scroll aims at its current value, so the easing leaves it where it is.
    Vec2 target{horizontal ? Clamp01(normalized.x) : current.x, vertical ? Clamp01(normalized.y) : current.y};
    velocity = {};
    if (duration <= 0.0f) {
        autoScrolling = false;
        SetNormalizedPosition(target);
        return;
    }
    autoScrolling = true;
    autoFrom = current;
    autoTo = target;
    autoElapsed = 0.0f;
    autoDuration = duration;
    autoEase = ease;
}

void ScrollView::ScrollToChild(Node* child, float duration, Ease ease) {
    if (!child || !content) return;
    Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    Affine m = Viewport()->CanvasMatrix().Inverse() * child->CanvasMatrix();
    Vec2 centre = m.Apply(child->LocalRect().Center());
    Vec2 viewCentre = (view.min + view.max) * 0.5f;
    Vec2 target = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Axis(b.Size(), axis) - Axis(view.Size(), axis);
        if (!AxisOn(axis) || hidden <= 0.001f) continue;
        // Where the content's lower edge would be with the child centred. With a view of 0..400
        // and content at -600..400, a child centred at -100 gives -300, hence 0.5; one at 350
        // gives -750, hence 1.25, which is clamped to the top end.
        float newMin = Axis(b.min, axis) + Axis(viewCentre, axis) - Axis(centre, axis);
        SetAxis(target, axis, Clamp01((Axis(view.min, axis) - newMin) / hidden));
    }
    ScrollTo(target, duration, ease);
}

// ---- dragging ----

void ScrollView::OnBeginDrag(const PointerEventData& data) {
    // Refusing here leaves dragging false, which makes the later drag and end-drag events of the
    // same gesture do nothing.
    if (!IsActiveAndEnabled() || !content) return;
    dragging = true;
    autoScrolling = false;
    velocity = {};
    // From the press point, so the content stays under the finger once the drag is recognised.
    pointerStartView = Viewport()->CanvasMatrix().Inverse().Apply(data.pressCanvasPosition);
    contentStartPosition = content->anchoredPosition;
}

void ScrollView::DragTo(Vec2 canvasPoint) {
    Node* c = content.Get();
    if (!c) return;
    Vec2 pointerView = Viewport()->CanvasMatrix().Inverse().Apply(canvasPoint);
    // Worked out from where the drag began rather than from the last event, so rounding and
    // rubber-band resistance do not build up over the gesture.
    Vec2 position = contentStartPosition + ToContentParent(pointerView - pointerStartView);
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // CalculateOffset expects a move relative to the current position, hence the subtraction.
    Vec2 offset = CalculateOffset(position - c->anchoredPosition);
    position += offset;
    if (movementType == ScrollMovement::Elastic) {
        Vec2 viewSize = ToContentParent(ViewBounds().Size());
        // Adding the offset has put the content exactly on its end; this lets it back out by the
        // reduced amount. A pull of 100 beyond the end of a 400 view leaves it about 48 out.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, std::fabs(viewSize.x));
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, std::fabs(viewSize.y));
    }
    SetContentPosition(position);
}

void ScrollView::OnDrag(const PointerEventData& data) {
    if (!dragging) return;
    DragTo(data.canvasPosition);
}

void ScrollView::OnEndDrag(const PointerEventData& data) {
    if (!dragging) return;
    DragTo(data.canvasPosition);
    dragging = false;
    // Gives Update one more speed sample that includes this last move before coasting begins.
    justReleased = true;
}

void ScrollView::OnDisable() {
    dragging = false;
    justReleased = false;
    velocity = {};
    autoScrolling = false;
}

// ---- per frame ----

void ScrollView::Update(float dt) {
    Node* c = content.Get();
    if (!c) return;
    float step = Selectable::UiDelta(dt);
    // Without a starting position, the first speed sample would measure the distance from a
    // default value.
    if (!hasPrevPosition) {
        prevPosition = c->anchoredPosition;
        hasPrevPosition = true;
    }

    if (autoScrolling) {
        autoElapsed += step;
        float t = autoDuration > 0.0f ? Clamp01(autoElapsed / autoDuration) : 1.0f;
        // The last step uses the target itself, so the scroll ends there whatever the easing
        // function returns at 1.
        Vec2 n = t >= 1.0f ? autoTo : Vec2::Lerp(autoFrom, autoTo, EaseValue(autoEase, t));
        SetNormalizedPosition(n);
        velocity = {};
        if (t >= 1.0f) autoScrolling = false;
    } else if (dragging || justReleased) {
        // The finger's speed over the last frames, smoothed so one jittery frame does not fling.
        if (inertia && step > 0.0f) {
            Vec2 newVelocity = (c->anchoredPosition - prevPosition) / step;
            // The weight grows with the frame time: a 0.02 s frame moves the speed a fifth of the
            // way to the new sample, and frames of 0.1 s or more take it whole.
            velocity = Vec2::Lerp(velocity, newVelocity, std::min(1.0f, step * 10.0f));
        }
        justReleased = false;
    } else if (step > 0.0f) {
        // A zero move asks how far the content is past an end right now. With no gap and no speed
        // the whole step is skipped.
        Vec2 offset = CalculateOffset({});
        if (offset != Vec2{} || velocity != Vec2{}) {
            Vec2 position = c->anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                float speed = Axis(velocity, axis);
                float off = Axis(offset, axis);
                float pos = Axis(position, axis);
                if (!AxisOn(axis)) {
                    speed = 0.0f;
                } else if (movementType == ScrollMovement::Elastic && off != 0.0f) {
                    // The spring starts from the current speed, so a fling that runs past the end
                    // slows and turns back without a jerk.
                    pos = SmoothDamp(pos, pos + off, speed, elasticity, step);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    // Close enough to rest: land exactly on the end.
                    if (std::fabs(Axis(c->anchoredPosition, axis) + off - pos) < 0.05f) {
                        pos = Axis(c->anchoredPosition, axis) + off;
                        speed = 0.0f;
                    }
                } else if (inertia) {
                    // Raising the rate to the frame time makes the slowdown independent of frame
                    // rate: at 0.135, a speed of 1000 falls to about 367 after half a second and
                    // 135 after a full one.
                    speed *= std::pow(decelerationRate, step);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    pos += speed * step;
                } else {
                    speed = 0.0f;
                }
                SetAxis(velocity, axis, speed);
                SetAxis(position, axis, pos);
            }
            if (movementType == ScrollMovement::Clamped) {
                // Checked again after the move, because this frame's coasting may have carried the
                // content past an end. The speed is dropped only on the axis that hit.
                Vec2 clampOffset = CalculateOffset(position - c->anchoredPosition);
                position += clampOffset;
                if (clampOffset.x != 0.0f) velocity.x = 0.0f;
                if (clampOffset.y != 0.0f) velocity.y = 0.0f;
            }
            SetContentPosition(position);
        }
    }

    Vec2 size = c->Size();
    // The first pass only records the state, so listeners are not called for the initial layout.
    // Size counts too, because the same position means a different normalized value once the
    // content's length changes.
    if (!notifiedOnce || c->anchoredPosition != lastNotifiedPosition || size != lastNotifiedSize) {
        bool first = !notifiedOnce;
        notifiedOnce = true;
        // Recorded before the call, so a listener that moves the content causes another
        // notification on the next Update.
        lastNotifiedPosition = c->anchoredPosition;
        lastNotifiedSize = size;
        if (!first) onValueChanged.Invoke(NormalizedPosition());
    }
    // Taken after the listeners have run, so a move made by one of them is not read as finger
    // speed next frame.
    prevPosition = c->anchoredPosition;
}

// ---- clipping ----

void ScrollView::Apply(DrawContext& childContext, const Affine& nodeCanvasMatrix, DrawList& /*list*/) const {
    if (!clipContent) return;
    Node* view = Viewport();
    // The view's matrix as this draw pass sees it (the same as CanvasMatrix for any ordinary tree).
    Affine m = view == GetNode() ? nodeCanvasMatrix
                                 : nodeCanvasMatrix * GetNode()->CanvasMatrix().Inverse() * view->CanvasMatrix();
    Rect r = view->LocalRect();
    Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                       m.Apply({r.x + r.w, r.y + r.h})};
    // Starts inside out, so the first corner replaces all four limits.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vec2 p : corners) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Rect clip{x0, y0, x1 - x0, y1 - y0};
    // Intersecting with the inherited clip keeps a nested view from drawing outside the one around
    // it. The clip is an upright rectangle, so a rotated viewport clips to the box that encloses
    // it.
    childContext.clip = childContext.hasClip ? Rect::Intersect(childContext.clip, clip) : clip;
    childContext.hasClip = true;
}

}  // namespace Engine

#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Button.h"
#include "engine/scene/Component.h"
#include "engine/scene/Graphic.h"
#include "engine/time/Ease.h"

namespace Engine {

enum class ScrollMovement {
    Unrestricted,  // content may be left anywhere
    Elastic,       // may be pulled past the ends and springs back
    Clamped,       // stops hard at the ends
};

// A dragged list: content moves inside a viewport that clips it. The finger's speed carries on
// after release and dies away; pulled past an end, the content resists and springs back.
// Positions run on the unscaled frame clock so lists keep scrolling while the game is slowed.
//
// Its node needs a touch area (a Graphic with raycastTarget) covering the viewport, so drags that
// start between cells still reach it; buttons inside hand drags up to it.
class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IChildClipper {
public:
    Ref<Node> viewport;  // null: this node
    Ref<Node> content;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // spring-back smoothing time, seconds
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    bool clipContent = true;
    // 0..1 per axis: x 0 = left end, y 0 = bottom end.
    UiEvent<Vec2> onValueChanged;

    // A scroll view with a transparent touch area of the given size, the view as its own viewport
    // and a content child anchored to the start edge (top for vertical, left for horizontal).
    // Give the content its length with content->SetSize or by setting sizeDelta.
    static ScrollView* Create(Node* parent, std::string name, Vec2 size, bool verticalList = true);

    Node* Viewport() const { return viewport.Get() ? viewport.Get() : GetNode(); }
    Node* Content() const { return content.Get(); }

    // x 0 shows the left end, y 1 the top end; an axis whose content fits the view reads 0 or 1.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 normalized);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetAxisNormalized(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetAxisNormalized(1, value); }

    // Content speed in its parent's units per second.
    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 v) { velocity = v; }
    void StopMovement();
    bool IsDragging() const { return dragging; }
    bool IsAutoScrolling() const { return autoScrolling; }

    // Eases to a normalized position (clamped to 0..1, only the scrolling axes); duration 0 jumps.
    void ScrollTo(Vec2 normalized, float duration, Ease ease = Ease::OutCubic);
    void ScrollTo(float normalized, float duration, Ease ease = Ease::OutCubic) {
        ScrollTo(Vec2{normalized, normalized}, duration, ease);
    }
    // Brings a node inside the content to the middle of the view, as far as the ends allow.
    void ScrollToChild(Node* child, float duration = 0.3f, Ease ease = Ease::OutCubic);

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void Apply(DrawContext& childContext, const Affine& nodeCanvasMatrix, DrawList& list) const override;

    void OnDisable() override;
    void Update(float dt) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    // Content's rectangle in viewport space, grown to at least the view's size around its pivot.
    Bounds ContentBounds() const;
    Affine ViewFromContentParent() const;
    Vec2 ToView(Vec2 parentDelta) const;
    Vec2 ToContentParent(Vec2 viewDelta) const;
    // How far the content, moved by delta (content parent units), is past the ends, as the
    // correction that would bring it back (content parent units).
    Vec2 CalculateOffset(Vec2 delta) const;
    void DragTo(Vec2 canvasPoint);
    void SetContentPosition(Vec2 position);
    void SetAxisNormalized(int axis, float value);
    bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }

    bool dragging = false;
    bool justReleased = false;
    Vec2 pointerStartView;
    Vec2 contentStartPosition;
    Vec2 velocity;
    Vec2 prevPosition;
    bool hasPrevPosition = false;

    bool autoScrolling = false;
    Vec2 autoFrom, autoTo;
    float autoElapsed = 0.0f;
    float autoDuration = 0.0f;
    Ease autoEase = Ease::OutCubic;

    bool notifiedOnce = false;
    Vec2 lastNotifiedPosition;
    Vec2 lastNotifiedSize;
};

}  // namespace Engine

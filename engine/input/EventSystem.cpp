/*
 * Turns the pointer's state into down, drag, up and click calls on components, and answers hit
 * tests against collected touch areas. Areas are gathered into the "next" lists and become visible
 * when EndCollect sorts and swaps them in, so tests use the last finished collection. Process
 * picks the top target on a press, finds its handlers up the node tree and remembers them until
 * release or cancel.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {
// Walks from the node towards the root and takes the first active component with the interface, so
// a disabled one lets the event bubble on. It returns Component rather than Handler because the
// result is kept in a Ref<Component>; callers cast again.
template <class Handler>
Component* FindHandler(Node* start) {
    for (Node* n = start; n; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (!c->IsActiveAndEnabled()) continue;
            if (dynamic_cast<Handler*>(c)) return c;
        }
    }
    return nullptr;
}
}  // namespace

// The inverse matrix brings the point into the node's local space, so the box follows the node's
// transform. A size of zero or less on either axis falls back to the node's rect.
bool Collider2D::ContainsCanvasPoint(Vec2 canvasPoint) const {
    Node* n = GetNode();
    Vec2 local = n->CanvasMatrix().Inverse().Apply(canvasPoint);
    if (useNodeRect || size.x <= 0 || size.y <= 0) return n->LocalRect().Contains(local);
    // The offset is the box's centre: offset 3 and size 2 start the box at 2.
    Rect box{offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
    return box.Contains(local);
}

void EventSystem::EndCollect() {
    // Sorted bottom to top; the hit tests walk backwards to meet the top-most first. Colliders are
    // not sorted and keep their registration order.
    std::stable_sort(nextTargets.begin(), nextTargets.end(), [](const Target& a, const Target& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    // The previous collection ends up in the "next" lists, so BeginCollect must clear them before
    // the next round of adds.
    targets.swap(nextTargets);
    colliders.swap(nextColliders);
}

std::vector<Node*> EventSystem::RaycastAll(Vec2 canvasPoint) const {
    std::vector<Node*> hits;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        // The graphic may have gone or been disabled since it was collected, so its state is
        // checked again at test time.
        Graphic* g = it->graphic.Get();
        if (!g || !g->IsActiveAndEnabled() || !g->raycastTarget || it->ignored) continue;
        if (it->hasClip && !it->clip.Contains(canvasPoint)) continue;
        if (!g->HitTest(canvasPoint, it->canvasMatrix)) continue;
        hits.push_back(g->GetNode());
    }
    return hits;
}

// Applies the same filter as RaycastAll; keep the two in step. It returns the Target so that
// callers can read interactable. The pointer refers into the collected list, so don't keep it
// across a new collection.
const EventSystem::Target* EventSystem::TopTarget(Vec2 canvasPoint) const {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        if (!g || !g->IsActiveAndEnabled() || !g->raycastTarget || it->ignored) continue;
        if (it->hasClip && !it->clip.Contains(canvasPoint)) continue;
        if (!g->HitTest(canvasPoint, it->canvasMatrix)) continue;
        return &*it;
    }
    return nullptr;
}

// Ignores interactable, so an area that merely blocks touches is returned too.
Node* EventSystem::RaycastTop(Vec2 canvasPoint) const {
    const Target* t = TopTarget(canvasPoint);
    return t ? t->graphic->GetNode() : nullptr;
}

Collider2D* EventSystem::OverlapPoint(Vec2 worldPoint) const {
    Vec2 canvas = worldPoint * kCanvasUnitsPerWorldUnit;
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
        Collider2D* c = it->Get();
        if (c && c->IsActiveAndEnabled() && c->ContainsCanvasPoint(canvas)) return c;
    }
    return nullptr;
}

// Forgets the press without telling the handlers: no up or end-drag call is made from here.
void EventSystem::CancelPointer() {
    pressed = false;
    dragging = false;
    downHandler.Reset();
    clickHandler.Reset();
    dragHandler.Reset();
    pressNode.Reset();
}

void EventSystem::Process(const Input& input, const Camera& camera) {
    if (!enabled) {
        // Disabling in mid-press ends the gesture; after enabling again, nothing is delivered
        // until a new press.
        if (pressed) CancelPointer();
        return;
    }
    PointerEventData data;
    data.screenPosition = input.PointerScreen();
    data.canvasPosition = camera.ScreenToCanvas(data.screenPosition);
    data.worldPosition = data.canvasPosition / kCanvasUnitsPerWorldUnit;

    if (input.PointerPressed()) {
        pressed = true;
        dragging = false;
        pressCanvas = lastCanvas = data.canvasPosition;
        const Target* top = TopTarget(data.canvasPosition);
        // A non-interactable area still stops the touch: nothing below it gets it.
        Node* hit = top && top->interactable ? top->graphic->GetNode() : nullptr;
        pressNode = hit;
        // The searches are separate, so a button inside a scrolling list can take the click while
        // the list takes the drag. The results stay fixed for the gesture, even when the pointer
        // leaves the area.
        downHandler = hit ? FindHandler<IPointerDownHandler>(hit) : nullptr;
        clickHandler = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
        dragHandler = hit ? FindHandler<IDragHandler>(hit) : nullptr;
        data.pressCanvasPosition = pressCanvas;
        if (auto* h = dynamic_cast<IPointerDownHandler*>(downHandler.Get())) h->OnPointerDown(data);
    }
    // Set again for frames without a new press, where the block above did not run.
    data.pressCanvasPosition = pressCanvas;
    // Skips the press frame, so a drag can begin on the next call at the earliest.
    if (pressed && input.PointerHeld() && !input.PointerPressed()) {
        data.canvasDelta = data.canvasPosition - lastCanvas;
        // Measured from the press point, not the last position: two moves of 12 units the same way
        // reach 24 and pass the threshold of 20. OnBeginDrag and the first OnDrag then come in one
        // call, with a delta of 12.
        if (!dragging && Vec2::Distance(data.canvasPosition, pressCanvas) > kDragThreshold && dragHandler) {
            dragging = true;
            data.dragging = true;
            if (auto* h = dynamic_cast<IBeginDragHandler*>(dragHandler.Get())) h->OnBeginDrag(data);
        }
        if (dragging && data.canvasDelta != Vec2{}) {
            data.dragging = true;
            if (auto* h = dynamic_cast<IDragHandler*>(dragHandler.Get())) h->OnDrag(data);
        }
        lastCanvas = data.canvasPosition;
    }
    // Also runs in the frame of the press, so a quick tap seen as pressed and released at once
    // still clicks.
    if (pressed && input.PointerReleased()) {
        data.canvasDelta = data.canvasPosition - lastCanvas;
        data.dragging = dragging;
        // The release goes to the component found for the press, wherever the pointer is now, if
        // it implements this interface too.
        if (auto* h = dynamic_cast<IPointerUpHandler*>(downHandler.Get())) h->OnPointerUp(data);
        // A drag replaces the click. Without a drag handler dragging stays false, so a long move
        // can still end in a click.
        if (dragging) {
            if (auto* h = dynamic_cast<IEndDragHandler*>(dragHandler.Get())) h->OnEndDrag(data);
        } else if (clickHandler) {
            const Target* top = TopTarget(data.canvasPosition);
            Node* hit = top && top->interactable ? top->graphic->GetNode() : nullptr;
            Component* releaseClick = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
            // The release must resolve to the same component as the press, though the node hit may
            // be another one beneath it.
            if (releaseClick == clickHandler.Get())
                if (auto* h = dynamic_cast<IPointerClickHandler*>(releaseClick)) h->OnPointerClick(data);
        }
        CancelPointer();
    }
}

}  // namespace Engine

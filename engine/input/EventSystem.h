#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {

class Graphic;
class Input;
class Camera;
class Node;

struct PointerEventData {
    Vec2 screenPosition;
    Vec2 canvasPosition;
    Vec2 worldPosition;
    Vec2 pressCanvasPosition;
    Vec2 canvasDelta;  // movement since the last pointer event
    bool dragging = false;
};

// Pointer handlers a component can implement; events bubble to the nearest node up the tree
// that has a component with the handler.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// A box touch area for world-space objects (letter boxes): a point test in the node's local space.
class Collider2D : public Component {
public:
    Vec2 size{1.0f, 1.0f};  // local units; zero means "use the node's rect"
    Vec2 offset{0.0f, 0.0f};
    bool useNodeRect = false;
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;
};

// Routes the primary pointer to touch areas. The draw pass registers every touch area it
// draws, in draw order, so the top-most one under the pointer wins.
class EventSystem {
public:
    struct Target {
        Ref<Graphic> graphic;
        Affine canvasMatrix;
        bool hasClip = false;
        Rect clip;
        int layer = 0;
        int order = 0;
        uint32_t sequence = 0;
        bool ignored = false;      // under a fade group with blocksRaycasts off: touches pass through
        bool interactable = true;  // under a fade group with interactable off: stops touches, acts on none
    };

    void BeginCollect() {
        nextTargets.clear();
        nextColliders.clear();
    }
    void AddTarget(Target target) { nextTargets.push_back(std::move(target)); }
    void AddCollider(Collider2D* collider) { nextColliders.emplace_back(collider); }
    void EndCollect();

    // Called by the frame loop after input is read.
    void Process(const Input& input, const Camera& camera);

    // Top-most touch area under a canvas point, or null. Fade groups that block input hide
    // whatever is under them from this test.
    Node* RaycastTop(Vec2 canvasPoint) const;
    std::vector<Node*> RaycastAll(Vec2 canvasPoint) const;
    bool IsPointerOverTarget(Vec2 canvasPoint) const { return RaycastTop(canvasPoint) != nullptr; }
    // World-space point test against the colliders drawn last frame (last registered first).
    Collider2D* OverlapPoint(Vec2 worldPoint) const;

    // While disabled no pointer events are delivered (screen transitions).
    void SetEnabled(bool on) { enabled = on; }
    bool Enabled() const { return enabled; }
    void CancelPointer();

    static constexpr float kDragThreshold = 20.0f;  // canvas units

private:
    const Target* TopTarget(Vec2 canvasPoint) const;
    std::vector<Target> targets;
    std::vector<Target> nextTargets;
    std::vector<Ref<Collider2D>> colliders;
    std::vector<Ref<Collider2D>> nextColliders;
    bool enabled = true;
    bool pressed = false;
    bool dragging = false;
    Vec2 pressCanvas;
    Vec2 lastCanvas;
    Ref<Node> pressNode;
    Ref<Component> downHandler;
    Ref<Component> clickHandler;
    Ref<Component> dragHandler;
};

}  // namespace Engine

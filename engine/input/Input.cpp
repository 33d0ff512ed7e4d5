#include "engine/input/Input.h"

#include "engine/scene/Node.h"

namespace Engine {

void Input::QueuePointerDown(Vec2 screen) { queue.push_back({EventKind::Down, screen}); }
void Input::QueuePointerMove(Vec2 screen) { queue.push_back({EventKind::Move, screen}); }
void Input::QueuePointerUp(Vec2 screen) { queue.push_back({EventKind::Up, screen}); }
void Input::QueueKey(Key key) { queue.push_back({EventKind::KeyPress, {}, key}); }

void Input::BeginFrame() {
    pressedThisFrame = false;
    releasedThisFrame = false;
    keysThisFrame = 0;
    while (!queue.empty()) {
        Event e = queue.front();
        // A second edge in the same frame waits for the next frame.
        if (e.kind == EventKind::Down && (pressedThisFrame || releasedThisFrame)) break;
        if (e.kind == EventKind::Up && (releasedThisFrame || pressedThisFrame)) break;
        queue.pop_front();
        switch (e.kind) {
            case EventKind::Down:
                if (!held) {
                    held = true;
                    pressedThisFrame = true;
                }
                screenPosition = e.position;
                break;
            case EventKind::Move:
                screenPosition = e.position;
                break;
            case EventKind::Up:
                if (held) {
                    held = false;
                    releasedThisFrame = true;
                }
                screenPosition = e.position;
                break;
            case EventKind::KeyPress:
                keysThisFrame |= 1u << static_cast<unsigned>(e.key);
                break;
        }
    }
}

bool Input::KeyPressed(Key key) const { return (keysThisFrame & (1u << static_cast<unsigned>(key))) != 0; }

void Input::Reset() {
    queue.clear();
    if (held) releasedThisFrame = true;
    held = false;
    pressedThisFrame = false;
    keysThisFrame = 0;
}

void Camera::SetScreenSize(Vec2 size) {
    screenSize = {size.x > 1 ? size.x : 1, size.y > 1 ? size.y : 1};
    scale = std::min(screenSize.x / kReferenceWidth, screenSize.y / kReferenceHeight);
    offset = {(screenSize.x - kReferenceWidth * scale) * 0.5f, (screenSize.y - kReferenceHeight * scale) * 0.5f};
}

Rect Camera::CanvasViewport() const { return {offset.x, offset.y, kReferenceWidth * scale, kReferenceHeight * scale}; }

Vec2 Camera::ScreenToCanvas(Vec2 screen) const {
    float x = (screen.x - offset.x) / scale - kReferenceWidth * 0.5f;
    float y = kReferenceHeight * 0.5f - (screen.y - offset.y) / scale;
    return {x, y};
}

Vec2 Camera::CanvasToScreen(Vec2 canvas) const {
    return {offset.x + (canvas.x + kReferenceWidth * 0.5f) * scale,
            offset.y + (kReferenceHeight * 0.5f - canvas.y) * scale};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const { return CanvasToWorld(ScreenToCanvas(screen)); }
Vec2 Camera::WorldToScreen(Vec2 world) const { return CanvasToScreen(WorldToCanvas(world)); }
Vec2 Camera::CanvasToWorld(Vec2 canvas) { return canvas / kCanvasUnitsPerWorldUnit; }
Vec2 Camera::WorldToCanvas(Vec2 world) { return world * kCanvasUnitsPerWorldUnit; }

}  // namespace Engine

/*
 * Turns pointer, key and text events that may arrive at any moment into a state that holds still
 * for a whole frame. The Queue methods only append; BeginFrame drops the last frame's edges, keys
 * and text, then applies events from the front of the queue until one would clash with what this
 * frame already holds. The query methods read the result, so BeginFrame has to run before them.
 * Camera shares nothing with this: SetScreenSize derives a scale and an offset, and the
 * conversions work from those two.
 */
#include "engine/input/Input.h"

#include "engine/scene/Node.h"

namespace Engine {

void Input::QueuePointerDown(Vec2 screen, bool touch) {
    queue.push_back({EventKind::Down, screen, {}, {}, touch});
}
void Input::QueuePointerMove(Vec2 screen) {
    queue.push_back({EventKind::Move, screen});
}
void Input::QueuePointerUp(Vec2 screen) {
    queue.push_back({EventKind::Up, screen});
}
void Input::QueueKey(Key key, unsigned modifiers, char letter) {
    queue.push_back({EventKind::KeyPress, {}, KeyPress{key, modifiers, letter}, {}});
}
void Input::QueueText(const std::string& utf8) {
    if (!utf8.empty()) queue.push_back({EventKind::Text, {}, {}, utf8});
}

void Input::BeginFrame() {
    pressedThisFrame = false;
    releasedThisFrame = false;
    keyPresses.clear();
    text.clear();
    // Stopping leaves the event and all behind it queued, so nothing overtakes. Down, Up, Down
    // queued together become a press, a release and a press in three successive frames.
    while (!queue.empty()) {
        Event e = queue.front();
        // A second edge in the same frame waits for the next frame.
        if (e.kind == EventKind::Down && (pressedThisFrame || releasedThisFrame)) break;
        if (e.kind == EventKind::Up && (releasedThisFrame || pressedThisFrame)) break;
        // Keys and typed text keep their order: one after the other waits for the next frame.
        if (e.kind == EventKind::Text && !keyPresses.empty()) break;
        if (e.kind == EventKind::KeyPress && !text.empty()) break;
        queue.pop_front();
        switch (e.kind) {
            case EventKind::Down:
                // A Down while already held only moves the pointer: no second press edge, and the
                // touch flag stays with the first.
                if (!held) {
                    held = true;
                    pressedThisFrame = true;
                    touchPointer = e.touch;
                }
                screenPosition = e.position;
                break;
            case EventKind::Move:
                screenPosition = e.position;
                break;
            case EventKind::Up:
                // An Up without a held pointer gives no release edge, for instance when Reset has
                // already let go of it.
                if (held) {
                    held = false;
                    releasedThisFrame = true;
                }
                screenPosition = e.position;
                break;
            case EventKind::KeyPress:
                keyPresses.push_back(e.key);
                break;
            case EventKind::Text:
                text += e.text;
                break;
        }
    }
}

bool Input::KeyPressed(Key key) const {
    for (const KeyPress& k : keyPresses)
        if (k.key == key) return true;
    return false;
}

bool Input::KeyPressedWith(Key key, unsigned modifiers) const {
    for (const KeyPress& k : keyPresses)
        if (k.key == key && k.modifiers == modifiers) return true;
    return false;
}

bool Input::ShortcutPressed(char letter) const {
    for (const KeyPress& k : keyPresses)
        if (k.key == Key::Letter && k.letter == letter && (k.modifiers & kModCtrl) != 0) return true;
    return false;
}

void Input::ConsumeKey(Key key) {
    std::erase_if(keyPresses, [key](const KeyPress& k) { return k.key == key; });
}

void Input::Reset() {
    queue.clear();
    // A held pointer ends in a release edge, which stands until the next BeginFrame clears it.
    if (held) releasedThisFrame = true;
    held = false;
    pressedThisFrame = false;
    keyPresses.clear();
    text.clear();
}

void Camera::SetScreenSize(Vec2 size) {
    // Each side is at least 1, so the scale stays above zero and ScreenToCanvas can divide by it.
    screenSize = {size.x > 1 ? size.x : 1, size.y > 1 ? size.y : 1};
    // The smaller ratio lets the whole canvas fit; the other axis has room left, which the offset
    // splits evenly.
    scale = std::min(screenSize.x / kReferenceWidth, screenSize.y / kReferenceHeight);
    offset = {(screenSize.x - kReferenceWidth * scale) * 0.5f, (screenSize.y - kReferenceHeight * scale) * 0.5f};
}

Rect Camera::CanvasViewport() const {
    return {offset.x, offset.y, kReferenceWidth * scale, kReferenceHeight * scale};
}

Vec2 Camera::ScreenToCanvas(Vec2 screen) const {
    float x = (screen.x - offset.x) / scale - kReferenceWidth * 0.5f;
    // The y axis flips here: the canvas's top edge on screen becomes plus half the reference
    // height.
    float y = kReferenceHeight * 0.5f - (screen.y - offset.y) / scale;
    return {x, y};
}

Vec2 Camera::CanvasToScreen(Vec2 canvas) const {
    return {offset.x + (canvas.x + kReferenceWidth * 0.5f) * scale,
            offset.y + (kReferenceHeight * 0.5f - canvas.y) * scale};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    return CanvasToWorld(ScreenToCanvas(screen));
}
Vec2 Camera::WorldToScreen(Vec2 world) const {
    return CanvasToScreen(WorldToCanvas(world));
}
Vec2 Camera::CanvasToWorld(Vec2 canvas) {
    return canvas / kCanvasUnitsPerWorldUnit;
}
Vec2 Camera::WorldToCanvas(Vec2 world) {
    return world * kCanvasUnitsPerWorldUnit;
}

}  // namespace Engine

#pragma once

#include <deque>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

enum class Key { Back, Enter, Space, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Other };

// The primary pointer (mouse or first touch) and the few keys the game reads.
// Platform events are queued and applied at the start of a frame, so a press and a release
// that arrive within one frame are still seen as two frames.
class Input {
public:
    void QueuePointerDown(Vec2 screen);
    void QueuePointerMove(Vec2 screen);
    void QueuePointerUp(Vec2 screen);
    void QueueKey(Key key);

    // Applies queued events for the new frame.
    void BeginFrame();

    bool PointerHeld() const { return held; }
    bool PointerPressed() const { return pressedThisFrame; }
    bool PointerReleased() const { return releasedThisFrame; }
    Vec2 PointerScreen() const { return screenPosition; }
    bool KeyPressed(Key key) const;
    bool BackPressed() const { return KeyPressed(Key::Back); }

    // Drops every queued and held state, e.g. when the window loses focus.
    void Reset();

private:
    enum class EventKind { Down, Move, Up, KeyPress };
    struct Event {
        EventKind kind;
        Vec2 position;
        Key key = Key::Other;
    };
    std::deque<Event> queue;
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Vec2 screenPosition;
    unsigned keysThisFrame = 0;  // bit per Key
};

// Maps window coordinates (points, y down) to the reference canvas (y up, centre at the
// origin) letterboxed into the window, and to world units (10 units high).
class Camera {
public:
    void SetScreenSize(Vec2 size);
    Vec2 ScreenSize() const { return screenSize; }
    // Reference units to window points.
    float Scale() const { return scale; }
    // The reference canvas's rectangle in window points (x, y of the top-left corner).
    Rect CanvasViewport() const;

    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    static Vec2 CanvasToWorld(Vec2 canvas);
    static Vec2 WorldToCanvas(Vec2 world);

    float Dpi() const { return dpi; }
    void SetDpi(float value) { dpi = value; }
    // Tablet-like when the window is wider than 3:4 portrait.
    bool IsTablet() const { return screenSize.y > 0 && screenSize.x / screenSize.y > 0.7f; }

private:
    Vec2 screenSize{540.0f, 960.0f};
    float scale = 0.5f;
    Vec2 offset;  // top-left of the canvas in window points
    float dpi = 96.0f;
};

}  // namespace Engine

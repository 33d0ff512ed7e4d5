#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class Key {
    Back,
    Enter,
    Space,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Letter,
    Other
};

// Modifier bits held with a key.
enum KeyModifier : unsigned { kModNone = 0, kModShift = 1, kModCtrl = 2, kModAlt = 4 };

// One key that went down: the key, the modifiers held, and for Key::Letter the letter a-z.
struct KeyPress {
    Key key = Key::Other;
    unsigned modifiers = kModNone;
    char letter = 0;
};

// The primary pointer (mouse or first touch) and the few keys the game reads.
// Platform events are queued and applied at the start of a frame, so a press and a release
// that arrive within one frame are still seen as two frames.
class Input {
public:
    // touch: a finger rather than a mouse (a click keeps a cell for click-click selection only with a mouse).
    void QueuePointerDown(Vec2 screen, bool touch = false);
    void QueuePointerMove(Vec2 screen);
    void QueuePointerUp(Vec2 screen);
    void QueueKey(Key key, unsigned modifiers = kModNone, char letter = 0);
    // Typed text (UTF-8) as the keyboard layout produced it.
    void QueueText(const std::string& utf8);

    // Applies queued events for the new frame.
    void BeginFrame();

    bool PointerHeld() const { return held; }
    bool PointerPressed() const { return pressedThisFrame; }
    bool PointerReleased() const { return releasedThisFrame; }
    Vec2 PointerScreen() const { return screenPosition; }
    bool PointerIsTouch() const { return touchPointer; }
    // Went down this frame, with any modifiers.
    bool KeyPressed(Key key) const;
    // Went down this frame with exactly these of Shift, Ctrl and Alt held.
    bool KeyPressedWith(Key key, unsigned modifiers) const;
    // Ctrl + a letter key (a-z) went down this frame.
    bool ShortcutPressed(char letter) const;
    const std::vector<KeyPress>& KeysThisFrame() const { return keyPresses; }
    // Text typed this frame, UTF-8.
    const std::string& TextThisFrame() const { return text; }
    // Takes a key press away from handlers that look later in the frame.
    void ConsumeKey(Key key);
    bool BackPressed() const { return KeyPressed(Key::Back); }

    // Drops every queued and held state, e.g. when the window loses focus.
    void Reset();

private:
    enum class EventKind { Down, Move, Up, KeyPress, Text };
    struct Event {
        EventKind kind;
        Vec2 position;
        KeyPress key;
        std::string text;
        bool touch = false;
    };
    std::deque<Event> queue;
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Vec2 screenPosition;
    bool touchPointer = false;
    std::vector<KeyPress> keyPresses;
    std::string text;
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

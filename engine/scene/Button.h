#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Graphic.h"
#include "engine/time/Ease.h"

namespace Engine {

// The listener list every widget raises its notifications through. Invoke works on a copy, so a
// listener may add or remove listeners (or close the dialog that holds the widget) while it runs.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = ++lastId;
        listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners;
        for (auto& entry : snapshot)
            if (entry.second) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners;
    int lastId = 0;
};

// Colour multipliers of a widget's target graphic per state.
struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.08f;  // seconds to blend from one state's tint to the next
};

// Shared base of the touchable widgets: interactable flag, state tint of a target graphic and the
// press "pop" (scale down while held, spring back on release). The tint and the scale are applied
// on top of whatever the graphic's colour and the node's scale are, and a change made by someone
// else (a theme colour, a show-up tween) becomes the new base instead of being overwritten.
// Feedback runs on the unscaled clock so buttons stay alive while the game is slowed or paused.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic that gets tinted; null means the first Graphic on this node.
    Ref<Graphic> targetGraphic;
    bool tintEnabled = true;
    ColorBlock colors;

    // Scale factor while pressed; 1 turns the pop off.
    float pressScale = 0.95f;
    float pressDuration = 0.06f;
    float releaseDuration = 0.2f;
    Ease pressEase = Ease::OutQuad;
    Ease releaseEase = Ease::OutBack;
    // The node that pops; null means this node.
    Ref<Node> popTarget;

    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    // Held down on this widget, the pointer over it and no drag taken by an enclosing scroller.
    bool IsPressed() const { return pressed && pointerInside && !pressCancelled; }
    Graphic* TargetGraphic() const;
    // This frame's unscaled seconds (the widgets' clock); dt when no runtime is current.
    static float UiDelta(float dt);

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

protected:
    // Whether the press look shows now; sliders keep it while dragged off their bar.
    virtual bool ShowsPressed() const { return IsPressed(); }
    // A quick press-and-release pop, for presses that come from code.
    void PlayPulse();
    // True while the current press still counts (not cancelled by a drag elsewhere).
    bool PressStillValid() const { return pressed && !pressCancelled; }
    bool PressCancelled() const { return pressCancelled; }

private:
    void RefreshPointer();
    void StepVisuals(float dt, bool instant);
    void StartPop(float to, float duration, Ease ease);
    void ApplyScale();

    bool pressed = false;
    bool pointerInside = false;
    bool pressCancelled = false;
    Vec2 pressCanvas;
    float pulseTimer = 0.0f;

    Color tint = Color::White();
    Color tintFrom = Color::White();
    Color tintTo = Color::White();
    float tintElapsed = 0.0f;
    bool tintInitialized = false;
    Color baseColor;
    Color lastAppliedColor;
    bool colorApplied = false;
    Ref<Graphic> tintedGraphic;

    float popFactor = 1.0f;
    float popFrom = 1.0f;
    float popTo = 1.0f;
    float popElapsed = 0.0f;
    float popDuration = 0.0f;
    Ease popEase = Ease::OutQuad;
    Vec2 baseScale{1.0f, 1.0f};
    Vec2 lastAppliedScale{1.0f, 1.0f};
    bool scaleApplied = false;
    Ref<Node> poppedNode;
};

// A tappable area: fires onClick when released over the same button it was pressed on.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // Invokes onClick as if tapped (with the pop), for scripts and keyboard shortcuts. Does nothing
    // and returns false when the button is inactive or not interactable.
    bool Click();

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace Engine

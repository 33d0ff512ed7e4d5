#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace TARVO::Utils {

// Pixels the device keeps for itself at each edge (notch, rounded corners, system bars).
struct SafeAreaInsets {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    bool operator==(const SafeAreaInsets&) const = default;
};

// What the platform tells us about the screen, in window pixels. The safe rectangle is measured
// from the bottom-left corner, as phones report it.
struct DeviceScreen {
    Engine::Vec2 size;
    Engine::Rect safeArea;  // x, y of the lower-left corner; w, h
    float dpi = 160.0f;
    bool isTablet = false;
};

// Fits the child "SafeArea" of a screen layer to the device's safe rectangle once, when the layer
// starts, keeping a strip at the bottom free for the banner area.
//
// A desktop window has no notch, so the safe area is the whole window. To see a layout on a
// notched phone, set insets with SetSimulatedInsets or the environment variable
// VOKARIN_SAFE_AREA="top,bottom[,left,right]" (window pixels), e.g. "88,68" for a tall notch.
class SafeAreaHandler : public Engine::Component {
public:
    static constexpr const char* kSafeAreaChildName = "SafeArea";
    static constexpr const char* kInsetsEnvironmentVariable = "VOKARIN_SAFE_AREA";
    static constexpr float kBannerDp = 50.0f;
    static constexpr float kTabletBannerDp = 90.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Anchors the "SafeArea" child to the safe rectangle; a layer without that child is left alone.
    void ApplySafeArea();

    // The "SafeArea" child (null when missing).
    Engine::Node* SafeAreaNode() const;

    // Size of the first registered handler's "SafeArea" rectangle, else that handler's own
    // rectangle; zero when no handler exists.
    static Engine::Vec2 GetSafeAreaSize();
    static std::vector<SafeAreaHandler*> Helpers();

    // ---- the device ----
    // The current screen: the runtime's window, its dpi and tablet shape, minus the simulated insets.
    static DeviceScreen CurrentScreen();
    // Replaces what CurrentScreen reports (tests, a device simulation); nullopt goes back to the window.
    static void SetScreenOverride(std::optional<DeviceScreen> screen);
    // Insets taken off the window's rectangle; nullopt goes back to the environment variable.
    static void SetSimulatedInsets(std::optional<SafeAreaInsets> insets);
    static SafeAreaInsets SimulatedInsets();
    // "top,bottom[,left,right]" in pixels; nullopt for anything else.
    static std::optional<SafeAreaInsets> ParseInsets(std::string_view text);

    // dp to whole pixels: dpi / 160 x dp, truncated.
    static int DpToPixels(float dp, float dpi);
};

}  // namespace TARVO::Utils

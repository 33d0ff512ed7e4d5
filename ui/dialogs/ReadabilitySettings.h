#pragma once

namespace Engine {
class Node;
}

namespace Core::Ui {

namespace DialogKit {
struct Frame;
}

// The two reading settings of the Settings dialog: large text (every label larger) and high
// contrast (a dark, even layer over the picture behind the screens, so text, slots and cells stand
// out). Both are kept in the preferences store (PrefKeys::LargeText, PrefKeys::HighContrast) and
// applied at start-up.
struct ReadabilitySettings {
    static constexpr float kLargeTextScale = 1.25f;

    static bool LargeText();
    static bool HighContrast();
    static void SetLargeText(bool on);
    static void SetHighContrast(bool on);
    // Applies what is stored: the text size now, the contrast layer when it is installed.
    static void Apply();
    // The contrast layer over the backdrop and under every screen; once per game scene.
    static void Install(Engine::Node* screensRoot);
    // Two rows with switches at the foot of the settings card, which grows to hold them.
    static void AddRows(const DialogKit::Frame& frame);
};

}  // namespace Core::Ui

#pragma once

#include "engine/scene/Component.h"

namespace Core::Ui {

// Which hidden button opened the custom level setter last.
enum class DebugButtonType : int { Level = 0, Variant = 1 };

// One of the two hidden buttons of the settings dialog. Ten taps in all (both buttons count, and
// the count survives restarts under "CustomLevelSetter") close the dialog and open the custom
// level setter, for the level or for an experiment variant.
class CustomLevelSetter : public Engine::Component {
public:
    static constexpr int kTapsToOpen = 10;

    // The button tapped tenth, read by the custom level setter dialog.
    static inline DebugButtonType lastTappedDebugButton = DebugButtonType::Level;

    DebugButtonType type = DebugButtonType::Level;

    void Tapped();
    void OnDestroy() override;

    // An invisible tappable area on parent that counts as a tap of the given kind.
    static CustomLevelSetter* Create(Engine::Node* parent, DebugButtonType type, const char* name);
};

}  // namespace Core::Ui

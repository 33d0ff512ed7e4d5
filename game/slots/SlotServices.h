#pragma once

#include <functional>
#include <string>

#include "core/enums/PointSystemType.h"
#include "game/letterbox/LetterBoxTheme.h"

namespace GameSystem::Slot::UI {

// What the word slots ask of the rest of the game. The defaults follow the board's own services
// (so the slots and the board always play the same point-system variant and theme) and the
// player's brain-system flag; tests and the theme manager plug in their own with Install.
struct SlotServices {
    std::function<Core::Enums::PointSystemType()> getPointSystemType;
    std::function<bool()> isBrainSystemAvailable;
    std::function<::GameSystem::UI::LetterBox::LetterBoxTheme()> currentLetterBoxTheme;
    // Picture of the bar behind a found word for the current theme; empty draws the bar as a
    // rounded shape in the theme's word-slot colour.
    std::function<std::string()> getSlotBackgroundSprite;

    static const SlotServices& Current();
    static SlotServices Defaults();
    // Members left empty fall back to their defaults.
    static void Install(SlotServices services);
    static void Reset();

    static bool IsCombo() { return Current().getPointSystemType() == Core::Enums::PointSystemType::Combo; }
};

}  // namespace GameSystem::Slot::UI

#pragma once

#include <string>

#include "engine/core/Math.h"

namespace GameSystem::UI::LetterBox {

// One look of the board's cells: the pictures of the two-part background for each state and the
// colours they are tinted with. The theme manager hands out the one in use; the default theme is
// the game's own warm cream cells with dark letters.
struct LetterBoxTheme {
    int themeId = 0;
    Engine::Color textColor = Engine::Color::Hex(0x3B2F5C);
    Engine::Color backgroundDefaultColor = Engine::Color::White();
    Engine::Color backgroundTopDefaultColor = Engine::Color::White();
    Engine::Color wordSlotColor = Engine::Color::Hex(0xFFF7E8);
    Engine::Color revealPowerUpColor = Engine::Color::Hex(0xFFC83D);

    // The face (main background) over the darker lip (top background), per state.
    std::string mainBackgroundSprite = "Sprites/LetterBox/Face";
    std::string topBackgroundSprite = "Sprites/LetterBox/Lip";
    std::string hintBackgroundSprite = "Sprites/LetterBox/FaceHint";
    std::string hintTopSprite = "Sprites/LetterBox/LipHint";
    std::string selectedBackgroundSprite = "Sprites/LetterBox/FaceSelected";
    std::string selectedTopSprite = "Sprites/LetterBox/LipSelected";
    std::string wrongBackgroundSprite = "Sprites/LetterBox/FaceWrong";
    std::string wrongTopSprite = "Sprites/LetterBox/LipWrong";

    static LetterBoxTheme Default() { return {}; }

    bool operator==(const LetterBoxTheme&) const = default;
};

}  // namespace GameSystem::UI::LetterBox

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/storage/Json.h"
#include "game/letterbox/LetterBoxTheme.h"

namespace GameSystem::Themes {

// One moving part of a background: its picture, where its centre rests on the 1080 x 1920
// canvas (y down from the top, as the art tool draws it), its size and how it moves.
struct ThemePart {
    std::string field;  // the controller's animator that moves it ("owlAnimator")
    std::string sprite;
    float x = 0, y = 0, width = 0, height = 0;
    std::string motion;  // drift, bob, sway, swim, spin, spinbeam, pulse, blink, fly, flap, owl, parrot, walk, aurora,
                         // rise, wave
};

// What the art tool wrote for one theme: the cell and slot colours and the background's parts.
struct ThemeLook {
    int themeId = 0;
    std::string faceColor;
    std::string lipColor;
    std::string textColor;
    std::string wordSlotColor;
    std::string revealPowerUpColor;
    std::vector<ThemePart> parts;
    // "starEmitter:stars": the controller's emitter and the kind of particles it throws.
    std::vector<std::string> emitters;
};

struct ThemeLookData {
    std::vector<ThemeLook> looks;
};

VK_JSON_FIELDS(ThemePart, field, sprite, x, y, width, height, motion)
VK_JSON_FIELDS(ThemeLook, themeId, faceColor, lipColor, textColor, wordSlotColor, revealPowerUpColor, parts, emitters)
VK_JSON_FIELDS(ThemeLookData, looks)

// The looks of every theme, read once from "Data/ThemeStoreData/ThemeLooks".
class ThemeLooks {
public:
    static const ThemeLooks& Instance();
    // Null for a theme the art tool did not draw.
    const ThemeLook* Find(int themeId) const;
    // The letter-box record of a theme: its own face and lip and colours; the default cell look
    // for a theme without art.
    UI::LetterBox::LetterBoxTheme LetterBoxThemeOf(int themeId) const;
    static std::string BackgroundSprite(int themeId);
    // "#RRGGBB" -> colour; white for anything else.
    static Engine::Color ParseColor(const std::string& hex);

    explicit ThemeLooks(ThemeLookData data) : data(std::move(data)) {}

private:
    ThemeLookData data;
};

}  // namespace GameSystem::Themes

/*
 * Serves the art data of themes from a list parsed once from JSON. Callers reach the shared list
 * through Instance, search it by id and turn a look into the record the letter boxes draw with.
 * Gaps fall back to defaults: an unreadable file gives an empty list, an unknown id the default
 * cell look, and a malformed colour white.
 */
#include "game/themes/ThemeLooks.h"

#include <algorithm>
#include <charconv>

#include "core/models/FileReader.h"

namespace GameSystem::Themes {

const ThemeLooks& ThemeLooks::Instance() {
    // Read on first use: the looks never change while the game runs.
    static const ThemeLooks looks(
        Core::Models::FileReader::GetDataFromFile<ThemeLookData>("ThemeLooks.json", "Data/ThemeStoreData")
            .value_or(ThemeLookData{}));
    return looks;
}

const ThemeLook* ThemeLooks::Find(int themeId) const {
    // The first entry wins if an id appears twice. The pointer refers into this object's own list,
    // so it must not outlive it.
    auto it = std::find_if(data.looks.begin(), data.looks.end(),
                           [themeId](const ThemeLook& l) { return l.themeId == themeId; });
    return it == data.looks.end() ? nullptr : &*it;
}

Engine::Color ThemeLooks::ParseColor(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return Engine::Color::White();
    uint32_t value = 0;
    auto [end, error] = std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
    // from_chars stops without an error at the first non-hex character, so "#12G456" would pass as
    // 0x12 if the end were not checked too.
    if (error != std::errc() || end != hex.data() + hex.size()) return Engine::Color::White();
    return Engine::Color::Hex(value);
}

UI::LetterBox::LetterBoxTheme ThemeLooks::LetterBoxThemeOf(int themeId) const {
    UI::LetterBox::LetterBoxTheme theme = UI::LetterBox::LetterBoxTheme::Default();
    theme.themeId = themeId;
    const ThemeLook* look = Find(themeId);
    if (!look) return theme;
    const std::string folder = "Sprites/LetterBox/Themes/Theme" + std::to_string(themeId) + "/";
    theme.mainBackgroundSprite = folder + "Face";
    theme.topBackgroundSprite = folder + "Lip";
    theme.textColor = ParseColor(look->textColor);
    theme.wordSlotColor = ParseColor(look->wordSlotColor);
    theme.revealPowerUpColor = ParseColor(look->revealPowerUpColor);
    return theme;
}

std::string ThemeLooks::BackgroundSprite(int themeId) {
    return "Sprites/ThemeBackgrounds/Theme" + std::to_string(themeId) + "/Back";
}

}  // namespace GameSystem::Themes

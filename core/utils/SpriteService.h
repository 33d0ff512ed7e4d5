#pragma once

#include <string>

#include "core/enums/GameLanguage.h"

namespace Core::Utils {

// Picture lookups by id for the screens that show a picture per language, brain rank, theme,
// combo count or map section. Every lookup is a fixed naming rule, so they need no instance.
class SpriteService {
public:
    static std::string GetLanguageSprite(Enums::GameLanguage language);
    // "Sprites/NewBrains/brain07", with "Lock" appended for a locked rank.
    static std::string GetBrainImage(int brainRankId, bool isLocked);
    static std::string GetBrainMaskSprite(int brainRankId);
    // The bar behind a found word: "Sprites/WordSlotBackgrounds/" + the theme's bar number (0 for
    // an id outside 1..33).
    static std::string GetSlotBackgroundSprite(int themeId);
    static int SlotBackgroundNumber(int themeId);
    static std::string GetComboSprite(int comboCount);
    static std::string GetProgressMapSectioBackground(int sectionId);
    // The falling-words path mark for a cell with selected neighbours on the given edges. Only
    // one or two edges have their own picture: with three or four the first matching pair of
    // the order top-right, top-bottom, top-left, right-bottom, right-left, bottom-left wins.
    static std::string GetFallingWordsTouchSprite(bool top, bool right, bool bottom, bool left);
    // "Sprites/ThemePreviews/" + image.
    static std::string GetThemePreviewSprite(const std::string& image);
};

}  // namespace Core::Utils

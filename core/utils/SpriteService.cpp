/*
 * Builds picture paths from ids by joining a fixed folder, a number or name and sometimes a
 * suffix. No state is kept, so the same arguments give the same path, and whether the picture
 * exists is not checked here. Theme bars first go through a lookup table, and touch marks through
 * a choice of edges.
 */
#include "core/utils/SpriteService.h"

#include <array>
#include <cstdio>

namespace Core::Utils {

namespace {

std::string TwoDigits(int id) {
    char buffer[16];
    // Pads with a zero to at least two digits: 7 gives "07", 12 stays "12", and a longer id keeps
    // all its digits.
    std::snprintf(buffer, sizeof buffer, "%02d", id);
    return buffer;
}

// Bar picture number by theme id 1..33 (several themes share a bar that suits their colours).
constexpr std::array<int, 34> kSlotBackgrounds = {0,  1,  2,  3,  20, 5,  18, 7,  23, 9,  24, 25, 27, 28, 26, 18, 16,
                                                  26, 18, 28, 20, 26, 24, 23, 24, 25, 26, 27, 28, 2,  27, 26, 3,  9};

}  // namespace

std::string SpriteService::GetLanguageSprite(Enums::GameLanguage language) {
    return language == Enums::GameLanguage::English ? "Sprites/Ui/FlagEnglish" : "Sprites/Ui/FlagTurkish";
}

std::string SpriteService::GetBrainImage(int brainRankId, bool isLocked) {
    return "Sprites/NewBrains/brain" + TwoDigits(brainRankId) + (isLocked ? "Lock" : "");
}

std::string SpriteService::GetBrainMaskSprite(int brainRankId) {
    return "Sprites/BrainMasks/brain" + TwoDigits(brainRankId) + "mask";
}

int SpriteService::SlotBackgroundNumber(int themeId) {
    // The range check keeps the table access in bounds. Entry 0 only fills the unused index, so
    // the theme id is the index itself: theme 4 gives bar 20.
    return themeId >= 1 && themeId <= 33 ? kSlotBackgrounds[static_cast<size_t>(themeId)] : 0;
}

std::string SpriteService::GetSlotBackgroundSprite(int themeId) {
    return "Sprites/WordSlotBackgrounds/" + std::to_string(SlotBackgroundNumber(themeId));
}

std::string SpriteService::GetComboSprite(int comboCount) {
    return "Sprites/PointSystem/x" + std::to_string(comboCount);
}

std::string SpriteService::GetProgressMapSectioBackground(int sectionId) {
    // Sections count from 1 but the pictures from 0: section 1 shows "theme0".
    return "Sprites/ProgressMap/Backgrounds/theme" + std::to_string(sectionId - 1);
}

std::string SpriteService::GetFallingWordsTouchSprite(bool top, bool right, bool bottom, bool left) {
    // Named by the edges with a bar, in the order top, right, bottom, left.
    auto name = [](bool t, bool r, bool b, bool l) {
        std::string n = "Sprites/LetterBox/Touch/Touch_";
        for (bool flag : {t, r, b, l}) n += flag ? '1' : '0';
        return n;
    };
    const int edges = int(top) + int(right) + int(bottom) + int(left);
    if (edges <= 1) return name(top, right, bottom, left);
    if (top && right) return name(true, true, false, false);
    if (top && bottom) return name(true, false, true, false);
    if (top && left) return name(true, false, false, true);
    if (right && bottom) return name(false, true, true, false);
    if (right && left) return name(false, true, false, true);
    // With two or more edges set, the checks above have caught every pair with top or right in it,
    // so only bottom and left can remain.
    return name(false, false, true, true);
}

std::string SpriteService::GetThemePreviewSprite(const std::string& image) {
    return "Sprites/ThemePreviews/" + image;
}

}  // namespace Core::Utils

#pragma once

#include <string>
#include <vector>

#include "core/enums/GameLanguage.h"
#include "engine/storage/Json.h"

namespace Core::Data {

// One theme of the catalogue "Data/ThemeStoreData/ThemeStoreData(2).json".
struct Theme {
    int themeId = 0;
    std::string nameTr;
    std::string nameEn;
    std::string image;
    int unlockButtonGold = 0;
    int levelRequirement = 0;
    std::string unlockTextTr;
    std::string unlockTextEn;

    const std::string& GetName(Enums::GameLanguage language) const {
        return language == Enums::GameLanguage::English ? nameEn : nameTr;
    }
    const std::string& GetUnlockText(Enums::GameLanguage language) const {
        return language == Enums::GameLanguage::English ? unlockTextEn : unlockTextTr;
    }

    bool operator==(const Theme&) const = default;
};

// The catalogue's root: the themes in catalogue order, which is the order they are shown and searched.
struct ThemeStoreData {
    std::vector<Theme> themes;

    bool operator==(const ThemeStoreData&) const = default;
};

VK_JSON_FIELDS(Theme, themeId, nameTr, nameEn, image, unlockButtonGold, levelRequirement, unlockTextTr, unlockTextEn)
VK_JSON_FIELDS(ThemeStoreData, themes)

// The next theme a player at level index currentLevel can earn: the first catalogue theme whose
// level requirement is not below currentLevel and that is not owned; when there is none, the
// theme with id 0; null when the catalogue has no theme 0 either.
const Theme* FindNextThemeToBeUnlocked(const std::vector<Theme>& themes, const std::vector<int32_t>& ownedThemeIds,
                                       int currentLevel);

}  // namespace Core::Data

#include "core/data/ThemeStoreData.h"

#include <algorithm>

namespace Core::Data {

const Theme* FindNextThemeToBeUnlocked(const std::vector<Theme>& themes, const std::vector<int32_t>& ownedThemeIds,
                                       int currentLevel) {
    for (const Theme& theme : themes) {
        if (theme.levelRequirement < currentLevel) continue;
        if (std::find(ownedThemeIds.begin(), ownedThemeIds.end(), theme.themeId) == ownedThemeIds.end()) return &theme;
    }
    const auto zero = std::find_if(themes.begin(), themes.end(), [](const Theme& t) { return t.themeId == 0; });
    return zero == themes.end() ? nullptr : &*zero;
}

}  // namespace Core::Data

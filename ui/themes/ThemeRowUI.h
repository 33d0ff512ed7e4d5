#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/data/ThemeStoreData.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace Engine

namespace Core::Ui {

class ThemesContentUI;

// One row of the theme list: two theme cards side by side (the last row of an odd catalogue
// has only its left card). An owned card is tapped to choose it; a locked one wears a cover with
// its unlock text and a price button that buys it.
class ThemeRowUI : public Engine::Component {
public:
    static constexpr float kCardWidth = 460.0f;
    static constexpr float kCardHeight = 690.0f;
    static constexpr float kCardGap = 40.0f;

    struct Item {
        Engine::Node* card = nullptr;
        Engine::Button* selectButton = nullptr;
        Engine::Image* preview = nullptr;
        Engine::Text* name = nullptr;
        Engine::Node* selectionMark = nullptr;
        Engine::Node* lockCover = nullptr;
        Engine::Text* unlockText = nullptr;
        Engine::Text* priceText = nullptr;
        Engine::Button* marketButton = nullptr;
        std::optional<Core::Data::Theme> theme;
    };

    static ThemeRowUI* Create(Engine::Node* parent, ThemesContentUI* list, float rowHeight);

    void InitializeThemeRow(const Core::Data::Theme& theme1, const Core::Data::Theme* theme2,
                            const std::vector<int32_t>& activeThemes, int selectedTheme);
    // id 0 is the left card, 1 the right one.
    void SelectedActiveTheme(int id);
    void MarketButtonTapped(int id);
    // Shows the selection mark on the card of themeId only (none when it is not in this row).
    void ShowSelection(int themeId);

    const Item& GetItem(int id) const { return items[id == 0 ? 0 : 1]; }

private:
    Item MakeItem(Engine::Node* parent, const char* name, float x, int id);
    void Fill(Item& item, const Core::Data::Theme* theme, const std::vector<int32_t>& activeThemes, int selectedTheme);
    void SetLocked(Item& item, bool locked);
    Item items[2];
    ThemesContentUI* list = nullptr;
};

}  // namespace Core::Ui

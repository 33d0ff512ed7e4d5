#pragma once

#include <vector>

#include "core/data/ThemeStoreData.h"
#include "engine/scene/Component.h"

namespace Engine {
class Node;
class ScrollView;
}  // namespace Engine

namespace Core::Ui {

class ThemeRowUI;
class ThemeProgressSliderUI;

// The theme store: the way to the next theme at the top and every catalogue theme below, two to
// a row, scrolled so that the chosen one is in view. Built afresh each time the screen opens.
class ThemesContentUI : public Engine::Component {
public:
    static constexpr float kRowHeight = 760.0f;
    static constexpr float kTitleBand = 150.0f;
    static constexpr float kProgressBand = 190.0f;
    // Taps on a second theme this soon after a change are ignored, so the fade finishes first.
    static constexpr float kTapGuard = 0.6f;

    // The "ThemeStoreCanvas" screen.
    static Engine::Node* CreateTemplate(Engine::Node* parent);
    // Registers the store screen and the theme-unlock celebration dialog.
    static void RegisterTemplates();

    void Start() override;
    // Lays the rows out again from the catalogue and the owned themes.
    void Build();
    void Build(const std::vector<Core::Data::Theme>& themes, const std::vector<int32_t>& owned);
    // Marks themeId as chosen on every row and reports the choice.
    void SetSelectedTheme(int themeId);
    // The choice of an owned theme from a row; false when it came too soon after the last one.
    bool ChooseTheme(int themeId);
    // Spends the price of a locked theme; false (and the short-of-coins answer) when too few.
    bool BuyTheme(int themeId, int price);

    const std::vector<ThemeRowUI*>& Rows() const { return rows; }
    Engine::ScrollView* Scroll() const { return scrollView; }

private:
    void ScrollToChosen();
    Engine::ScrollView* scrollView = nullptr;
    ThemeProgressSliderUI* progress = nullptr;
    std::vector<ThemeRowUI*> rows;
    double lastThemeLoaded = -1e9;
};

}  // namespace Core::Ui

/*
 * Runs the theme store screen: a title, the progress bar and a scrolling list of theme rows. The
 * registered template builds the fixed parts, and Start fills the list from the player's data and
 * plays the progress bar. Rows call back into ChooseTheme and BuyTheme, which hold the tap guard,
 * the coin check and the reports. The rows vector is the shared state: Build replaces it, and
 * selection changes walk through it.
 */
#include "ui/themes/ThemesContentUI.h"

#include <algorithm>
#include <string>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/localization/StringSetter.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "engine/storage/Templates.h"
#include "game/themes/ThemeManager.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/themes/RewardCelebrationUi.h"
#include "ui/themes/ThemeProgressSliderUI.h"
#include "ui/themes/ThemeRowUI.h"

using namespace Engine;

namespace Core::Ui {

namespace {
constexpr float kSideMargin = 40.0f;
constexpr float kProgressFill = 0.8f;

// Uses the unscaled clock, so the tap guard does not stretch or shrink with the game's time scale.
double Now() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetTime().UnscaledRunningTime() : 0.0;
}
}  // namespace

void ThemesContentUI::RegisterTemplates() {
    Templates::Register(std::string(CanvasManager::kScreenFolder) + "ThemeStoreCanvas",
                        [](Node* parent) { return CreateTemplate(parent); });
    RewardCelebrationUi::RegisterTemplate();
}

Node* ThemesContentUI::CreateTemplate(Node* parent) {
    Node* root = UiKit::MakeStretched(parent, "ThemeStoreCanvas");
    auto* view = root->AddComponent<ThemesContentUI>();
    Text* title = UiKit::MakeLabel(root, "Title", Localization::StringService::Get(Enums::StringKeys::TEMALAR), 76,
                                   Palette::Panel);
    Node* titleNode = title->GetNode();
    titleNode->SetAnchors({0, 1}, {1, 1});
    titleNode->pivot = {0.5f, 1.0f};
    titleNode->sizeDelta = {0, kTitleBand};
    titleNode->anchoredPosition = {0, 0};
    titleNode->AddComponent<Localization::StringSetter>(Enums::StringKeys::TEMALAR);

    Node* progressHolder = Node::Create("ProgressHolder", root);
    progressHolder->SetAnchors({0, 1}, {1, 1});
    progressHolder->pivot = {0.5f, 1.0f};
    progressHolder->sizeDelta = {0, kProgressBand};
    progressHolder->anchoredPosition = {0, -kTitleBand};
    view->progress = ThemeProgressSliderUI::Create(progressHolder, {0, 0}, {900, 150});

    view->scrollView = ScrollView::Create(root, "ThemeList", {0, 0});
    Node* scroll = view->scrollView->GetNode();
    scroll->SetAnchors({0, 0}, {1, 1});
    const float top = kTitleBand + kProgressBand;
    scroll->sizeDelta = {-2 * kSideMargin, -top};
    // The list is shorter than the screen by the height of the two bands above it. Moving it down
    // by half of that keeps its lower edge at the bottom: with bands of 300 in all, it shrinks by
    // 300 and drops by 150.
    scroll->anchoredPosition = {0, -top * 0.5f};
    return root;
}

void ThemesContentUI::Start() {
    Build();
    if (progress && progress->Refresh()) progress->Animate(kProgressFill);
}

void ThemesContentUI::Build() {
    auto* data = Data::DataManager::Instance();
    // Without data the list is still built, only with no rows.
    if (!data) return Build({}, {});
    Build(data->GetThemeData(), data->GetAvailableThemeIds());
}

void ThemesContentUI::Build(const std::vector<Data::Theme>& themes, const std::vector<int32_t>& owned) {
    Node* content = scrollView->Content();
    // The old rows leave the scene before the vector is cleared, so a second Build does not stack
    // new cards over old ones.
    for (ThemeRowUI* row : rows)
        if (row) row->GetNode()->Destroy();
    rows.clear();
    const int chosen = GameSystem::Themes::ThemeManager::GetCurrentThemeId();
    // Rounds up, so an odd catalogue gets a last row with one card: 5 themes make 3 rows.
    const size_t count = (themes.size() + 1) / 2;
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1.0f};
    content->anchoredPosition = {0, 0};
    content->sizeDelta = {0, 0};
    for (size_t i = 0; i < count; ++i) {
        ThemeRowUI* row = ThemeRowUI::Create(content, this, kRowHeight);
        row->GetNode()->anchoredPosition = {0, -static_cast<float>(i) * kRowHeight};
        // The content grows with each row, and ScrollToChosen later reads this height to find the
        // scroll range.
        content->sizeDelta = {0, content->sizeDelta.y + kRowHeight};
        // Null past the end of the catalogue: with 5 themes, row 2 asks for entry 5, which does
        // not exist, and shows only its left card.
        const Data::Theme* right = 2 * i + 1 < themes.size() ? &themes[2 * i + 1] : nullptr;
        row->InitializeThemeRow(themes[2 * i], right, owned, chosen);
        rows.push_back(row);
    }
    // Has to follow the loop, since it needs both the rows and the final content height.
    ScrollToChosen();
}

void ThemesContentUI::ScrollToChosen() {
    auto* data = Data::DataManager::Instance();
    if (!data || rows.empty()) return;
    const int chosen = GameSystem::Themes::ThemeManager::GetCurrentThemeId();
    const int index = data->GetThemeIndexById(chosen);
    if (index <= 0) {
        Printer::Print("Could not scroll! - the chosen theme " + std::to_string(chosen) + " is not in the catalogue",
                       Color::Hex(0xFFC83D));
        return;
    }
    // The index is counted from 1 here, two themes to a row: 1 and 2 give row 0, and 5 gives row
    // 2.
    const float row = static_cast<float>((index - 1) / 2);
    const float scrollable = scrollView->Content()->sizeDelta.y - scrollView->Viewport()->Size().y;
    // A list that fits its viewport has nowhere to scroll, and leaving here also avoids dividing
    // by zero.
    if (scrollable <= 0) return;
    // Position 1 is the top and 0 the bottom. If the row starts 1500 down and only 1000 can be
    // scrolled, the share is clamped to 1 and the list stops at its end.
    scrollView->SetVerticalNormalizedPosition(1.0f - std::clamp(row * kRowHeight / scrollable, 0.0f, 1.0f));
}

void ThemesContentUI::SetSelectedTheme(int themeId) {
    Analytics::AnalyticsSink::Instance().Report("themeSelected", {{"themeId", static_cast<int64_t>(themeId)}});
    for (ThemeRowUI* row : rows) row->ShowSelection(themeId);
}

bool ThemesContentUI::ChooseTheme(int themeId) {
    // A tap within kTapGuard of the last accepted choice is dropped before anything is marked,
    // reported or published.
    if (Now() - lastThemeLoaded <= kTapGuard) return false;
    SetSelectedTheme(themeId);
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->ThemeChanged(themeId, true);
    // Only accepted choices restart the guard, so repeated early taps do not prolong the wait.
    lastThemeLoaded = Now();
    return true;
}

// Takes the coins, adds the theme to the owned ones and returns true; on false nothing has been
// spent or added. Ownership is not checked here, so callers should offer only themes the player
// lacks, as the row does by hiding its price button. Choosing the theme is left to the caller.
bool ThemesContentUI::BuyTheme(int themeId, int price) {
    auto* data = Data::DataManager::Instance();
    if (!data) return false;
    // Having exactly the price is enough: 500 coins buy a theme that costs 500.
    if (data->GetCoins() < price) {
        // The same answer as a power-up the player cannot pay for: the sound and the coin counter's shake.
        UiSounds::PlaySound("NotEnoughCoin");
        if (auto* header = HeaderCanvasManager::Instance()) header->ShakeCoinContainer();
        return false;
    }
    if (price > 0) data->DecreaseCoins(price);
    data->AddThemeIdToAvailableThemes(themeId);
    Analytics::AnalyticsSink::Instance().Report(
        "themeBought", {{"themeId", static_cast<int64_t>(themeId)}, {"coins", static_cast<int64_t>(price)}});
    return true;
}

}  // namespace Core::Ui

/*
 * Builds a row of two theme cards and keeps their look in step with what the player owns and has
 * chosen. Create makes both cards once, and InitializeThemeRow then fills them, hiding the right
 * one if there is no second theme. Taps arrive by card index, are turned into a theme id through
 * the card's stored theme, and go to the owning list, which decides on purchases and choices. The
 * row itself only changes covers and selection marks.
 */
#include "ui/themes/ThemeRowUI.h"

#include <algorithm>

#include "core/localization/LanguageManager.h"
#include "core/utils/SpriteService.h"
#include "engine/core/Printer.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Text.h"
#include "engine/storage/Resources.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/themes/ThemesContentUI.h"

using namespace Engine;

namespace Core::Ui {

namespace {

constexpr float kPreviewWidth = 404.0f;
constexpr float kPreviewHeight = 520.0f;
constexpr float kPreviewTop = 28.0f;
constexpr Color kCardColor = Color::Hex(0xFFFFFF);
constexpr Color kShadow = Color::Hex(0x1B1040, 0.28f);

// Looks for the picture as .svg or .png before it is assigned, so Fill can show a plain panel
// instead; without a runtime or its resources the answer is false.
bool PreviewExists(const std::string& sprite) {
    Runtime* rt = Runtime::Current();
    Resources* res = rt ? rt->GetResources() : nullptr;
    return res && res->FindFile(sprite, {".svg", ".png"});
}

}  // namespace

ThemeRowUI* ThemeRowUI::Create(Node* parent, ThemesContentUI* list, float rowHeight) {
    Node* row = Node::Create("ThemeRow", parent);
    // Anchored to the parent's top edge at full width, so the list can place rows by a negative y
    // alone.
    row->SetAnchors({0, 1}, {1, 1});
    row->pivot = {0.5f, 1.0f};
    row->sizeDelta = {0, rowHeight};
    auto* view = row->AddComponent<ThemeRowUI>();
    view->list = list;
    // Half a card plus half the gap on each side of the centre: (460 + 40) / 2 = 250, which puts
    // the cards at -480 to -20 and 20 to 480.
    const float offset = (kCardWidth + kCardGap) * 0.5f;
    view->items[0] = view->MakeItem(row, "LeftTheme", -offset, 0);
    view->items[1] = view->MakeItem(row, "RightTheme", offset, 1);
    return view;
}

ThemeRowUI::Item ThemeRowUI::MakeItem(Node* parent, const char* name, float x, int id) {
    Item item;
    // Children are drawn in the order they are made, so the shadow and the ring come before the
    // face. The ring is 22 larger than the card, which leaves a rim of 11 showing on each side.
    item.card = UiKit::MakeNode(parent, name, {x, 0}, {kCardWidth, kCardHeight});
    UiKit::MakePanel(item.card, "Shadow", {0, -10}, {kCardWidth, kCardHeight}, kShadow, 44);
    // The chosen card wears a bright ring.
    UiKit::MakePanel(item.card, "SelectionRing", {0, 0}, {kCardWidth + 22, kCardHeight + 22}, Palette::Mint, 54);
    Image* face = UiKit::MakePanel(item.card, "Card", {0, 0}, {kCardWidth, kCardHeight}, kCardColor, 44);
    face->raycastTarget = true;
    // Measured from the card's centre: 345 - 28 - 260 = 57, so the picture's top edge lies 28
    // below the card's top.
    const float previewY = kCardHeight * 0.5f - kPreviewTop - kPreviewHeight * 0.5f;
    UiKit::MakePanel(face->GetNode(), "PreviewFrame", {0, previewY}, {kPreviewWidth + 8, kPreviewHeight + 8},
                     Palette::PanelShade, 30);
    item.preview = UiKit::MakeSprite(face->GetNode(), "Preview", "", {0, previewY}, {kPreviewWidth, kPreviewHeight});
    item.preview->preserveAspect = false;
    item.name = UiKit::MakeLabel(face->GetNode(), "Name", "", 46, Palette::Ink);
    item.name->GetNode()->anchoredPosition = {0, -kCardHeight * 0.5f + 62};
    item.name->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    item.name->GetNode()->sizeDelta = {kCardWidth - 40, 70};

    Node* mark =
        UiKit::MakeNode(face->GetNode(), "SelectionMark", {kCardWidth * 0.5f - 52, kCardHeight * 0.5f - 52}, {96, 96});
    auto* disc = mark->AddComponent<Image>();
    disc->color = Palette::Mint;
    disc->cornerRadius = 48;
    UiKit::MakeSprite(mark, "Check", "Sprites/Ui/Check", {0, 0}, {56, 56});
    item.selectionMark = mark;

    // The cover has the preview's size and place, so it darkens the picture while the theme's name
    // below stays readable.
    Node* cover = UiKit::MakeNode(face->GetNode(), "LockCover", {0, previewY}, {kPreviewWidth, kPreviewHeight});
    auto* shade = cover->AddComponent<Image>();
    shade->color = Color::Hex(0x1B1040, 0.62f);
    shade->cornerRadius = 26;
    Node* lockDisc = UiKit::MakeNode(cover, "LockDisc", {0, 120}, {150, 150});
    auto* lockImage = lockDisc->AddComponent<Image>();
    lockImage->color = Color::Hex(0xFFFFFF, 0.18f);
    lockImage->cornerRadius = 75;
    UiKit::MakeSprite(lockDisc, "Lock", "Sprites/Daily/Lock", {0, 0}, {92, 92});
    item.unlockText = UiKit::MakeLabel(cover, "UnlockText", "", 38, Color::White());
    item.unlockText->GetNode()->anchoredPosition = {0, -10};
    item.unlockText->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    item.unlockText->GetNode()->sizeDelta = {kPreviewWidth - 40, 100};
    auto price = UiKit::MakeChunkyButton(cover, "MarketButton", "", {0, -170}, {330, 118}, Palette::Sun,
                                         Color::Hex(0xD9A21E), 44);
    price.label->color = Palette::Ink;
    UiKit::MakeSprite(price.face->GetNode(), "Coin", "Sprites/Ui/Coin", {-120, 0}, {58, 58});
    price.label->GetNode()->anchoredPosition = {26, 0};
    price.label->GetNode()->sizeDelta = {-110, 0};
    item.priceText = price.label;
    item.marketButton = price.button;
    item.lockCover = cover;
    // The cover was added after the mark and would be drawn over it, so the mark moves back to the
    // front.
    mark->SetAsLastSibling();

    item.selectButton = face->GetNode()->AddComponent<Button>();
    // No state tint: a locked card keeps its colours under its cover.
    item.selectButton->tintEnabled = false;
    // The handlers capture the card's index, not the item: this local is returned by value and
    // copied into items, so a reference to it would not outlive the call.
    item.selectButton->onClick.AddListener([this, id] { SelectedActiveTheme(id); });
    item.marketButton->onClick.AddListener([this, id] { MarketButtonTapped(id); });
    return item;
}

void ThemeRowUI::InitializeThemeRow(const Data::Theme& theme1, const Data::Theme* theme2,
                                    const std::vector<int32_t>& activeThemes, int selectedTheme) {
    // The left card takes a reference because a row needs at least one theme; a null theme2 hides
    // the right card.
    Fill(items[0], &theme1, activeThemes, selectedTheme);
    Fill(items[1], theme2, activeThemes, selectedTheme);
}

void ThemeRowUI::Fill(Item& item, const Data::Theme* theme, const std::vector<int32_t>& activeThemes,
                      int selectedTheme) {
    item.card->SetActive(theme != nullptr);
    if (!theme) {
        // Clearing the stored theme makes the tap handlers and ShowSelection treat the hidden card
        // as empty.
        item.theme.reset();
        return;
    }
    // A copy, so later taps do not depend on the caller's theme list still being there.
    item.theme = *theme;
    // Named by the theme, so scripts and tests can reach any card.
    const std::string id = std::to_string(theme->themeId);
    item.selectButton->GetNode()->SetName("ThemeCard" + id);
    item.marketButton->GetNode()->SetName("MarketButton" + id);
    const auto language = Localization::LanguageManager::GetLanguage();
    item.name->text = theme->GetName(language);
    const std::string sprite = Utils::SpriteService::GetThemePreviewSprite(theme->image);
    if (PreviewExists(sprite)) {
        item.preview->SetSprite(sprite);
    } else {
        Printer::Print("Theme preview sprite can't loaded: no picture \"" + sprite + "\"", Color::Hex(0xFF5A5F));
        item.preview->SetSprite("");
        item.preview->color = Palette::PanelShade;
    }
    item.unlockText->text = theme->GetUnlockText(language);
    item.priceText->text = std::to_string(theme->unlockButtonGold) + " Altın";
    // Ownership comes only from the list passed in; a bought theme is unlocked in place by
    // MarketButtonTapped without filling the card again.
    const bool owned = std::find(activeThemes.begin(), activeThemes.end(), theme->themeId) != activeThemes.end();
    SetLocked(item, !owned);
    ShowSelection(selectedTheme);
}

// The price button is a child of the cover, so hiding the cover removes it too. A card is
// therefore either for sale or selectable, not both.
void ThemeRowUI::SetLocked(Item& item, bool locked) {
    item.lockCover->SetActive(locked);
    item.selectButton->SetInteractable(!locked);
}

void ThemeRowUI::ShowSelection(int themeId) {
    for (Item& item : items) {
        // An empty card never matches, whatever id is passed, so its mark and ring stay off.
        const bool chosen = item.theme && item.theme->themeId == themeId;
        item.selectionMark->SetActive(chosen);
        if (Node* ring = item.card->Find("SelectionRing")) ring->SetActive(chosen);
    }
}

void ThemeRowUI::SelectedActiveTheme(int id) {
    Item& item = items[id == 0 ? 0 : 1];
    // An empty card or a row without a list ignores the tap.
    if (!item.theme || !list) return;
    list->ChooseTheme(item.theme->themeId);
}

void ThemeRowUI::MarketButtonTapped(int id) {
    Item& item = items[id == 0 ? 0 : 1];
    if (!item.theme || !list) return;
    // The purchase must succeed before anything changes on the card. If it is refused, for
    // instance for too few coins, the cover and price stay.
    if (!list->BuyTheme(item.theme->themeId, item.theme->unlockButtonGold)) return;
    SetLocked(item, false);
    // A bought theme is chosen at once, by the same path as a tap on an owned card.
    list->ChooseTheme(item.theme->themeId);
}

}  // namespace Core::Ui

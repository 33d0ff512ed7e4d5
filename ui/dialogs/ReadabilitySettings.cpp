/*
 * Keeps two display settings in the preferences store and turns them into what the player sees: a
 * global text scale and a dark layer shown or hidden behind the screens. Each setter writes its
 * key and then calls Apply, which reads both keys back, so the store is the one source of state.
 * Install creates the layer and keeps a reference to it; until then Apply changes the text scale
 * alone. AddRows enlarges a settings card that is already filled and adds two switches whose
 * listeners call the setters.
 */
#include "ui/dialogs/ReadabilitySettings.h"

#include <algorithm>

#include "core/data/Constants.h"
#include "core/localization/LanguageManager.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/Toggle.h"
#include "engine/storage/Preferences.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"

namespace Core::Ui {

using Engine::Color;
using Engine::Node;
using Engine::Vec2;

namespace {

// Room the two rows need in the card; the card's old content moves up by half of it.
constexpr float kExtraHeight = 300.0f;
constexpr float kRowGap = 22.0f;
// Two rows of 110 with a gap of 22 above each take 264 of the 300 units the card gains.
constexpr Vec2 kRowSize{700, 110};
constexpr Color kContrastLayer = Color(0.055f, 0.043f, 0.14f, 0.9f);

Engine::Ref<Node>& ContrastLayer() {
    static Engine::Ref<Node> layer;
    return layer;
}

bool English() {
    return Localization::LanguageManager::GetLanguage() == Enums::GameLanguage::English;
}

// A key that was never written reads as 0, so both settings start switched off.
bool Stored(std::string_view key) {
    return Engine::Preferences::Instance().GetInt(key, 0) == 1;
}

void Store(std::string_view key, bool on) {
    Engine::Preferences::Instance().SetInt(key, on ? 1 : 0);
}

// A row: an icon tile, the setting's name and its switch.
Engine::Toggle* MakeRow(Node* body, const char* name, float y, const std::string& label, Node** iconOut) {
    Node* row = UiKit::MakeNode(body, std::string(name) + "Row", {0, y}, kRowSize);
    auto* face = row->AddComponent<Engine::Image>();
    face->color = Palette::PanelShade;
    face->cornerRadius = kRowSize.y * 0.3f;
    Node* icon = UiKit::MakeNode(row, "Icon", {-kRowSize.x * 0.5f + 70, 0}, {84, 84});
    auto* disc = icon->AddComponent<Engine::Image>();
    disc->color = Palette::Violet;
    disc->cornerRadius = 42;
    *iconOut = icon;
    Engine::Text* text = UiKit::MakeLabel(row, "Label", label, 50, Palette::Ink);
    text->alignment.horizontal = Engine::HorizontalAlignment::Left;
    // The negative width is taken off the row's: 700 - 360 leaves 340, which centred at -30 runs
    // from -200 to 140, clear of the icon's edge at -238 and the switch's at 175.
    text->GetNode()->sizeDelta = {-360, -20};
    text->GetNode()->anchoredPosition = {-30, 0};
    Engine::Toggle* toggle = Engine::Toggle::CreateSwitch(row, std::string(name) + "Toggle", {150, 82});
    toggle->GetNode()->anchoredPosition = {kRowSize.x * 0.5f - 100, 0};
    toggle->trackOnColor = Palette::Mint;
    toggle->trackOffColor = Color::Hex(0xCFC8E8);
    return toggle;
}

}  // namespace

bool ReadabilitySettings::LargeText() {
    return Stored(Data::PrefKeys::LargeText);
}
bool ReadabilitySettings::HighContrast() {
    return Stored(Data::PrefKeys::HighContrast);
}

void ReadabilitySettings::SetLargeText(bool on) {
    Store(Data::PrefKeys::LargeText, on);
    Apply();
}

void ReadabilitySettings::SetHighContrast(bool on) {
    Store(Data::PrefKeys::HighContrast, on);
    Apply();
}

void ReadabilitySettings::Apply() {
    Engine::Text::SetSizeScale(LargeText() ? kLargeTextScale : 1.0f);
    if (Node* layer = ContrastLayer().Get()) layer->SetActive(HighContrast());
}

void ReadabilitySettings::Install(Node* screensRoot) {
    Node* layer = UiKit::MakeStretched(screensRoot, "HighContrastLayer");
    layer->SetSortingOverride(Engine::DrawLayer::Background, 1);
    layer->AddComponent<Engine::Image>()->color = kContrastLayer;
    // A later scene's call replaces the reference, so Apply switches the newest layer; calling it
    // right away gives that layer its stored state.
    ContrastLayer() = layer;
    Apply();
}

void ReadabilitySettings::AddRows(const DialogKit::Frame& frame) {
    // The card grows; what was in it keeps its place against the top.
    frame.panel->sizeDelta.y += kExtraHeight;
    // This pass must run before the rows are made, or they would be lifted too. Children anchored
    // at mid-height rise by 150, half the growth, while those tied to the top or bottom edge
    // follow that edge without help.
    for (size_t i = 0; i < frame.body->ChildCount(); ++i) {
        Node* child = frame.body->Child(i);
        if (child->anchorMin.y == 0.5f && child->anchorMax.y == 0.5f) child->anchoredPosition.y += kExtraHeight * 0.5f;
    }
    if (frame.closeButton) frame.closeButton->GetNode()->anchoredPosition.y += kExtraHeight * 0.5f;

    // The rows go under whatever the card already holds in its middle (the language and progress
    // buttons), a small gap apart, so other rows added to the card never meet them.
    float lowest = 0.0f;
    // Finds the lowest bottom edge among the lifted children, taking each position as the child's
    // centre. Starting from 0 means the rows begin below the middle even if the card holds nothing
    // there.
    for (size_t i = 0; i < frame.body->ChildCount(); ++i) {
        const Node* child = frame.body->Child(i);
        if (child->anchorMin.y == 0.5f && child->anchorMax.y == 0.5f)
            lowest = std::min(lowest, child->anchoredPosition.y - child->sizeDelta.y * 0.5f);
    }
    // If the lowest child is 140 high and centred at -20, its edge is at -90, the first row's
    // centre at -90 - 22 - 55 = -167 and the second's at -299.
    const float firstRow = lowest - kRowGap - kRowSize.y * 0.5f;
    Node* icon = nullptr;
    Engine::Toggle* large = MakeRow(frame.body, "LargeText", firstRow, English() ? "Large text" : "Büyük yazı", &icon);
    Engine::Text* aa = UiKit::MakeLabel(icon, "Aa", "Aa", 44, Color::White(), Engine::FontStyle::Bold);
    (void)aa;
    // This call overwrites icon, so whatever belongs on the first row's tile has to be added
    // before it.
    Engine::Toggle* contrast = MakeRow(frame.body, "HighContrast", firstRow - kRowSize.y - kRowGap,
                                       English() ? "High contrast" : "Yüksek karşıtlık", &icon);
    // Half dark, half light: the sign of contrast.
    Node* half = UiKit::MakeNode(icon, "Half", {-18, 0}, {36, 60});
    auto* halfImage = half->AddComponent<Engine::Image>();
    halfImage->color = Color::White();
    halfImage->cornerRadius = 6;
    // The halves meet at the tile's centre, one spanning -36 to 0 and the other 0 to 36, within
    // the 84-wide disc.
    Node* other = UiKit::MakeNode(icon, "Other", {18, 0}, {36, 60});
    auto* otherImage = other->AddComponent<Engine::Image>();
    otherImage->color = Color::Hex(0x1B1240);
    otherImage->cornerRadius = 6;

    // Set without notifying, so that opening the dialog neither writes the settings nor plays a
    // click.
    large->SetIsOnWithoutNotify(LargeText());
    contrast->SetIsOnWithoutNotify(HighContrast());
    large->onValueChanged.AddListener([](bool on) {
        SetLargeText(on);
        UiSounds::PlayButtonClick();
    });
    contrast->onValueChanged.AddListener([](bool on) {
        SetHighContrast(on);
        UiSounds::PlayButtonClick();
    });
}

}  // namespace Core::Ui

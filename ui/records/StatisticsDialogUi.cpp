/*
 * Builds the statistics dialog as a grid of label and number tiles, and the menu button that opens
 * it. A tap on that button calls Open, which registers the template on first use and asks the
 * DialogController for the dialog; the template callback reads PlayerStatistics, formats the
 * figures and lays out the tiles. Nothing here refreshes a tile afterwards, so the numbers are
 * those of the moment the dialog was built. Closing goes through a one-shot flag and the shared
 * fader.
 */
#include "ui/records/StatisticsDialogUi.h"

#include <string>

#include "core/analytics/AnalyticsSink.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/stats/PlayerStatistics.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/storage/Templates.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;
using Core::Enums::StringKeys;
using Core::Localization::StringService;

namespace Core::Ui {

namespace {

// Column centres are 416 apart for tiles 400 wide, and rows 196 apart for tiles 180 high, so the
// gap is 16 units both ways. Change a tile size and its step together, or the tiles touch.
constexpr Vec2 kCardSize{940, 1480};
constexpr Vec2 kTileSize{400, 180};
constexpr float kColumnX = 208.0f;
constexpr float kTopRowY = 480.0f;
constexpr float kRowStep = 196.0f;

// "12.345": thousands grouped with a dot in Turkish, a comma in English.
std::string Grouped(int value) {
    // Negative counts are shown as 0, so no minus sign reaches the grouping loop.
    std::string digits = std::to_string(value < 0 ? 0 : value);
    const char separator = Localization::LanguageManager::GetLanguage() == Enums::GameLanguage::English ? ',' : '.';
    // Works from the right, so an insertion never shifts a position still to come: 1234567 gets a
    // separator at 4, then at 1, and reads 1,234,567 in English. Three digits start at i = 0 and
    // stay whole. The cast to int lets shorter numbers go negative instead of wrapping round.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), 1, separator);
    return digits;
}

// One day has its own sentence without a number; other values, 0 included, go into the counted
// form.
std::string StreakText(int days) {
    if (days == 1) return StringService::Get(StringKeys::BIR_GUN_SERI);
    return StringService::Get(StringKeys::X_GUN_SERI, std::to_string(days));
}

struct Figure {
    StringKeys label;
    std::string value;
    Color accent;
};

// Fills the grid row by row: index 5 gives column 1 and row 2, hence x = 208 and y = 480 - 2 * 196
// = 88.
void MakeTile(Node* body, int index, const Figure& figure) {
    const int column = index % 2;
    const int row = index / 2;
    const Vec2 position{column == 0 ? -kColumnX : kColumnX, kTopRowY - kRowStep * static_cast<float>(row)};
    const std::string name = std::string("Stat") + std::string(Enums::StringKeyName(figure.label));
    Image* tile = UiKit::MakePanel(body, name, position, kTileSize, Palette::PanelShade, 34);
    Node* node = tile->GetNode();
    // A coloured edge on the left ties each tile to its kind of figure.
    Image* edge = UiKit::MakePanel(node, "Edge", {-kTileSize.x / 2 + 12, 0}, {24, kTileSize.y - 36}, figure.accent, 12);
    (void)edge;
    Text* value = UiKit::MakeLabel(node, "Value", figure.value, 72, Palette::Ink);
    value->GetNode()->SetAnchors({0, 0.42f}, {1, 1});
    value->GetNode()->sizeDelta = {-70, -10};
    value->GetNode()->anchoredPosition = {10, -4};
    value->bestFit = true;
    value->minFontSize = 36;
    Text* label = UiKit::MakeLabel(node, "Label", StringService::Get(figure.label), 36, Color::Hex(0x3B2F5C, 0.72f),
                                   FontStyle::Medium);
    label->GetNode()->SetAnchors({0, 0}, {1, 0.44f});
    label->GetNode()->sizeDelta = {-70, -8};
    label->GetNode()->anchoredPosition = {10, 12};
    label->bestFit = true;
    label->minFontSize = 22;
}

}  // namespace

Node* StatisticsDialogUi::CreateTemplate(Node* parent) {
    DialogKit::Frame f =
        DialogKit::MakeDialog(parent, kTemplateName, kCardSize, StringService::Get(StringKeys::ISTATISTIKLER));
    auto* view = f.root->AddComponent<StatisticsDialogUi>();
    view->fader = f.fader;
    view->closeButton = f.closeButton;

    const Stats::PlayerStatistics s = Stats::PlayerStatistics::Read();
    const Figure figures[] = {
        {StringKeys::IST_COZULEN_BULMACA, Grouped(s.levelsSolved), Palette::Mint},
        {StringKeys::IST_GUNLUK_BULMACA, Grouped(s.dailyPuzzlesSolved), Palette::Sun},
        {StringKeys::IST_BULUNAN_KELIME, Grouped(s.wordsFound), Palette::Indigo},
        {StringKeys::IST_EKSTRA_KELIME, Grouped(s.extraWordsFound), Palette::Violet},
        {StringKeys::IST_IPUCU, Grouped(s.hintsUsed), Palette::Orchid},
        {StringKeys::IST_KARISTIRMA, Grouped(s.shufflesUsed), Palette::Orchid},
        {StringKeys::IST_KELIME_ACMA, Grouped(s.revealsUsed), Palette::Orchid},
        {StringKeys::IST_EN_UZUN_SERI, Grouped(s.longestCombo), Palette::Coral},
        {StringKeys::IST_KAZANILAN_ALTIN, Grouped(s.coinsEarned), Palette::Sun},
        {StringKeys::IST_HARCANAN_ALTIN, Grouped(s.coinsSpent), Palette::Sun},
        {StringKeys::IST_OYUN_SURESI, Stats::FormatPlayTime(s.secondsPlayed), Palette::Indigo},
        {StringKeys::IST_GUNLUK_SERI, StreakText(s.dailyStreak), Palette::Coral},
    };
    // The array order is the screen order. Twelve figures end in row 5 at y = -500; a thirteenth
    // would sit at -696 with its lower edge at -786, past half the card height of 740.
    int index = 0;
    for (const Figure& figure : figures) MakeTile(f.body, index++, figure);

    Ref<StatisticsDialogUi> ref(view);
    view->closeButton->onClick.AddListener([ref] {
        if (ref) ref->CloseButtonTapped();
    });
    return f.root;
}

// Gives null while there is no DialogController; the template stays registered for a later call.
Node* StatisticsDialogUi::Open() {
    const std::string path = DialogController::TemplatePath(kTemplateName);
    if (!Templates::Has(path)) Templates::Register(path, [](Node* parent) { return CreateTemplate(parent); });
    auto* dialogs = DialogController::Instance();
    return dialogs ? dialogs->OpenDialog(kTemplateName) : nullptr;
}

Button* StatisticsDialogUi::AddMenuButton(Node* safeArea) {
    UiKit::ChunkyButton b =
        UiKit::MakeChunkyButton(safeArea, "StatisticsButton", StringService::Get(StringKeys::ISTATISTIKLER), {0, -690},
                                {520, 150}, Palette::Indigo, Color::Hex(0x3451C7), 54);
    Node* labelNode = b.label->GetNode();
    labelNode->sizeDelta = {-170, -20};
    labelNode->anchoredPosition = {48, 4};
    b.label->bestFit = true;
    b.label->minFontSize = 30;
    Node* icon = Node::Create("Icon", b.face->GetNode());
    icon->SetAnchors({0, 0.5f}, {0, 0.5f});
    icon->sizeDelta = {84, 84};
    icon->anchoredPosition = {82, 4};
    icon->AddComponent<Image>("Sprites/Ui/Stats")->preserveAspect = true;
    b.button->onClick.AddListener([] {
        auto* screens = CanvasManager::Instance();
        // Taps while the CanvasManager is animating are dropped before the click sound; with no
        // CanvasManager the dialog still opens.
        if (screens && screens->isAnimating) return;
        UiSounds::PlayButtonClick();
        Open();
    });
    return b.button;
}

void StatisticsDialogUi::Start() {
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string(kTemplateName)}});
}

void StatisticsDialogUi::CloseButtonTapped() {
    if (closing) return;
    // Set before the fade starts and not reset here, so further taps during the fade do nothing.
    closing = true;
    if (auto* screens = CanvasManager::Instance()) screens->SendCurrentScreenLog();
    UiSounds::PlayButtonClick();
    DialogKit::CloseDialog(fader);
}

}  // namespace Core::Ui

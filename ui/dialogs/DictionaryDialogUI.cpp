/*
 * Builds the dictionary dialog and fills it with the player's progress toward the next coin
 * reward. CreateTemplate lays out the card once, leaves the number labels empty and stores
 * pointers to them in the view. Each time the dialog is enabled, ShowProgress reads the
 * checkpoints, points and reward from DataManager, gives them to the slider and writes the labels
 * from what the slider then holds. A tap on the close button passes through ExitButtonTapped to
 * the shared closing path in DialogKit, which fades the dialog, frees the controller for the next
 * one and destroys the node.
 */
#include "ui/dialogs/DictionaryDialogUI.h"

#include <cmath>
#include <string>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/localization/StringSetter.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Slider.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;
using Core::Localization::StringService;

namespace Core::Ui {

namespace {

constexpr Vec2 kCardSize{860, 1040};
constexpr Vec2 kBarSize{640, 90};
// The fill sits inside the track's rim.
constexpr float kBarRim = 10.0f;

// A bold label over a darker copy of itself a few units lower, so it reads on the gold fill and
// on the dark track alike.
struct ShadowedLabel {
    Text* face = nullptr;
    Text* shadow = nullptr;
};
ShadowedLabel MakeShadowedLabel(Node* parent, const std::string& name, float size, Color color, Color shadow) {
    Node* holder = UiKit::MakeStretched(parent, name);
    ShadowedLabel out;
    // The shadow is created before the face so that it lies behind it. Both start empty, and
    // whoever changes one text must change the other too.
    out.shadow = UiKit::MakeLabel(holder, "Shadow", "", size, shadow);
    out.shadow->GetNode()->anchoredPosition = {0, -4};
    out.face = UiKit::MakeLabel(holder, "Face", "", size, color);
    return out;
}

// The progress bar: a deep violet track and a striped gold fill cut to the value.
Slider* MakeProgressBar(Node* parent, Vec2 position) {
    Node* bar = UiKit::MakeNode(parent, "Slider", position, kBarSize);
    Node* track = UiKit::MakeStretched(bar, "Track");
    track->AddComponent<Image>("Sprites/Dictionary/BarTrack");
    Node* area = UiKit::MakeStretched(bar, "FillArea");
    // Takes the rim off on every side: 640 by 90 becomes 620 by 70.
    area->sizeDelta = {-2 * kBarRim, -2 * kBarRim};
    area->anchoredPosition = {0, 3};
    Node* fill = UiKit::MakeStretched(area, "Fill");
    auto* fillImage = fill->AddComponent<Image>("Sprites/Dictionary/BarFill");
    // A filled image shows a part of the sprite instead of being resized, so the stripes keep
    // their shape at any value.
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;

    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->interactable = false;
    // The slider is not interactable, and with tinting off that state cannot change the bar's
    // colours.
    slider->tintEnabled = false;
    slider->SetWholeNumbers(true);
    return slider;
}

}  // namespace

Node* DictionaryDialogUI::CreateTemplate(Node* parent) {
    // The close button is on by default in MakeDialog, which is why f.closeButton can be used
    // below without a null check.
    DialogKit::Frame f = DialogKit::MakeDialog(parent, "DictionaryDialog", kCardSize,
                                               StringService::Get(Enums::StringKeys::SOZLUK_USTASI));
    auto* view = f.root->AddComponent<DictionaryDialogUI>();
    view->fader = f.fader;
    view->closeButton = f.closeButton;
    view->titleText = f.title;
    // The key is given twice, once for the first text and once to the StringSetter. Keep the two
    // the same, here and for the description.
    f.title->GetNode()->AddComponent<Localization::StringSetter>(Enums::StringKeys::SOZLUK_USTASI);
    Node* body = f.body;

    // The book on a soft halo with a few sparkles around it.
    Node* hero = UiKit::MakeNode(body, "Hero", {0, 255}, {320, 320});
    // Each radius is half the panel's side (150 of 300, 118 of 236), which makes the panels
    // circles.
    UiKit::MakePanel(hero, "Halo", {0, 0}, {300, 300}, Palette::PanelShade, 150);
    UiKit::MakePanel(hero, "HaloInner", {0, 0}, {236, 236}, Color::Hex(0xF6F3FF), 118);
    UiKit::MakeSprite(hero, "Book", "Sprites/Dictionary/Book", {0, 6}, {250, 250});
    UiKit::MakeSprite(hero, "SparkleLeft", "Sprites/Ui/Star", {-150, 90}, {54, 54});
    UiKit::MakeSprite(hero, "SparkleRight", "Sprites/Ui/Star", {158, 40}, {40, 40});
    UiKit::MakeSprite(hero, "SparkleLow", "Sprites/Ui/Star", {-128, -96}, {32, 32});

    view->descriptionText = UiKit::MakeLabel(body, "Description",
                                             StringService::Get(Enums::StringKeys::EKSTRA_KELIMELERLE_ALTIN_KAZANIRSIN),
                                             50, Palette::Ink, FontStyle::Medium);
    view->descriptionText->wrap = true;
    view->descriptionText->GetNode()->AddComponent<Localization::StringSetter>(
        Enums::StringKeys::EKSTRA_KELIMELERLE_ALTIN_KAZANIRSIN);
    Node* description = view->descriptionText->GetNode();
    // Labels come stretched to their parent, where sizeDelta would be added to the parent's size.
    // With both anchors at the centre it is the label's real size, and the position counts from
    // the middle of the body.
    description->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    description->sizeDelta = {720, 140};
    description->anchoredPosition = {0, 45};

    // The bar ends in the coin it leads to.
    view->slider = MakeProgressBar(body, {-30, -95});
    Node* bar = view->slider->GetNode();
    ShadowedLabel count = MakeShadowedLabel(bar, "Count", 50, Color::White(), Color::Hex(0x2B1B7A, 0.85f));
    view->countText = count.face;
    view->countShadowText = count.shadow;
    // The coin is centred 8 units past the bar's right end. With the bar shifted 30 to the left,
    // bar and coin together span -350 to 364 in the body, so the pair looks centred.
    Node* goal = UiKit::MakeNode(bar, "Goal", {kBarSize.x * 0.5f + 8, 2}, {132, 132});
    UiKit::MakePanel(goal, "Ring", {0, 0}, {132, 132}, Color::White(), 66);
    UiKit::MakeSprite(goal, "Coin", "Sprites/Ui/Coin", {0, 2}, {112, 112});

    view->remainedLetterText = UiKit::MakeLabel(body, "RemainedLetters", "", 50, Palette::Violet);
    Node* remained = view->remainedLetterText->GetNode();
    remained->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    remained->sizeDelta = {720, 70};
    remained->anchoredPosition = {0, -200};

    // The reward: a cream pill with the coin and its amount.
    Node* reward = UiKit::MakeNode(body, "Reward", {0, -325}, {360, 132});
    UiKit::MakePanel(reward, "Lip", {0, -7}, {360, 132}, Color::Hex(0xF0C76A), 50);
    UiKit::MakePanel(reward, "Face", {0, 0}, {360, 132}, Palette::Cream, 50);
    UiKit::MakeSprite(reward, "CoinIcon", "Sprites/Ui/Coin", {-100, 2}, {104, 104});
    Text* plus = UiKit::MakeLabel(reward, "Plus", "+", 70, Color::Hex(0xE8870A));
    plus->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    plus->GetNode()->sizeDelta = {50, 110};
    // The coin icon ends at x = -48 and the plus box starts at -47, so widening either one makes
    // them overlap.
    plus->GetNode()->anchoredPosition = {-22, 4};
    view->coinText = UiKit::MakeLabel(reward, "CoinText", "", 76, Color::Hex(0xE8870A));
    Node* coin = view->coinText->GetNode();
    coin->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    coin->sizeDelta = {160, 110};
    coin->anchoredPosition = {66, 4};

    Ref<DictionaryDialogUI> ref(view);
    // The listener holds a Ref, not the bare pointer, so a tap that arrives after the view is gone
    // does nothing.
    view->closeButton->onClick.AddListener([ref] {
        if (ref) ref->ExitButtonTapped();
    });
    return f.root;
}

void DictionaryDialogUI::Awake() {
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string(kScreenName)}});
}

void DictionaryDialogUI::OnEnable() {
    // Read on every enable, not when the dialog is built: it may have waited in the queue while
    // the points changed.
    ShowProgress();
    // The book gives a little hop as the card comes in.
    if (Node* book = GetNode()->FindDeep("Book")) {
        // A tween left from an earlier enable would fight over the same scale. The new one holds
        // the book at 0.7 for 0.15 seconds, then grows it past full size and back to 1.
        KillTweens(book);
        book->localScale = {0.7f, 0.7f};
        TweenScale(book, 1.0f, 0.45f).SetDelay(0.15f).SetEase(Ease::OutBack);
    }
}

void DictionaryDialogUI::ShowProgress() {
    Data::DataManager* data = Data::DataManager::Instance();
    if (!data || !slider) return;
    const float minimum = static_cast<float>(data->GetPreviousDictionaryCheckpoint());
    const float maximum = static_cast<float>(data->GetNextDictionaryCheckpoint());
    // The range goes in before the value, so that the value is held to the new limits and not to
    // the old ones.
    slider->SetRange(minimum, maximum);
    slider->SetValueWithoutNotify(static_cast<float>(data->GetCurrentDictionaryPoints()));
    // The labels use the slider's value, not the raw points, so they agree with the bar. With
    // checkpoints 20 and 50 and 35 points, the bar is half full, 15 letters remain and the count
    // reads "35/50": the count starts from zero, the bar from the previous checkpoint.
    const int value = static_cast<int>(std::lround(slider->Value()));
    const int remained = static_cast<int>(std::lround(slider->MaxValue() - slider->Value()));
    coinText->text = std::to_string(data->GetDictionaryMasterCoinReward());
    remainedLetterText->text = StringService::Get(Enums::StringKeys::X_HARF_KALDI, remained);
    countText->text = std::to_string(value) + "/" + std::to_string(static_cast<int>(std::lround(maximum)));
    countShadowText->text = countText->text;
}

void DictionaryDialogUI::ExitButtonTapped() {
    // Stops a second tap during the fade from sending the log and playing the click again. The
    // flag is never cleared, since the dialog is destroyed after closing.
    if (closing) return;
    closing = true;
    if (auto* screens = CanvasManager::Instance()) screens->SendCurrentScreenLog();
    UiSounds::PlayButtonClick();
    DialogKit::CloseDialog(fader);
}

}  // namespace Core::Ui

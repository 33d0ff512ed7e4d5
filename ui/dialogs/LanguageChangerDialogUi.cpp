/*
 * Builds the language choice dialog, applies the player's pick, and fills the settings button that
 * shows the current language. CreateTemplate lays out two rows and wires their taps; Start then
 * writes the title and marks the row of the language in use. A tap on either row runs through
 * ChangeLanguage, which closes the dialog when nothing would change and otherwise hands over to
 * LanguageChanger. Both ways out share the closing flag, so only the first accepted tap counts.
 */
#include "ui/dialogs/LanguageChangerDialogUi.h"

#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/localization/LanguageChanger.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;

namespace Core::Ui {

namespace {

constexpr Vec2 kCardSize{860, 660};

// One choice: the flag, the language's own name and the check mark (returned).
Node* MakeChoice(Node* body, Button*& button, Enums::GameLanguage language, float y) {
    const char* name = language == Enums::GameLanguage::English ? "EnglishButton" : "TurkishButton";
    button = DialogKit::MakeOptionRow(body, name, {0, y}, {700, 150});
    Node* row = button->GetNode();
    DialogKit::MakeFlag(row, "Flag", language, {-270, 3}, 108);
    Text* label = UiKit::MakeLabel(row, "Name", DialogKit::LanguageName(language), 60, Palette::Ink);
    label->GetNode()->sizeDelta = {-300, -30};
    label->GetNode()->anchoredPosition = {-10, 3};
    Node* check = UiKit::MakeNode(row, "CheckMark", {280, 3}, {92, 92});
    auto* disc = check->AddComponent<Image>();
    disc->color = Palette::Mint;
    // Half of the 92 unit side, which rounds the square into a full disc.
    disc->cornerRadius = 46;
    Node* tick = Node::Create("Tick", check);
    tick->Stretch(16);
    tick->AddComponent<Image>("Sprites/Ui/Check")->preserveAspect = true;
    return check;
}

}  // namespace

Node* LanguageChangerDialogUi::CreateTemplate(Node* parent) {
    DialogKit::Frame f = DialogKit::MakeDialog(parent, "LanguageChangerDialog", kCardSize, "");
    auto* view = f.root->AddComponent<LanguageChangerDialogUi>();
    view->fader = f.fader;
    view->titleText = f.title;
    view->exitButton = f.closeButton;
    // With rows 150 high, the offsets 100 and -90 lie 190 apart and leave a gap of 40 between the
    // two choices.
    view->turkishCheckMark = MakeChoice(f.body, view->turkishButton, Enums::GameLanguage::Turkish, 100);
    view->englishCheckMark = MakeChoice(f.body, view->englishButton, Enums::GameLanguage::English, -90);

    // The listeners hold a Ref and test it before use, so a tap that arrives after the component
    // is gone does nothing.
    Ref<LanguageChangerDialogUi> ref(view);
    view->turkishButton->onClick.AddListener([ref] {
        if (ref) ref->TurkishButtonTapped();
    });
    view->englishButton->onClick.AddListener([ref] {
        if (ref) ref->EnglishButtonTapped();
    });
    view->exitButton->onClick.AddListener([ref] {
        if (ref) ref->ExitButtonTapped();
    });
    return f.root;
}

void LanguageChangerDialogUi::Start() {
    titleText->text = Localization::StringService::Get(Enums::StringKeys::DIL_DEGISTIR);
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string("LanguageChangerDialog")}});
    // Exactly one mark shows, since any language other than English falls to the Turkish row.
    bool english = Localization::LanguageManager::GetLanguage() == Enums::GameLanguage::English;
    englishCheckMark->SetActive(english);
    turkishCheckMark->SetActive(!english);
}

void LanguageChangerDialogUi::ChangeLanguage(Enums::GameLanguage newLanguage) {
    if (closing) return;
    if (newLanguage == Localization::LanguageManager::GetLanguage()) {
        // closing must still be false here: ExitButtonTapped tests the same flag and would return
        // without closing the dialog.
        ExitButtonTapped();
        return;
    }
    // From here on, taps on the rows and on the exit button are ignored while the switch is under
    // way.
    closing = true;
    UiSounds::PlayButtonClick();
    // The restart rebuilds every screen in the new language; nothing here needs closing first.
    Localization::LanguageChanger::ChangeLanguage(newLanguage);
}

void LanguageChangerDialogUi::ExitButtonTapped() {
    if (closing) return;
    closing = true;
    if (auto* screens = CanvasManager::Instance()) screens->SendCurrentScreenLog();
    UiSounds::PlayButtonClick();
    DialogKit::CloseDialog(fader);
}

void LanguageChangerButtonUi::Awake() {
    if (Data::DataManager::IsFallingWordsMechanics()) GetNode()->SetActive(false);
}

void LanguageChangerButtonUi::Start() {
    Enums::GameLanguage language = Localization::LanguageManager::GetLanguage();
    if (flag) flag->SetSprite(DialogKit::FlagSprite(language));
    if (label) label->text = DialogKit::LanguageName(language);
}

}  // namespace Core::Ui

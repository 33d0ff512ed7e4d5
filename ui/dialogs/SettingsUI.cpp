/*
 * Builds the settings dialog and ties its switches to mute flags in the preferences store. The
 * flags are stored inverted: a switch that is on means a flag that is not 1. CreateTemplate
 * assembles the card and connects the listeners, and Start then brings switches and pictures in
 * line with the store. A toggle handler flips the stored flag, corrects the switch if it disagrees
 * and redraws the pictures from the store. The language and close buttons both end the dialog and
 * share one guard against a second tap.
 */
#include "ui/dialogs/SettingsUI.h"

#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/data/GameContext.h"
#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/Toggle.h"
#include "engine/storage/Preferences.h"
#include "ui/CanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/CustomLevelSetter.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/LanguageChangerDialogUi.h"
#include "ui/dialogs/ReadabilitySettings.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/records/ProgressTransferDialogUi.h"

using namespace Engine;
using Core::Localization::StringService;

namespace Core::Ui {

namespace {

constexpr Vec2 kCardSize{860, 1100};
// Columns stand at -250, 0 and 250, which leaves 100 between the 150-wide tiles.
constexpr float kColumnX = 250.0f;

// A key that was never written counts as not muted, so music, sounds and haptics begin switched
// on.
bool Muted(std::string_view key) {
    return Preferences::Instance().GetInt(key, 0) == 1;
}

// The switch follows the stored flag; one that already agrees keeps its slide going.
void Match(Toggle* toggle, std::string_view key) {
    // Equal values mean disagreement, since on is the opposite of muted. With the switch on and
    // the flag at 1, both sides are true and the switch is set to off.
    if (toggle->IsOn() == Muted(key)) toggle->SetIsOnWithoutNotify(!Muted(key));
}

Toggle* MakeSwitch(Node* parent, const char* name, Vec2 position) {
    Toggle* t = Toggle::CreateSwitch(parent, name, {176, 96});
    t->GetNode()->anchoredPosition = position;
    t->trackOnColor = Palette::Mint;
    t->trackOffColor = Color::Hex(0xCFC8E8);
    return t;
}

}  // namespace

Node* SettingsUI::CreateTemplate(Node* parent) {
    DialogKit::Frame f =
        DialogKit::MakeDialog(parent, "SettingsDialog", kCardSize, StringService::Get(Enums::StringKeys::AYARLAR));
    auto* view = f.root->AddComponent<SettingsUI>();
    view->fader = f.fader;
    view->closeButton = f.closeButton;
    Node* body = f.body;

    // The three switches, each under the picture of what it silences.
    struct Column {
        const char* name;
        const char* sprite;
        Color color;
        float x;
    };
    const Column columns[] = {{"Music", "Sprites/Ui/Music", Palette::Violet, -kColumnX},
                              {"Sounds", "Sprites/Ui/Sound", Palette::Indigo, 0.0f},
                              {"Haptics", "Sprites/Ui/Vibration", Palette::Coral, kColumnX}};
    Image* pictures[3];
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        const Column& c = columns[i];
        // The returned image is the glyph, not the tile; RefreshPictures reaches the tile through
        // the glyph's parent.
        pictures[i] =
            DialogKit::MakeIconTile(body, std::string(c.name) + "Picture", c.sprite, {c.x, 215}, 150, c.color);
        toggles[i] = MakeSwitch(body, (std::string(c.name) + "Toggle").c_str(), {c.x, 50});
    }
    view->musicPicture = pictures[0];
    view->soundsPicture = pictures[1];
    view->hapticsPicture = pictures[2];
    view->musicToggle = toggles[0];
    view->soundsToggle = toggles[1];
    view->hapticsToggle = toggles[2];

    Image* divider = UiKit::MakePanel(body, "Divider", {0, -55}, {700, 6}, Palette::PanelShade, 3);
    (void)divider;

    // The language: the flag and the name of the language being played.
    Button* language = DialogKit::MakeOptionRow(body, "LanguageButton", {0, -170}, {700, 140});
    Node* row = language->GetNode();
    // The row starts with the Turkish flag and an empty name; the LanguageChangerButtonUi added
    // below is handed both the flag and the label.
    DialogKit::MakeFlag(row, "LanguageFlag", Enums::GameLanguage::Turkish, {-275, 3}, 100);
    Text* name = UiKit::MakeLabel(row, "LanguageName", "", 56, Palette::Ink);
    name->GetNode()->sizeDelta = {-300, -30};
    name->GetNode()->anchoredPosition = {-10, 3};
    Node* globe = UiKit::MakeNode(row, "Globe", {280, 3}, {84, 84});
    auto* globeDisc = globe->AddComponent<Image>();
    globeDisc->color = Palette::Violet;
    globeDisc->cornerRadius = 42;
    Node* globeIcon = Node::Create("Icon", globe);
    // An inset of 14 on every side leaves the globe 56 of the disc's 84 units.
    globeIcon->Stretch(14);
    globeIcon->AddComponent<Image>("Sprites/Ui/Globe")->preserveAspect = true;
    auto* languageView = row->AddComponent<LanguageChangerButtonUi>();
    // Depends on MakeFlag creating a node named "Flag" that carries an Image; renaming it there
    // breaks this lookup.
    languageView->flag = row->FindDeep("Flag")->GetComponent<Image>();
    languageView->label = name;
    view->languageButton = language;

    ProgressTransferDialogUi::AddSettingsButtons(body, {0, -270}, view->fader);

    view->versionText = UiKit::MakeLabel(body, "Version", "", 36, Color::Hex(0x3B2F5C, 0.45f), FontStyle::Medium);
    // Anchored along the card's bottom edge, 100 in from either side and 30 up. This also keeps
    // the label out of the shift that AddRows applies to children anchored at mid-height.
    view->versionText->GetNode()->SetAnchors({0, 0}, {1, 0});
    view->versionText->GetNode()->pivot = {0.5f, 0.0f};
    view->versionText->GetNode()->sizeDelta = {-200, 70};
    view->versionText->GetNode()->anchoredPosition = {0, 30};
    view->versionText->text = StringService::Get(Enums::StringKeys::VERSIYON) + " " + Data::GameContext::AppVersion();

    // Has to come after the language and progress buttons, because AddRows lifts and measures what
    // the card holds at that moment and places its rows below it.
    ReadabilitySettings::AddRows(f);

    // The two hidden buttons of the developer's level and variant setter: the title and the version.
    CustomLevelSetter::Create(f.band, DebugButtonType::Level, "LevelSetterButton");
    CustomLevelSetter::Create(view->versionText->GetNode(), DebugButtonType::Variant, "VariantSetterButton");

    Ref<SettingsUI> ref(view);
    // The switch's new value is ignored: the handler works from the stored flag, so the store
    // decides and the switch follows.
    view->musicToggle->onValueChanged.AddListener([ref](bool) {
        if (ref) ref->MusicToggleTapped();
    });
    view->soundsToggle->onValueChanged.AddListener([ref](bool) {
        if (ref) ref->SoundsToggleTapped();
    });
    view->hapticsToggle->onValueChanged.AddListener([ref](bool) {
        if (ref) ref->HapticsToggleTapped();
    });
    language->onClick.AddListener([ref] {
        if (ref) ref->LanguageButtonTapped();
    });
    view->closeButton->onClick.AddListener([ref] {
        if (ref) ref->CloseButtonTapped();
    });
    return f.root;
}

void SettingsUI::Start() {
    // Done here and not in CreateTemplate, so the dialog shows the flags as they are when it
    // starts.
    ShowStoredFlags();
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string("SettingsDialog")}});
}

void SettingsUI::ShowStoredFlags() {
    // Notifying here would run the tapped handlers, and each of them flips its flag, so merely
    // showing the dialog would change the settings.
    musicToggle->SetIsOnWithoutNotify(!Muted(Data::PrefKeys::MuteMusic));
    soundsToggle->SetIsOnWithoutNotify(!Muted(Data::PrefKeys::MuteSounds));
    hapticsToggle->SetIsOnWithoutNotify(!Muted(Data::PrefKeys::MuteHaptics));
    RefreshPictures();
}

void SettingsUI::RefreshPictures() {
    // Reads the store and not the switches, so a handler must write its flag before calling this.
    musicPicture->SetSprite(Muted(Data::PrefKeys::MuteMusic) ? "Sprites/Ui/MusicOff" : "Sprites/Ui/Music");
    soundsPicture->SetSprite(Muted(Data::PrefKeys::MuteSounds) ? "Sprites/Ui/SoundOff" : "Sprites/Ui/Sound");
    hapticsPicture->SetSprite(Muted(Data::PrefKeys::MuteHaptics) ? "Sprites/Ui/VibrationOff" : "Sprites/Ui/Vibration");
    // A muted row's tile goes pale, so the state reads at a glance.
    auto tint = [](Image* glyph, bool muted) {
        // The glyph's parent is the tile, so the whole tile shrinks to 94 percent while only the
        // glyph fades.
        if (Node* face = glyph->GetNode()->Parent()) face->localScale = muted ? Vec2{0.94f, 0.94f} : Vec2{1, 1};
        glyph->color.a = muted ? 0.75f : 1.0f;
    };
    tint(musicPicture, Muted(Data::PrefKeys::MuteMusic));
    tint(soundsPicture, Muted(Data::PrefKeys::MuteSounds));
    tint(hapticsPicture, Muted(Data::PrefKeys::MuteHaptics));
}

void SettingsUI::MusicToggleTapped() {
    auto& prefs = Preferences::Instance();
    if (Muted(Data::PrefKeys::MuteMusic)) {
        // The flag is cleared before the music call, so anything that reads it from there on sees
        // the new setting. The other two handlers keep the same order.
        prefs.SetInt(Data::PrefKeys::MuteMusic, 0);
        UiSounds::PlayMusic(false, false);
    } else {
        prefs.SetInt(Data::PrefKeys::MuteMusic, 1);
        UiSounds::PauseMusic();
    }
    // After an ordinary tap the switch has already moved: it went off, the flag became 1, and
    // Match leaves it alone. It steps in only when the handler ran without the switch changing.
    Match(musicToggle, Data::PrefKeys::MuteMusic);
    RefreshPictures();
}

void SettingsUI::SoundsToggleTapped() {
    auto& prefs = Preferences::Instance();
    if (Muted(Data::PrefKeys::MuteSounds)) {
        prefs.SetInt(Data::PrefKeys::MuteSounds, 0);
        // A click confirms that sounds are back; switching them off stays silent.
        UiSounds::PlayButtonClick();
    } else {
        prefs.SetInt(Data::PrefKeys::MuteSounds, 1);
    }
    Match(soundsToggle, Data::PrefKeys::MuteSounds);
    RefreshPictures();
}

void SettingsUI::HapticsToggleTapped() {
    auto& prefs = Preferences::Instance();
    if (Muted(Data::PrefKeys::MuteHaptics)) {
        prefs.SetInt(Data::PrefKeys::MuteHaptics, 0);
        // A light pulse lets the player feel that haptics are on again.
        UiSounds::LightHaptic();
    } else {
        prefs.SetInt(Data::PrefKeys::MuteHaptics, 1);
    }
    Match(hapticsToggle, Data::PrefKeys::MuteHaptics);
    RefreshPictures();
}

void SettingsUI::LanguageButtonTapped() {
    if (closing) return;
    closing = true;
    // The language dialog is requested before this one starts to fade. Without a controller the
    // request is skipped, but the settings still close.
    if (auto* controller = DialogController::Instance()) controller->OpenLanguageChangerDialog();
    UiSounds::PlayButtonClick();
    DialogKit::CloseDialog(fader);
}

void SettingsUI::CloseButtonTapped() {
    if (closing) return;
    closing = true;
    // Start reported this dialog as the screen, so on leaving the canvas manager is asked to log
    // the current one again. The language route skips this, as another dialog follows.
    if (auto* screens = CanvasManager::Instance()) screens->SendCurrentScreenLog();
    UiSounds::PlayButtonClick();
    DialogKit::CloseDialog(fader);
}

}  // namespace Core::Ui

// The settings dialog's switches, its buttons, and the hidden level and variant setter it carries.
#include <gtest/gtest.h>

#include "core/localization/LanguageManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Text.h"
#include "engine/scene/Toggle.h"
#include "tests/ui/UiFixture.h"
#include "ui/dialogs/BubbleRoom.h"
#include "ui/dialogs/CustomLevelSetterUi.h"
#include "ui/dialogs/LanguageChangerDialogUi.h"
#include "ui/dialogs/SettingsUI.h"
#include "ui/dialogs/ToastUI.h"

namespace {

using Core::Ui::SettingsUI;

// Each test starts on the settled menu of level index 5 with an empty event list. Dialogs are
// opened either through the header's button or directly on the dialog controller, and the results
// are read from the stored preferences, the audio and haptics counters and the dialog's own
// controls.
class SettingsDialogTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BuildScreens(5);
        SettleScreens();
        events.clear();
    }
    // The 0.8 s lets the dialog finish opening before its controls are tapped. Returns null when
    // no dialog is open or another kind is, so callers assert on the result first.
    SettingsUI* OpenSettings() {
        Tap(header->settingsButton->GetNode());
        StepSeconds(0.8f);
        Engine::Node* dialog = dialogs->CurrentDialog();
        return dialog ? dialog->GetComponent<SettingsUI>() : nullptr;
    }
    // A key that was never written reads as 0, which for the mute flags means not muted.
    int Flag(const char* key) { return Engine::Preferences::Instance().GetInt(key, 0); }
    // Compares the whole message and sees only toasts that are still up, so it has to be called
    // soon after the action.
    bool ToastShown(const std::string& text) {
        for (auto* t : dialogs->ActiveToasts())
            if (t->Message() == text) return true;
        return false;
    }
};

TEST_F(SettingsDialogTest, SwitchesShowAndFlipTheStoredFlags) {
    // Stored before the dialog opens, because the switches take their first state from these
    // flags. The sense is reversed: muteSounds 1 shows the sounds switch off, while the unset
    // music flag shows its switch on.
    Engine::Preferences::Instance().SetInt("muteSounds", 1);
    Engine::Preferences::Instance().SetInt("muteHaptics", 1);
    SettingsUI* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Count("dialogStarted"), 1);
    EXPECT_TRUE(settings->musicToggle->IsOn());
    EXPECT_FALSE(settings->soundsToggle->IsOn());
    EXPECT_FALSE(settings->hapticsToggle->IsOn());
    EXPECT_EQ(settings->soundsPicture->GetSprite(), "Sprites/Ui/SoundOff");

    // Music off pauses the piece; on again starts the menu piece.
    audio->PlayMusic("MenuMusic", 0.4f);
    Tap(settings->musicToggle->GetNode());
    EXPECT_EQ(Flag("muteMusic"), 1);
    EXPECT_TRUE(audio->IsMusicPaused());
    EXPECT_EQ(settings->musicPicture->GetSprite(), "Sprites/Ui/MusicOff");
    Tap(settings->musicToggle->GetNode());
    EXPECT_EQ(Flag("muteMusic"), 0);
    EXPECT_FALSE(audio->IsMusicPaused());
    EXPECT_EQ(audio->CurrentMusic(), "MenuMusic");

    // Sounds back on click at once; going quiet is silent.
    int clicks = audio->PlayCount("ButtonClick");
    Tap(settings->soundsToggle->GetNode());
    EXPECT_EQ(Flag("muteSounds"), 0);
    EXPECT_TRUE(settings->soundsToggle->IsOn());
    // Measured against the count taken just before, so clicks from earlier taps don't matter.
    EXPECT_EQ(audio->PlayCount("ButtonClick"), clicks + 1);
    Tap(settings->soundsToggle->GetNode());
    EXPECT_EQ(Flag("muteSounds"), 1);
    EXPECT_EQ(audio->PlayCount("ButtonClick"), clicks + 1);

    // Haptics back on give one light pulse.
    Tap(settings->hapticsToggle->GetNode());
    EXPECT_EQ(Flag("muteHaptics"), 0);
    EXPECT_EQ(haptics->Count(Engine::HapticPulse::Light), 1);
    Tap(settings->hapticsToggle->GetNode());
    EXPECT_EQ(Flag("muteHaptics"), 1);
    // Total covers every kind of pulse, so switching haptics off must not have given even a
    // different one.
    EXPECT_EQ(haptics->Total(), 1);
}

TEST_F(SettingsDialogTest, CloseAndLanguageButtonsCloseTheDialog) {
    SettingsUI* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    // Turns false when the dialog's node is destroyed, which tells a closed dialog from one that
    // is merely hidden.
    Engine::Ref<Engine::Node> first(settings->GetNode());
    Tap(settings->closeButton->GetNode());
    StepSeconds(0.4f);
    EXPECT_FALSE(dialogs->IsDialogOpen());
    EXPECT_FALSE(first);

    // The language button: the settings go and the language dialog follows.
    settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    Tap(settings->languageButton->GetNode());
    // Long enough for the settings to close and the next dialog to become current; the further 0.8
    // s below lets that one finish opening.
    StepSeconds(0.4f);
    Engine::Node* next = dialogs->CurrentDialog();
    ASSERT_NE(next, nullptr);
    auto* language = next->GetComponent<Core::Ui::LanguageChangerDialogUi>();
    ASSERT_NE(language, nullptr);
    StepSeconds(0.8f);
    EXPECT_TRUE(language->turkishCheckMark->ActiveSelf());
    EXPECT_FALSE(language->englishCheckMark->ActiveSelf());
    EXPECT_EQ(language->titleText->text, "Dil Değiştir");

    // Choosing the language being played only closes the dialog.
    Tap(language->turkishButton->GetNode());
    StepSeconds(0.4f);
    EXPECT_FALSE(dialogs->IsDialogOpen());
    EXPECT_EQ(Core::Localization::LanguageManager::GetLanguage(), Core::Enums::GameLanguage::Turkish);
}

TEST_F(SettingsDialogTest, TheTenthHiddenTapOpensTheCustomLevelSetter) {
    SettingsUI* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    Engine::Node* level = settings->GetNode()->FindDeep("LevelSetterButton");
    Engine::Node* variant = settings->GetNode()->FindDeep("VariantSetterButton");
    ASSERT_TRUE(level && variant);
    // Both hidden buttons feed one counter, kept in the preferences: 5 + 4 = 9 taps, one short of
    // opening. Click() calls the button directly, without going through the pointer.
    for (int i = 0; i < 5; ++i) level->GetComponent<Engine::Button>()->Click();
    for (int i = 0; i < 4; ++i) variant->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(Flag("CustomLevelSetter"), 9);
    EXPECT_EQ(dialogs->dialogQueue.size(), 0u);
    // The tenth tap goes through the real pointer path. It sets the counter back to 0 and, being
    // on the variant button, decides which kind of number the setter will ask for.
    Tap(variant);
    EXPECT_EQ(Flag("CustomLevelSetter"), 0);
    EXPECT_EQ(Core::Ui::CustomLevelSetter::lastTappedDebugButton, Core::Ui::DebugButtonType::Variant);
    StepSeconds(0.5f);
    Engine::Node* setter = dialogs->CurrentDialog();
    ASSERT_NE(setter, nullptr);
    EXPECT_NE(setter->GetComponent<Core::Ui::CustomLevelSetterUi>(), nullptr);
}

TEST_F(SettingsDialogTest, NineTapsAndAClosedDialogStartTheCountAgain) {
    SettingsUI* settings = OpenSettings();
    Engine::Node* level = settings->GetNode()->FindDeep("LevelSetterButton");
    for (int i = 0; i < 9; ++i) level->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(Flag("CustomLevelSetter"), 9);
    settings->CloseButtonTapped();
    StepSeconds(0.4f);
    // If closing kept the 9, a single stray tap in the next settings dialog would open the setter.
    EXPECT_EQ(Flag("CustomLevelSetter"), 0);
}

TEST_F(SettingsDialogTest, VariantCodesForceTheirVariantAndAnythingElseIsRefused) {
    // Set by hand in place of the ten hidden taps; this static value makes the setter read the
    // typed number as a variant code.
    Core::Ui::CustomLevelSetter::lastTappedDebugButton = Core::Ui::DebugButtonType::Variant;
    struct Case {
        std::string typed;
        const char* key;
        const char* stored;
        std::vector<std::string> toasts;
    };
    // The rows share one store and depend on their order: the two refused inputs expect B because
    // the first row stored it, which shows that a refusal leaves the old value alone. A lone minus
    // sign isn't a number and must raise both messages.
    const std::vector<Case> cases = {
        {"4718302", "point_system_type", "B", {"PointSystem variant B is set."}},
        {"7142634", "ticket_system_exp", "D", {"TicketSystemType variant D is set."}},
        {"1234567", "point_system_type", "B", {"Geçersiz kod."}},
        {"-", "point_system_type", "B", {"Lütfen geçerli bir numara girin.", "Geçersiz kod."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Engine::Node* dialog = dialogs->OpenCustomLevelSetterDialog();
        StepSeconds(0.8f);
        // Makes sure the dialog opened at once and isn't waiting behind one from the previous row.
        ASSERT_EQ(dialogs->CurrentDialog(), dialog);
        auto* setter = dialog->GetComponent<Core::Ui::CustomLevelSetterUi>();
        setter->numberField->SetText(c.typed);
        Tap(setter->confirmButton->GetNode());
        // Read right after the tap, before any more time passes and the toasts can go.
        for (const auto& t : c.toasts) EXPECT_TRUE(ToastShown(t)) << t;
        EXPECT_EQ(Engine::Preferences::Instance().GetString(c.key), c.stored);
        StepSeconds(0.4f);
        EXPECT_FALSE(dialogs->IsDialogOpen());
        // The last two rows expect the same refusal message, and ToastShown couldn't tell a toast
        // left over from the row before from a new one.
        StepSeconds(3.0f);
    }
    // This number is beyond the range of a 32-bit integer, so it must give no value rather than a
    // wrapped one.
    EXPECT_FALSE(Core::Ui::CustomLevelSetterUi::ParseWholeNumber("99999999999", nullptr).has_value());
    EXPECT_EQ(Core::Ui::CustomLevelSetterUi::ParseWholeNumber("-12", nullptr), -12);
}

}  // namespace

namespace {

// Several features add rows to the settings card: every button and switch keeps a place of its
// own, inside the card.
TEST_F(SettingsDialogTest, EveryControlHasItsOwnPlaceInsideTheCard) {
    SettingsUI* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    StepSeconds(0.5f);
    Engine::Node* panel = settings->GetNode()->FindDeep("Panel");
    ASSERT_NE(panel, nullptr);
    // Card and controls are all measured as canvas rectangles, so they can be compared directly
    // however deep each control sits in the tree.
    const Engine::Rect card = Core::Ui::BubbleRoom::CanvasRect(panel);
    std::vector<std::pair<std::string, Engine::Rect>> controls;
    for (Engine::Button* b : settings->GetNode()->GetComponentsInChildren<Engine::Button>())
        controls.emplace_back(b->GetNode()->Name(), Core::Ui::BubbleRoom::CanvasRect(b->GetNode()));
    for (Engine::Toggle* t : settings->GetNode()->GetComponentsInChildren<Engine::Toggle>())
        controls.emplace_back(t->GetNode()->Name(), Core::Ui::BubbleRoom::CanvasRect(t->GetNode()));
    // Guards the loops below, which would pass without checking anything if the search found no
    // controls.
    ASSERT_GE(controls.size(), 8u);
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& [name, r] = controls[i];
        if (name == "CloseButton" || name.find("Setter") != std::string::npos)
            continue;  // the corner button, hidden taps
        // Half a canvas unit of slack on each side absorbs rounding in the layout.
        EXPECT_GE(r.x, card.x - 0.5f) << name;
        EXPECT_LE(r.x + r.w, card.x + card.w + 0.5f) << name;
        EXPECT_GE(r.y, card.y - 0.5f) << name;
        EXPECT_LE(r.y + r.h, card.y + card.h + 0.5f) << name;
        // Starting at i + 1 looks at each pair once and never sets a control against itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const auto& [other, o] = controls[j];
            // The comparisons include equality, so controls that only share an edge don't overlap:
            // one spanning 0 to 100 and another starting at 100 are skipped here.
            if (other.find("Setter") != std::string::npos || r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h ||
                o.y >= r.y + r.h)
                continue;
            // A switch inside its own row is fine; two separate controls overlapping are not.
            const bool nested = (o.x >= r.x && o.x + o.w <= r.x + r.w && o.y >= r.y && o.y + o.h <= r.y + r.h) ||
                                (r.x >= o.x && r.x + r.w <= o.x + o.w && r.y >= o.y && r.y + r.h <= o.y + o.h);
            // Either of the two may be the outer one. A switch spanning 300 to 380 within a row
            // spanning 0 to 400 passes if its height fits too; one spanning 300 to 420 doesn't.
            EXPECT_TRUE(nested) << name << " overlaps " << other;
        }
    }
}

}  // namespace

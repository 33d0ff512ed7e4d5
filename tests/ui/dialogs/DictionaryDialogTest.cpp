// The dictionary dialog: the extra-letter progress in both languages, and closing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSink.h"
#include "core/localization/LanguageManager.h"
#include "engine/scene/Slider.h"
#include "engine/scene/Text.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/Templates.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/ui/UiFixture.h"
#include "ui/dialogs/DictionaryDialogUI.h"
#include "ui/dialogs/SettingsUI.h"

namespace {

using Core::Enums::GameLanguage;
using Core::Ui::DictionaryDialogUI;

// Opens the dictionary dialog over the menu and collects the names of the screens reported to
// analytics. The mutex guards the list between the sink's observer and the test body, so the list
// stays whole even if the sink calls from another thread.
class DictionaryDialogTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Ties the dialog's template path to CreateTemplate, so the controller builds the dialog
        // in code when it is asked for that path. This has to come before the first opening.
        Engine::Templates::Register(Core::Ui::DialogController::TemplatePath("DictionaryDialog"),
                                    [](Engine::Node* parent) { return DictionaryDialogUI::CreateTemplate(parent); });
        BuildScreens(5);
        SettleScreens();
        // Set once the screens have settled, because the close test expects the dictionary to be
        // the first report. The name field must hold a string, or std::get throws.
        Core::Analytics::AnalyticsSink::Instance().SetObserver([this](const Core::Analytics::AnalyticsEvent& e) {
            if (e.name != "screen") return;
            std::lock_guard lock(reportsMutex);
            for (auto& f : e.fields)
                if (f.name == "name") screenReports.push_back(std::get<std::string>(f.value));
        });
    }
    // The observer captures this fixture, so it is removed before the base class tears down; a
    // later event would otherwise reach a destroyed object.
    void TearDown() override {
        Core::Analytics::AnalyticsSink::Instance().SetObserver(nullptr);
        UiFixture::TearDown();
    }

    // Waits out the opening animation. The result is null when no dialog is open, or when the
    // current one is not the dictionary, so callers assert on it.
    DictionaryDialogUI* OpenDictionary() {
        dialogs->OpenDictionaryDialog();
        StepSeconds(0.8f);
        Engine::Node* dialog = dialogs->CurrentDialog();
        return dialog ? dialog->GetComponent<DictionaryDialogUI>() : nullptr;
    }
    // Returns a copy made under the lock, which the test can then read without holding it.
    std::vector<std::string> Reports() {
        std::lock_guard lock(reportsMutex);
        return screenReports;
    }

    std::mutex reportsMutex;
    std::vector<std::string> screenReports;
};

// The text shows what is left of 50 and the slider what has been found: a counter of 12 reads 38
// letters left and 12/50.
TEST_F(DictionaryDialogTest, ShowsTheLettersStillToFindInEitherLanguage) {
    struct Case {
        GameLanguage language;
        int counter;
        const char* remained;
        const char* title;
    };
    const Case cases[] = {
        {GameLanguage::Turkish, 12, "38 harf kaldı.", "Sözlük Ustası"},
        {GameLanguage::English, 12, "38 letter(s) left.", "Dictionary Master"},
        {GameLanguage::Turkish, 0, "50 harf kaldı.", "Sözlük Ustası"},
        {GameLanguage::English, 49, "1 letter(s) left.", "Dictionary Master"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remained));
        Core::Localization::LanguageManager::ChangeLanguage(c.language);
        // Points can only be added and the counter wraps at 50, so the extra 50 keeps the amount
        // positive when the target is lower. Going from 12 to 0 adds 0 - 12 + 50 = 38, which
        // reaches 50 and wraps to 0; going from 0 to 49 adds 99 and wraps to 49.
        data->AddFoundLetterCountToDictionaryCounter(c.counter - data->GetCurrentDictionaryPoints() + 50);
        ASSERT_EQ(data->GetCurrentDictionaryPoints(), c.counter);

        DictionaryDialogUI* view = OpenDictionary();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->remainedLetterText->text, c.remained);
        EXPECT_EQ(view->titleText->text, c.title);
        EXPECT_EQ(view->descriptionText->text, c.language == GameLanguage::Turkish
                                                   ? "Ekstra bulduğun her kelime seni altınlara götürür."
                                                   : "Every extra word that you found will lead you to coins.");
        EXPECT_FLOAT_EQ(view->slider->MinValue(), 0.0f);
        EXPECT_FLOAT_EQ(view->slider->MaxValue(), 50.0f);
        EXPECT_FLOAT_EQ(view->slider->Value(), static_cast<float>(c.counter));
        EXPECT_EQ(view->countText->text, std::to_string(c.counter) + "/50");
        EXPECT_EQ(view->coinText->text, "50");
        // The player reads the bar; a drag on it changes nothing.
        EXPECT_FALSE(view->slider->IsInteractable());

        // Closed in every round, so the next case opens a new dialog that takes its texts from the
        // new language.
        view->ExitButtonTapped();
        StepSeconds(0.4f);
        ASSERT_FALSE(dialogs->IsDialogOpen());
    }
}

TEST_F(DictionaryDialogTest, CloseButtonReportsTheScreenAndLetsTheNextDialogOpen) {
    DictionaryDialogUI* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    Engine::Ref<Engine::Node> dictionary(view->GetNode());
    // Asked for while the dictionary is still open, so the settings dialog waits in the queue and
    // is not reported yet.
    dialogs->OpenSettingsDialog();
    // Pushes pending events through to the observer; without it the list could be read too early.
    Core::Analytics::AnalyticsSink::Instance().Flush();
    ASSERT_EQ(Reports(), std::vector<std::string>{"DictionaryMasterDialog"});

    Engine::Node* close = view->GetNode()->FindDeep("CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close, view->closeButton->GetNode());
    // Clicks are compared with the count before the tap, so sounds played earlier don't matter.
    const int clicks = audio->PlayCount("ButtonClick");
    Tap(close);
    EXPECT_EQ(audio->PlayCount("ButtonClick"), clicks + 1);
    // A second tap during the fade does nothing more.
    view->ExitButtonTapped();
    EXPECT_EQ(audio->PlayCount("ButtonClick"), clicks + 1);

    StepSeconds(0.4f);
    // The Ref tests false once the dialog's node is destroyed, which shows that it was removed and
    // not just faded out.
    EXPECT_FALSE(dictionary);
    Engine::Node* next = dialogs->CurrentDialog();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetComponent<Core::Ui::SettingsUI>(), nullptr);
    Core::Analytics::AnalyticsSink::Instance().Flush();
    // The menu is on screen behind the dialog, so closing reports it again.
    const auto reports = Reports();
    // Only the first two reports are fixed, as the settings dialog that opens next may add its
    // own.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[1], "Menu");
}

// Through the real renderer: the bar is gold up to the count and dark after it.
// VK_SCREENSHOT_DIR=folder keeps the frame for a look.
TEST_F(DictionaryDialogTest, RendersTheBarFilledToTheCount) {
    TestSupport::HeadlessScreen screen;
    std::string error;
    if (!screen.Open(*runtime, &error)) GTEST_SKIP() << "no headless SDL: " << error;

    // 20 of 50 points fill 40% of the bar, from its left edge at -0.5 of the width to about -0.1.
    // The samples at -0.42 and +0.3 therefore lie well inside the filled and the empty part.
    data->AddFoundLetterCountToDictionaryCounter(20);
    DictionaryDialogUI* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    Step();
    Engine::PixelBuffer pixels;
    ASSERT_TRUE(screen.ReadPixels(pixels));
    auto at = [&](Engine::Vec2 canvas) { return TestSupport::HeadlessScreen::At(pixels, canvas); };
    Engine::Node* bar = view->slider->GetNode();
    const Engine::Vec2 centre = bar->CanvasPosition();
    const float width = bar->Size().x;
    // Under the bar's top edge, clear of the count in the middle.
    const Engine::Color filled = at(centre + Engine::Vec2{-width * 0.42f, 18});
    const Engine::Color empty = at(centre + Engine::Vec2{width * 0.3f, 18});
    // Gold means strong red and green with less blue; the unfilled part is dark and leans towards
    // blue. Loose limits leave room for shading and smoothing.
    EXPECT_GT(filled.r, 0.9f);
    EXPECT_GT(filled.g, 0.6f);
    EXPECT_LT(filled.b, 0.6f);
    EXPECT_LT(empty.r + empty.g, 0.7f);
    EXPECT_GT(empty.b, empty.g);

    ASSERT_TRUE(screen.Keep("dictionary-dialog.png"));
}

}  // namespace

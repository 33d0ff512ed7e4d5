/*
 * These tests drive the language state through a fresh in-memory preference store and check what
 * is saved, what listeners hear and which text or scene results. That state is static, so the
 * fixture resets it before and after each test. A test then either adds the manager component,
 * which settles the language from the store, or calls the static functions first and lets them
 * settle it. Later changes go through LanguageManager directly, or through LanguageChanger, which
 * also calls a reload hook and restarts the game when a scene is running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/Constants.h"
#include "core/data/GameContext.h"
#include "core/localization/LanguageChanger.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringSetter.h"
#include "core/localization/TextCasing.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Text.h"
#include "engine/storage/MemoryPreferences.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using Core::Enums::GameLanguage;
using Core::Enums::StringKeys;
using Core::Localization::LanguageChanger;
using Core::Localization::LanguageManager;
using Core::Localization::StringSetter;
using Core::Localization::TextCasing;
// The tests read and write the saved number itself under this key, next to the getter: 1 is
// Turkish and 2 is English.
constexpr std::string_view kLanguageKey = Core::Data::PrefKeys::CurrentLanguage;

class LanguageManagerTest : public TestSupport::RuntimeFixture {
protected:
    // The memory store goes in before the reset and before a test can ask for the language,
    // because merely asking can write a value into whatever store is installed.
    void SetUp() override {
        RuntimeFixture::SetUp();
        prefs = std::make_shared<Engine::MemoryPreferences>();
        previous = Engine::Preferences::Install(prefs);
        LanguageManager::ResetForTests();
        // The hook captures this fixture, so TearDown has to replace it before the fixture is
        // gone.
        LanguageChanger::SetLevelListReloader([this] { ++reloads; });
    }
    // The hook is emptied because it points at this fixture. The earlier store goes back last,
    // once the language state that was settled from the memory store has been reset.
    void TearDown() override {
        RuntimeFixture::TearDown();
        LanguageChanger::SetLevelListReloader({});
        LanguageManager::ResetForTests();
        Engine::Preferences::Install(previous);
    }

    // Adding the component is what settles the language. Callers read the result straight away,
    // without running a frame first.
    LanguageManager* CreateManager() {
        return Scene()->CreateChild("LanguageManager")->AddComponent<LanguageManager>();
    }

    // A small game: the start-up scene and the game scene, the game one showing.
    void StartGameScene() {
        // The scenes are built empty because just the active name matters: a restart shows as
        // "Game" turning into "Splash".
        runtime->Scenes().Register("Splash", [](Engine::Node*) {});
        runtime->Scenes().Register("Game", [](Engine::Node*) {});
        runtime->Scenes().LoadSceneNow("Game");
    }

    // The same object that was installed, so a test can seed a value before the manager looks and
    // read back what it saved.
    std::shared_ptr<Engine::MemoryPreferences> prefs;
    std::shared_ptr<Engine::IPreferences> previous;
    // Counts the calls to the level list hook, which should move when the language really changes.
    int reloads = 0;
};

TEST_F(LanguageManagerTest, StartUpSettlesTheLanguage) {
    struct Case {
        const char* name;
        // No value means the key is absent from the store, which is a different case from a stored
        // 0.
        std::optional<int> stored;
        GameLanguage expected;
        // A number that is no language plays as English but is not corrected in the store: 7 stays
        // 7 and 0 stays 0.
        int storedAfter;
    };
    const std::vector<Case> cases = {
        // A first start plays Turkish, whatever the device speaks, and remembers it.
        {"first start", std::nullopt, GameLanguage::Turkish, 1},
        {"stored Turkish", 1, GameLanguage::Turkish, 1},
        {"stored English", 2, GameLanguage::English, 2},
        {"stored nonsense", 7, GameLanguage::English, 7},
        {"stored zero", 0, GameLanguage::English, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->DeleteAll();
        LanguageManager::ResetForTests();
        // The old runtime is destroyed before the new one is built. Assigning directly would
        // construct the new one while the old one was still alive.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        // The value must be in the store before the manager is created, since that is when it is
        // read.
        if (c.stored) prefs->SetInt(kLanguageKey, *c.stored);
        CreateManager();
        EXPECT_EQ(LanguageManager::GetLanguage(), c.expected);
        EXPECT_EQ(prefs->GetInt(kLanguageKey), c.storedAfter);
        EXPECT_EQ(LanguageManager::GetCultureInfo().IsTurkish(), c.expected == GameLanguage::Turkish);
        EXPECT_EQ(Core::Data::GameContext::Language(), c.expected);
    }
}

// The order of events decides the outcome here: with an empty store, asking first settles on
// English and saves 2, while creating the manager first would have settled on Turkish and saved 1.
TEST_F(LanguageManagerTest, AskingBeforeTheManagerSettlesOnEnglish) {
    EXPECT_EQ(LanguageManager::GetLanguage(), GameLanguage::English);
    EXPECT_EQ(prefs->GetInt(kLanguageKey), 2);
    EXPECT_EQ(LanguageManager::GetLanguageString(), "english");
    // A second manager (a reloaded start-up scene) destroys itself and changes nothing.
    LanguageManager* first = CreateManager();
    LanguageManager::ChangeLanguage(GameLanguage::Turkish);
    CreateManager();
    Step();
    EXPECT_EQ(LanguageManager::Instance(), first);
    EXPECT_EQ(LanguageManager::GetLanguage(), GameLanguage::Turkish);
    EXPECT_EQ(LanguageManager::GetLanguageString(), "turkish");
}

TEST_F(LanguageManagerTest, ChangeLanguageStoresAndRebuildsTheCasing) {
    CreateManager();
    std::vector<GameLanguage> told;
    const int token = LanguageManager::AddLanguageListener([&](GameLanguage l) { told.push_back(l); });

    // The first start settled on Turkish, so both calls are real changes, and the listener should
    // hear each of them once, in order.
    LanguageManager::ChangeLanguage(GameLanguage::English);
    EXPECT_EQ(prefs->GetInt(kLanguageKey), 2);
    EXPECT_EQ(LanguageManager::GetCultureInfo().Name(), "EN");
    LanguageManager::ChangeLanguage(GameLanguage::Turkish);
    EXPECT_EQ(prefs->GetInt(kLanguageKey), 1);
    EXPECT_EQ(LanguageManager::GetCultureInfo().Name(), "TR");
    EXPECT_EQ(told, (std::vector<GameLanguage>{GameLanguage::English, GameLanguage::Turkish}));

    LanguageManager::RemoveLanguageListener(token);
    // 3 is neither Turkish (1) nor English (2). The call throws and the current language stays
    // Turkish.
    EXPECT_THROW(LanguageManager::ChangeLanguage(static_cast<GameLanguage>(3)), std::out_of_range);
    EXPECT_EQ(LanguageManager::GetLanguage(), GameLanguage::Turkish);
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(LanguageManagerTest, CasingFollowsTheLanguagesIRules) {
    CreateManager();  // first start: Turkish
    EXPECT_EQ(TextCasing::UpperCaseTopic("istanbul ılık rüzgârı"), "İSTANBUL ILIK RÜZGÂRI");
    EXPECT_EQ(TextCasing::UpperCaseWord("şiir"), "ŞİİR");
    EXPECT_EQ(TextCasing::UpperCaseLetter("i"), "İ");
    EXPECT_EQ(TextCasing::UpperCaseLetter("ı"), "I");
    EXPECT_EQ(TextCasing::UpperCaseLetter(U'i'), U'İ');
    EXPECT_EQ(TextCasing::LowerCaseForDictionary("IŞIK İNCİ"), "ışık inci");

    LanguageManager::ChangeLanguage(GameLanguage::English);
    EXPECT_EQ(TextCasing::UpperCaseTopic("istanbul ılık"), "ISTANBUL ILIK");
    EXPECT_EQ(TextCasing::UpperCaseLetter("i"), "I");
    EXPECT_EQ(TextCasing::UpperCaseLetter(U'i'), U'I');
    EXPECT_EQ(TextCasing::LowerCaseForDictionary("LIGHT"), "light");
    EXPECT_EQ(TextCasing::LowerCaseForDictionary("IŞIK"), "işik");
}

TEST_F(LanguageManagerTest, ChoosingTheCurrentLanguageChangesNothing) {
    StartGameScene();
    CreateManager();
    // The empty store made the manager settle on Turkish, so this asks for what is already set: it
    // returns false, and even after a frame the scene is the same.
    EXPECT_FALSE(LanguageChanger::ChangeLanguage(GameLanguage::Turkish));
    Step();
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(runtime->Scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(prefs->GetInt(kLanguageKey), 1);
}

TEST_F(LanguageManagerTest, ChoosingAnotherLanguageReloadsAndRestarts) {
    StartGameScene();
    CreateManager();
    EXPECT_TRUE(LanguageChanger::ChangeLanguage(GameLanguage::English));
    // The saved value and the reload are checked before a frame runs, so both must happen inside
    // the call. The scene is looked at after Step.
    EXPECT_EQ(prefs->GetInt(kLanguageKey), 2);
    EXPECT_EQ(reloads, 1);
    Step();
    EXPECT_EQ(runtime->Scenes().ActiveSceneName(), "Splash");
    EXPECT_EQ(LanguageManager::GetLanguage(), GameLanguage::English);
}

TEST_F(LanguageManagerTest, CommandLineLanguageActsLikeTheDialog) {
    using Result = LanguageChanger::CommandLineResult;
    // Before the game is up: a first start is Turkish anyway, so "tr" changes nothing (and must not
    // settle anything), "en" stores English for the manager to find.
    EXPECT_EQ(LanguageChanger::ApplyCommandLineLanguage("de"), Result::Invalid);
    EXPECT_EQ(LanguageChanger::ApplyCommandLineLanguage("tr"), Result::Unchanged);
    // Had the "tr" call gone through GetLanguage, a 2 would now be stored and the coming first
    // start would be English.
    EXPECT_FALSE(prefs->HasKey(kLanguageKey));
    EXPECT_EQ(LanguageChanger::ApplyCommandLineLanguage("en"), Result::Changed);
    EXPECT_EQ(prefs->GetInt(kLanguageKey), 2);
    EXPECT_EQ(reloads, 1);
    Step();
    EXPECT_TRUE(runtime->Scenes().ActiveSceneName().empty());  // nothing was running to restart
    CreateManager();
    EXPECT_EQ(LanguageManager::GetLanguage(), GameLanguage::English);

    // With the game up it restarts, as the dialog does.
    StartGameScene();
    // The store holds 2 by now, so "tr" is a real change this time and accounts for the second
    // reload.
    EXPECT_EQ(LanguageChanger::ApplyCommandLineLanguage("tr"), Result::Changed);
    Step();
    EXPECT_EQ(runtime->Scenes().ActiveSceneName(), "Splash");
    EXPECT_EQ(prefs->GetInt(kLanguageKey), 1);
    EXPECT_EQ(reloads, 2);
}

TEST_F(LanguageManagerTest, StringSetterWritesTheKeyedText) {
    CreateManager();  // Turkish
    // The Text is added before the setter, which writes into the Text on its own node. The rich
    // flag ends up in richText.
    auto makeLabel = [this](StringKeys key, bool rich) {
        Engine::Node* node = Scene()->CreateChild("Label");
        Engine::Text* text = node->AddComponent<Engine::Text>();
        node->AddComponent<StringSetter>(key, rich);
        return text;
    };
    Engine::Text* settings = makeLabel(StringKeys::AYARLAR, true);
    Engine::Text* reward = makeLabel(StringKeys::REWARDED_BUTON_ODUL, false);
    Step();
    EXPECT_EQ(settings->text, "Ayarlar");
    EXPECT_TRUE(settings->richText);
    // The free-coins button keeps its old key but shows the free-coins text.
    EXPECT_EQ(reward->text, "BEDAVA ALTIN");
    EXPECT_FALSE(reward->richText);

    // No frame is run before the texts are read, so the change must reach the setters within the
    // call.
    LanguageManager::ChangeLanguage(GameLanguage::English);
    EXPECT_EQ(settings->text, "Settings");
    EXPECT_EQ(reward->text, "FREE\nCOINS");

    // A setter that is gone is no longer told.
    reward->GetNode()->Destroy();
    // The frame lets the destruction finish before the next change. From here on reward points at
    // a destroyed component and must not be read.
    Step();
    LanguageManager::ChangeLanguage(GameLanguage::Turkish);
    EXPECT_EQ(settings->text, "Ayarlar");
}

}  // namespace

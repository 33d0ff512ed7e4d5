/*
 * Gives UI tests a running game scene without a device: SetUp swaps the process-wide store, audio
 * and haptics for in-memory ones, then adds the event hub, language, data and game components to
 * the scene. A test calls BuildScreens next, usually followed by SettleScreens, and only then may
 * it use the screens, dialogs and header. Input helpers queue pointer and key events and step the
 * runtime, so taps travel the same way as in the game. What the hub announces is collected in one
 * ordered list that tests compare or count.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "device/SafeAreaHandler.h"
#include "engine/scene/Node.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/letterbox/LetterBoxUi.h"
#include "tests/support/RuntimeFixture.h"
#include "ui/CanvasManager.h"
#include "ui/dialogs/CustomLevelSetter.h"
#include "ui/dialogs/DialogController.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/header/HeaderServices.h"

namespace UiTests {

// The game scene's services and the whole screen set, on a fresh runtime with an in-memory store,
// silent audio that keeps its books, and a list of the hub's screen and level events.
class UiFixture : public TestSupport::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The store that was installed before is kept so that TearDown can put it back.
        previousPrefs = Engine::Preferences::Install(std::make_shared<Engine::MemoryPreferences>());
        // Written to the fresh store before the language component is created, so that the game
        // starts in Turkish, which the expected texts rely on.
        Engine::Preferences::Instance().SetInt("currentLanguage", 1);
        Core::Localization::LanguageManager::ResetForTests();
        // The service owns the object; the returned pointer is only borrowed and is good until
        // TearDown installs nullptr.
        audio = Engine::AudioService::Install(std::make_unique<Engine::NullAudioService>());
        haptics = Engine::HapticsService::Install(std::make_unique<Engine::CountingHaptics>());
        Engine::Resources::Instance().SetRoot(VK_SOURCE_DIR "/assets");
        runtime->SetResources(&Engine::Resources::Instance());
        TARVO::Utils::SafeAreaHandler::SetScreenOverride(std::nullopt);
        // Zero insets keep the layout the same whatever machine the tests run on.
        TARVO::Utils::SafeAreaHandler::SetSimulatedInsets(TARVO::Utils::SafeAreaInsets{});

        Engine::Node* services = Engine::Node::Create("Services", Scene());
        hub = services->AddComponent<Core::Logic::GameEventPublisher>();
        Engine::Node::Create("Language", Scene())->AddComponent<Core::Localization::LanguageManager>();
        data = Engine::Node::Create("Data", Scene())->AddComponent<Core::Data::DataManager>();
        gm = Engine::Node::Create("Game", Scene())->AddComponent<Core::Logic::GameManager>();
        Engine::Node::Create("Stats", Scene())->AddComponent<Core::Logic::LevelDataHolder>();
        // One frame runs before Record subscribes, so whatever the components announce while
        // starting stays out of the list.
        Step();
        Record();
    }

    // Clears the static hooks, which would otherwise carry over into the next test. The services
    // and the store are replaced only after the base teardown, so anything it shuts down still
    // finds them in place.
    void TearDown() override {
        Core::Ui::HeaderServices::Reset();
        Core::Logic::GameManager::isTicketSystemActive = nullptr;
        Core::Logic::GameManager::SetNavigator(nullptr);
        RuntimeFixture::TearDown();
        Engine::AudioService::Install(nullptr);
        Engine::HapticsService::Install(nullptr);
        Core::Localization::LanguageManager::ResetForTests();
        TARVO::Utils::SafeAreaHandler::SetSimulatedInsets(std::nullopt);
        Engine::Preferences::Install(previousPrefs);
    }

    // The screens, header and dialogs, as the game scene builds them; the first screen opens 0.3 s
    // after the first frame. A returning player (level index > 0) starts on the menu.
    void BuildScreens(int levelIndex = 5) {
        while (data->GetCurrentLevelId() != levelIndex) data->LevelPassed();
        // The loop above only moves forward, so levelIndex must be the current level or a later
        // one that exists. The dialogs and header are fetched after Create, which brings them into
        // being along with the screens.
        screens = Core::Ui::CanvasManager::Create(Scene());
        dialogs = Core::Ui::DialogController::Instance();
        header = Core::Ui::HeaderCanvasManager::Instance();
    }

    // Steps until the screen change in progress is over (or gives up after 10 s).
    void SettleScreens() {
        // Waiting on isAnimating alone could stop too early, because no change is running yet
        // before the first screen opens. 500 frames of 0.02 s make the 10 s limit.
        for (int i = 0; i < 500 && (screens->isAnimating || screens->currentScreen == Core::Enums::ScreenType::None);
             ++i)
            Step();
    }

    // From the menu into the level's game screen, through the topic preview.
    void PlayIntoGame() {
        gm->LoadNextLevel(false);
        WaitForGame();
    }
    void WaitForGame() {
        // currentScreen already names the new screen when a change begins, so the end of the
        // animation is awaited too. Running out of frames fails nothing here; the caller's own
        // checks must notice.
        for (int i = 0; i < 500 && !(screens->currentScreen == Core::Enums::ScreenType::Game && !screens->isAnimating);
             ++i)
            Step();
    }

    // ---- pointer, through the real input path: touch areas come from the last drawn frame ----
    Engine::Vec2 ScreenOf(Engine::Node* node) { return runtime->GetCamera().CanvasToScreen(node->CanvasPosition()); }
    // The first step draws a frame, so the touch areas match the node's present place. Press and
    // release then get a frame each, which means three frames have passed by the time this
    // returns.
    void Tap(Engine::Node* node) {
        Step();
        Engine::Vec2 at = ScreenOf(node);
        runtime->GetInput().QueuePointerDown(at);
        Step();
        runtime->GetInput().QueuePointerUp(at);
        Step();
    }
    // A straight swipe from the first cell's centre to the last one's, in 12 steps.
    void SwipeCells(const std::vector<GameSystem::UI::LetterBox::LetterBoxUi*>& cells) {
        // Cell centres are world positions, unlike the canvas positions used by ScreenOf, and need
        // the other conversion. The list must not be empty.
        auto screen = [this](Engine::Vec2 world) { return runtime->GetCamera().WorldToScreen(world); };
        Engine::Vec2 from = cells.front()->GetCenterPosition();
        Engine::Vec2 to = cells.back()->GetCenterPosition();
        runtime->GetInput().QueuePointerDown(screen(from));
        Step();
        for (int i = 1; i <= 12; ++i) {
            // Step 6 is the midpoint and step 12 the last centre itself. Cells between the ends
            // are reached only by the path crossing them; their own positions aren't read.
            runtime->GetInput().QueuePointerMove(screen(Engine::Vec2::Lerp(from, to, i / 12.0f)));
            Step();
        }
        runtime->GetInput().QueuePointerUp(screen(to));
        Step();
    }
    void PressBack() {
        runtime->GetInput().QueueKey(Engine::Key::Back);
        Step();
    }

    // The callbacks capture this fixture and append in the order the hub calls them, which is what
    // makes the order of events testable.
    void Record() {
        using Core::Enums::ScreenType;
        hub->NotifyOnScreenWillDisappearObservers.Subscribe(
            this,
            [this](ScreenType s) { events.push_back(std::string("disappear:") + std::to_string(static_cast<int>(s))); },
            1);
        hub->NotifyOnScreenWillAppearObservers.Subscribe(
            this,
            [this](ScreenType s) { events.push_back(std::string("appear:") + std::to_string(static_cast<int>(s))); },
            2);
        hub->NotifyOnLevelWillQuitObservers.Subscribe(
            this, [this] { events.emplace_back("levelWillQuit"); }, 3);
        hub->NotifyOnLevelQuitObservers.Subscribe(
            this, [this] { events.emplace_back("levelQuited"); }, 4);
        hub->NotifyOnDailyPuzzleQuitedObservers.Subscribe(
            this, [this] { events.emplace_back("dailyPuzzleQuited"); }, 5);
        hub->NotifyOnDialogStartedObservers.Subscribe(
            this, [this] { events.emplace_back("dialogStarted"); }, 6);
        hub->NotifyOnbackButtonTappedObservers.Subscribe(
            this, [this] { events.emplace_back("backButtonTapped"); }, 7);
    }

    int Count(const std::string& event) const {
        int n = 0;
        // Compares whole strings, so counting "appear:2" doesn't also count "disappear:2".
        for (auto& e : events) n += e == event ? 1 : 0;
        return n;
    }

    std::shared_ptr<Engine::IPreferences> previousPrefs;
    Engine::NullAudioService* audio = nullptr;
    Engine::CountingHaptics* haptics = nullptr;
    Core::Logic::GameEventPublisher* hub = nullptr;
    Core::Data::DataManager* data = nullptr;
    Core::Logic::GameManager* gm = nullptr;
    // Null until BuildScreens has run; tests that loop use this to build the screens just once.
    Core::Ui::CanvasManager* screens = nullptr;
    Core::Ui::DialogController* dialogs = nullptr;
    Core::Ui::HeaderCanvasManager* header = nullptr;
    std::vector<std::string> events;
};

}  // namespace UiTests

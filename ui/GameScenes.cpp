/*
 * Builds the game's two scenes, Splash and Game, and registers their builders with the runtime by
 * name. Both builders start with CreateServices, so either scene can be the first one loaded and
 * still find its services. Splash then adds its canvas, while Game adds themes, screens,
 * readability settings, keyboard focus and finally the board.
 */
#include "ui/GameScenes.h"

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/ads/InterstitialDecision.h"
#include "core/audio/AudioManager.h"
#include "core/data/DataManager.h"
#include "core/data/TicketSystem.h"
#include "core/dictionary/DictionaryMaster.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "core/stats/StatisticsCounter.h"
#include "device/DeepLinkHandler.h"
#include "device/LocalNotificationManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Audio.h"
#include "game/board/KeyboardWordSelector.h"
#include "game/themes/ThemeManager.h"
#include "ui/CanvasManager.h"
#include "ui/GameBoardSetup.h"
#include "ui/KeyboardFocus.h"
#include "ui/SplashCanvasUI.h"
#include "ui/ads/AdsSetup.h"
#include "ui/ads/SponsorCardUI.h"
#include "ui/brain/NewBrainMapUi.h"
#include "ui/dialogs/ReadabilitySettings.h"
#include "ui/header/HeaderCanvasManager.h"

using namespace Engine;

namespace {

// Service objects live in the first scene and survive every later change of scene; the copies
// made when a scene is built again destroy themselves at once.
void CreateServices(Node* sceneRoot) {
    Node* services = Node::Create("Services", sceneRoot);
    // The event hub is created ahead of the other services. Components such as GameContentUI look
    // for it in OnEnable and stay unsubscribed if it does not exist yet.
    services->AddComponent<Core::Logic::GameEventPublisher>();
    Node* config = Node::Create("RemoteConfig", sceneRoot);
    config->AddComponent<Core::AbTesting::RemoteConfigHandler>();
    Node* language = Node::Create("LanguageManager", sceneRoot);
    language->AddComponent<Core::Localization::LanguageManager>();
    Node* data = Node::Create("DataManager", sceneRoot);
    data->AddComponent<Core::Data::DataManager>();
    // Shares the DataManager's node, so the two live and die together.
    data->AddComponent<Core::Data::TicketSystem>();
    Node* dictionary = Node::Create("DictionaryMaster", sceneRoot);
    dictionary->AddComponent<Core::Logic::DictionaryMaster>();
    Node* audio = Node::Create("AudioManager", sceneRoot);
    // Without a sound device (headless runs) the clips and music are never made: they would
    // only take time and memory.
    audio->SetActive(false);
    // The flag is written while the node is still inactive, so it already holds its value when
    // SetActive(true) switches the manager on.
    audio->AddComponent<Core::Audio::AudioManager>()->synthesizeSounds = Engine::AudioService::Instance().IsAudible();
    audio->SetActive(true);
    Node* game = Node::Create("GameManager", sceneRoot);
    game->AddComponent<Core::Logic::GameManager>();
    Node* stats = Node::Create("LevelDataHolder", sceneRoot);
    stats->AddComponent<Core::Logic::LevelDataHolder>();
    Node* reminders = Node::Create("LocalNotificationManager", sceneRoot);
    reminders->AddComponent<TARVO::Utils::LocalNotificationManager>();
    Node* lifetime = Node::Create("StatisticsCounter", sceneRoot);
    lifetime->AddComponent<Core::Stats::StatisticsCounter>();
    Node* links = Node::Create("DeepLinkHandler", sceneRoot);
    links->AddComponent<TARVO::Utils::DeepLinkHandler>();
    Core::Ads::CreateAdsManager(sceneRoot);
    // GameManager gets the ticket check as a hook and asks through it. The assignment runs again
    // with each scene build and sets the same function, so repeating it changes nothing.
    Core::Logic::GameManager::isTicketSystemActive = &Core::Data::TicketSystem::IsTicketSystemAvailable;
}

void BuildSplash(Node* root) {
    CreateServices(root);
    SplashCanvasUI* splash = SplashCanvasUI::Create(root);
    // Passed as a callback so that the splash gets the state at the time it asks, not the state
    // when the scene was built.
    splash->remoteConfigReady = [] { return Core::AbTesting::RemoteConfigHandler::IsStartupSettled(); };
}

void BuildGame(Node* root) {
    CreateServices(root);
    GameSystem::Themes::ThemeManager::Create(root);
    // The screens must exist before GameBoardSetup runs below, because it places the board and
    // footer in their areas and does nothing when given null.
    Core::Ui::CanvasManager* screens = Core::Ui::CanvasManager::Create(root);
    Core::Ui::ReadabilitySettings::Install(root);
    Core::Ui::KeyboardFocus::Create(root);
    GameBoardSetup::Create(screens);
}

}  // namespace

// Hands over the builder functions without calling them. It has to run before either scene is
// asked for by name, and the names here must match the ones used when changing scenes.
void RegisterGameScenes(Runtime& runtime) {
    runtime.Scenes().Register("Splash", BuildSplash);
    runtime.Scenes().Register("Game", BuildGame);
}

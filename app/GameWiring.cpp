/*
 * Sets up one run of the game and steers it from two hooks around each frame. Start applies the
 * command line, builds the script and the bot and loads the first scene; BeforeFrame then delivers
 * links and steps the drivers, and AfterFrame lets the script work on the drawn picture. Both
 * hooks record the end of the run and its exit status, which the main loop reads through Finished
 * and ExitStatus. DumpState stands apart: it prints the stored state without a session.
 */
#include "app/GameWiring.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/AutoplayBot.h"
#include "app/GameStateDump.h"
#include "app/RunningGameLink.h"
#include "app/ScriptRunner.h"
#include "core/abtesting/RemoteConfigHandler.h"
#include "core/data/DataManager.h"
#include "core/data/StateDump.h"
#include "core/dictionary/DictionaryMaster.h"
#include "core/localization/LanguageChanger.h"
#include "device/DeepLinkHandler.h"
#include "device/NotificationService.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/storage/AtomicFile.h"
#include "ui/GameScenes.h"

namespace App {

// The runtime is held by reference and must outlive the session, while the settings are a copy.
// The bot, script and inbox stay empty until Start fills them.
struct GameSession::Impl {
    Engine::Runtime& runtime;
    GameSettings settings;
    std::optional<AutoplayBot> bot;
    std::optional<ScriptRunner> script;
    std::unique_ptr<RunningGameLinkInbox> linkInbox;
    int exitStatus = 0;
    bool finished = false;
};

GameSession::GameSession(Engine::Runtime& runtime, const GameSettings& settings)
    : impl(std::make_unique<Impl>(Impl{runtime, settings, std::nullopt, std::nullopt, nullptr})) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
GameSession::~GameSession() = default;

// Returns false with *error filled and exit status 2 when the script cannot be read or parsed;
// nothing has been registered or loaded by then.
bool GameSession::Start(std::string* error) {
    const CommandLine& o = impl->settings.options;
    Core::AbTesting::RemoteConfigHandler::SetDataFolder(impl->settings.dataFolder);
    if (o.remoteConfig) Core::AbTesting::RemoteConfigHandler::SetRemoteConfigUrl(*o.remoteConfig);
    if (o.script) {
        std::string readError;
        auto text = Engine::AtomicFile::ReadAll(*o.script, &readError);
        if (!text) {
            *error = "cannot read the script \"" + *o.script + "\": " + readError;
            impl->exitStatus = 2;
            return false;
        }
        // The whole script is parsed before the game starts, so a typo in its last line stops the
        // run before the first frame.
        ScriptParseResult parsed = ParseScript(*text);
        if (!parsed.error.empty()) {
            *error = "script " + *o.script + ": " + parsed.error;
            impl->exitStatus = 2;
            return false;
        }
        impl->script.emplace(impl->runtime, std::move(parsed.steps));
    }
    if (o.autoplay) impl->bot.emplace(impl->runtime, *o.autoplay);
    TARVO::Utils::DeepLinkHandler::SetLaunchLink(o.promoLink);
    // May be null when the socket cannot be opened; BeforeFrame checks for that and the game runs
    // on.
    impl->linkInbox = RunningGameLinkInbox::Open(impl->settings.dataFolder);
    // A service that is already installed is kept.
    if (!TARVO::Utils::INotificationService::Current())
        TARVO::Utils::INotificationService::Install(
            std::make_unique<TARVO::Utils::FileNotificationService>(impl->settings.dataFolder / "notifications.json"));
    RegisterGameScenes(impl->runtime);
    // Looks the data manager up at the time of the call, so the callback does nothing while no
    // manager exists.
    Core::Localization::LanguageChanger::SetLevelListReloader([] {
        if (auto* data = Core::Data::DataManager::Instance()) data->LoadLevels();
    });
    if (o.language) Core::Localization::LanguageChanger::ApplyCommandLineLanguage(*o.language);
    // Comes last, so the scene starts with the scene registry, language, launch link and
    // notification service in place.
    impl->runtime.Scenes().LoadSceneNow("Splash");
    return true;
}

bool GameSession::DrivesItself() const {
    return impl->bot.has_value() || impl->script.has_value();
}
bool GameSession::Finished() const {
    return impl->finished;
}
int GameSession::ExitStatus() const {
    return impl->exitStatus;
}

void GameSession::BeforeFrame() {
    // Headless, the fixed clock waits for the background work the game would wait for, so a
    // script and a seed give the same frames on a busy machine as on a quiet one.
    if (impl->settings.options.headless)
        if (auto* dictionary = Core::Logic::DictionaryMaster::Instance()) dictionary->WaitForWordList();
    if (impl->linkInbox) impl->linkInbox->Deliver();
    // The bot goes before the script. Once it has finished, the script is no longer stepped, and
    // the bot's result alone decides the status: 0 for success, 1 otherwise.
    if (impl->bot) {
        impl->bot->Step();
        if (impl->bot->Finished()) {
            impl->finished = true;
            impl->exitStatus = impl->bot->Succeeded() ? 0 : 1;
        }
    }
    if (impl->script && !impl->finished) {
        impl->script->BeforeFrame();
        // With a bot present, the end of the script does not end the run.
        if (impl->script->Finished() && !impl->bot) {
            impl->finished = true;
            impl->exitStatus = impl->script->ExitStatus();
        }
    }
}

void GameSession::AfterFrame(Engine::SdlPlatform& platform) {
    if (impl->script) {
        impl->script->AfterFrame(platform);
        // A screenshot that cannot be saved finishes the script inside AfterFrame; checking again
        // here ends the run in this frame instead of the next.
        if (impl->script->Finished() && !impl->bot) {
            impl->finished = true;
            impl->exitStatus = impl->script->ExitStatus();
        }
    }
}

void GameSession::FrameLimitReached(int frames) {
    // A run without a bot, such as one driven by a script alone, keeps its state and exit status
    // unchanged.
    if (!impl->bot || impl->finished) return;
    impl->bot->Interrupt("stopped by --frames after " + std::to_string(frames) + " frames");
    impl->finished = true;
    impl->exitStatus = 1;
}

int DumpState(Engine::Runtime&, const GameSettings&) {
    // Reads the stored record without starting the game, so looking never changes anything.
    const std::string text = GameStateJson(nullptr) + "\n";
    // A dump cut short (a full disk behind a redirect, a closed pipe) must not look like a dump.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // fwrite may have filled just the stdio buffer, so a full disk can first show up at fflush.
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "vokarin: could not write the state dump: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace App

/*
 * Turns the process arguments into one run of the game and an exit status. Main answers help,
 * version and bad arguments itself and passes the rest to Run. Run prepares the asset root, data
 * folder and preference store first, since the one-shot jobs (export, import, state dump) and the
 * game all come after them. Only a run with none of those jobs opens the platform, installs audio
 * and haptics, and enters the frame loop. The loop steps the runtime once per frame until a quit,
 * a finished session or the frame limit.
 */
#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/DesktopWindow.h"
#include "app/GameWiring.h"
#include "app/ProgressCommands.h"
#include "app/RunningGameLink.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/storage/SqlitePreferences.h"

namespace App {

// A parse error wins over everything, so "--help --bogus" prints the error and returns 2; with
// both --help and --version, only the usage text is printed.
int Main(const std::vector<std::string>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "vokarin: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("vokarin %s\n", VOKARIN_VERSION);
        return 0;
    }
    return Run(parsed.options);
}

namespace {

// Headless runs with nothing else to do stop after this many frames (3 s of game time).
constexpr int kDefaultHeadlessFrames = 150;

// Keeps installed services for the length of a run and takes them down in reverse order.
struct ServiceScope {
    // What Install handed back when Run put its own store in place, so leaving Run restores the
    // caller's store.
    std::shared_ptr<Engine::IPreferences> previousPrefs;
    ~ServiceScope() {
        Engine::AudioService::Install(nullptr);
        Engine::HapticsService::Install(nullptr);
        Engine::Preferences::Install(previousPrefs);
    }
};

// Holds the store's writes until Release, or until it goes out of scope on an early return.
class HeldPreferenceWrites {
public:
    explicit HeldPreferenceWrites(Engine::SqlitePreferences& store) : store(store) { store.HoldWrites(); }
    ~HeldPreferenceWrites() { Release(); }
    // A copy would release the same store a second time, with its own flag.
    HeldPreferenceWrites(const HeldPreferenceWrites&) = delete;
    HeldPreferenceWrites& operator=(const HeldPreferenceWrites&) = delete;
    // Runs its body once: the frame loop calls it after the first frame and the destructor calls
    // it again, so a failed save is reported at most once.
    void Release() {
        if (released) return;
        released = true;
        if (!store.ReleaseWrites())
            std::fprintf(stderr, "vokarin: progress cannot be saved right now: %s\n", store.LastError().c_str());
    }

private:
    Engine::SqlitePreferences& store;
    bool released = false;
};

}  // namespace

int Run(const CommandLine& options) {
    // Seeded ahead of all other work, so everything below that draws from this source starts from
    // the same state.
    if (options.seed) Engine::Random::Instance().Seed(*options.seed);

    std::filesystem::path assetRoot = Engine::Resources::FindRoot(options.assetsDir.value_or(""));
    // Only a folder named with --assets is checked here; without the option the root that FindRoot
    // picked is used as it is.
    if (options.assetsDir && !std::filesystem::is_directory(assetRoot)) {
        std::fprintf(stderr, "vokarin: the assets folder \"%s\" does not exist\n", options.assetsDir->c_str());
        return 2;
    }
    Engine::Resources& resources = Engine::Resources::Instance();
    resources.SetRoot(assetRoot);

    std::filesystem::path dataFolder = Engine::DataFolder::Resolve(options.dataDir.value_or(""));
    std::string folderError;
    if (!Engine::DataFolder::Ensure(dataFolder, &folderError)) {
        std::fprintf(stderr, "vokarin: cannot use the data folder \"%s\": %s\n", dataFolder.c_str(),
                     folderError.c_str());
        return 1;
    }
    std::shared_ptr<Engine::SqlitePreferences> prefs = Engine::SqlitePreferences::Open(dataFolder);
    // This comes before the one-shot jobs, so an export or import is also refused while another
    // copy holds the store. Only a promotional link gets further: it goes to the running game,
    // whose handover result becomes the exit status.
    if (prefs->State() == Engine::PrefsStoreState::Locked) {
        if (options.promoLink) return HandLinkToRunningGame(*options.promoLink, dataFolder);
        std::fprintf(stderr, "vokarin: another copy of the game is using \"%s\"; close it first\n", dataFolder.c_str());
        return 1;
    }
    // Only a warning: the store is still installed below and the run goes on.
    if (prefs->State() == Engine::PrefsStoreState::Unwritable)
        std::fprintf(stderr, "vokarin: progress cannot be saved right now: %s\n", prefs->OpenError().c_str());

    ServiceScope services;
    services.previousPrefs = Engine::Preferences::Install(prefs);

    GameSettings settings;
    settings.options = options;
    settings.dataFolder = dataFolder;

    // Both return before a window or audio exists. If both options are given, the export runs and
    // the import does not.
    if (options.exportSave) return ExportSave(*options.exportSave);
    if (options.importSave) return ImportSave(*options.importSave, dataFolder);

    if (options.dumpState) {
        Engine::Runtime runtime;
        runtime.SetResources(&resources);
        return DumpState(runtime, settings);
    }

    Engine::SdlPlatform platform;
    Engine::PlatformOptions platformOptions;
    platformOptions.headless = options.headless;
    platformOptions.width = options.windowWidth;
    platformOptions.height = options.windowHeight;
    platformOptions.fullscreen = options.fullscreen;
    // Must follow the copies above: Prepare combines the remembered full-screen state with the one
    // already set from the options.
    DesktopWindow::Prepare(options, dataFolder, platformOptions);
    if (auto icon = resources.FindFile("Sprites/Icons/AppIcon", {".svg"})) platformOptions.iconFile = icon->string();
    std::string error;
    if (!platform.Open(platformOptions, &error)) {
        std::fprintf(stderr, "vokarin: %s\n", error.c_str());
        return 1;
    }
    if (options.headless) {
        Engine::AudioService::Install(std::make_unique<Engine::NullAudioService>());
    } else {
        Engine::AudioService::Install(std::make_unique<Engine::SdlAudio>());
    }
    Engine::HapticsService::Install(std::make_unique<Engine::CountingHaptics>());

    int status = 0;
    {
        // Locals here are destroyed in the order session, held writes, renderer, runtime, all
        // before the platform that the renderer was built on.
        Engine::Runtime runtime;
        runtime.SetResources(&resources);
        Engine::SdlRenderer renderer(platform);
        // Headless, nobody looks at a frame unless a screenshot or probe reads it.
        renderer.SetDeferred(options.headless && !options.drawEveryFrame);
        runtime.SetRenderer(&renderer);

        // Start-up and its first frame write a handful of settings that all change at once: one
        // commit carries them instead of one sync each.
        HeldPreferenceWrites heldWrites(*prefs);
        GameSession session(runtime, settings);
        if (!session.Start(&error)) {
            std::fprintf(stderr, "vokarin: %s\n", error.c_str());
            // A failed start must not look like success, so a session status of 0 becomes 1.
            return session.ExitStatus() != 0 ? session.ExitStatus() : 1;
        }

        // A negative limit means none. "--frames 0" is a real limit, so the loop body never runs;
        // a session that drives itself gets no default limit.
        int frameLimit = options.frames.value_or(-1);
        if (frameLimit < 0 && (options.headless || options.screenshot) && !session.DrivesItself())
            frameLimit = kDefaultHeadlessFrames;

        using Clock = std::chrono::steady_clock;
        const auto frameBudget = std::chrono::microseconds(1000000 / Engine::Time::kTargetFrameRate);
        auto last = Clock::now();
        int frame = 0;
        for (; frameLimit < 0 || frame < frameLimit; ++frame) {
            platform.PumpEvents(runtime);
            // Checked after the events are pumped, so a close request ends the run before another
            // tick. Breaking here leaves frame below the limit, which keeps FrameLimitReached from
            // being called.
            if (platform.QuitRequested() || runtime.QuitRequested() || session.Finished()) break;
            // Headless game time depends on the frame count alone, not on the machine's speed.
            float dt = Engine::Time::kFixedStep;
            if (!options.headless) {
                auto now = Clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
                // A stall (window drag, debugger) must not make the game jump ahead.
                if (dt > 0.1f) dt = 0.1f;
            }
            session.BeforeFrame();
            runtime.Tick(dt);
            DesktopWindow::HandleKeys(runtime.GetInput(), platform);
            Engine::AudioService::Instance().Update(dt);
            // With a limit of 10 this is true at frame 9. Without a limit it stays false, and only
            // a finished session triggers the screenshot.
            bool lastFrame = frameLimit >= 0 && frame + 1 >= frameLimit;
            if (options.screenshot && (lastFrame || session.Finished())) {
                std::string shotError;
                if (!platform.SaveScreenshot(*options.screenshot, &shotError)) {
                    std::fprintf(stderr, "vokarin: could not write the screenshot \"%s\": %s\n",
                                 options.screenshot->c_str(), shotError.c_str());
                    status = 1;
                }
            }
            session.AfterFrame(platform);
            platform.Present();
            // If the first frame is never completed, the destructor releases the writes instead.
            if (frame == 0) heldWrites.Release();
            // Drawn every frame headless, pictures and text made in the background land in the
            // next frame however fast the machine is, so the same script draws the same frames
            // (a window gives them the rest of its frame instead).
            if (options.headless && options.drawEveryFrame)
                renderer.WaitForBackgroundWork(Clock::now() + std::chrono::seconds(2));
            if (!options.headless) {
                // Here last is this frame's start, so spent covers all its work: with a 20 ms
                // budget, 5 ms of work sleeps 15 ms, and an overlong frame does not sleep.
                auto spent = Clock::now() - last;
                if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
            }
        }
        // Told before the exit status is read below, so the session can still count the cut-off
        // run as failed.
        if (frameLimit >= 0 && frame >= frameLimit && !session.Finished()) session.FrameLimitReached(frameLimit);
        runtime.ApplicationQuit();
        DesktopWindow::Remember(options, dataFolder, platform);
        // A failed screenshot has already set 1, and the session's status must not hide it.
        if (status == 0) status = session.ExitStatus();
    }
    return status;
}

}  // namespace App

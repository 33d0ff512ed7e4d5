#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums/ChestRewardType.h"
#include "core/enums/FooterButtonUiType.h"
#include "core/enums/PointSystemType.h"
#include "core/enums/PuzzleGenerationType.h"
#include "core/enums/RewardDialogUiType.h"
#include "core/enums/TicketSystemVariant.h"
#include "engine/scene/Component.h"

namespace Engine {
class RemoteConfigFetcher;
struct RemoteConfigFetchResult;
}  // namespace Engine

namespace Core::Data {

// The remotely configured variants of the game's features.
//
// Only the very first launch asks the remote configuration (a JSON object of string values behind an
// http, https or file URL) and copies the eight values into the preferences store; every feature reads
// only those local copies, so a user keeps the variants of their first launch for good. The fetch runs
// on a worker and is applied on the main thread from Update, within a hard limit of five seconds:
// without a URL, or without an answer in time, the defaults ("X") stay and a late answer is dropped.
//
// One handler lives on a node of the start-up scene and survives scene changes; a later copy destroys
// itself. Where the URL comes from is set before the scene is built (command line, settings file).
class RemoteConfigHandler : public Engine::Component {
public:
    static constexpr std::string_view DefaultValue = "X";
    // The remote keys in the order they are copied; each is also the preference key of its copy.
    static constexpr std::array<std::string_view, 8> Keys = {
        "dummy_experiment_1",     "dummy_experiment_2", "footer_button_ui_type", "reward_dialog_ui_type",
        "puzzle_generation_type", "point_system_type",  "chest_reward_type",     "ticket_system_exp"};
    // The experiment keys the analytics reports carry, in this order.
    static const std::vector<std::string> Experiments;
    static const std::vector<std::string> DummyExperiments;

    // In the data folder: {"remoteConfigUrl": "https://..."}.
    static constexpr const char* kSettingsFileName = "settings.json";
    static constexpr const char* kSettingsUrlKey = "remoteConfigUrl";

    enum class FetchOutcome {
        NotFetched,  // not the first launch, or no URL: nothing was asked
        Pending,     // asked, no answer yet
        Applied,     // answered in time; the fetched values were copied
        Failed,      // answered in time but unusable; the defaults were copied
        TimedOut,    // no answer within the limit; nothing was copied
    };

    // The live handler, or null.
    static RemoteConfigHandler* Instance();

    // ---- where the configuration comes from; set before the handler wakes ----
    // The URL given on the command line; it wins over the settings file. Empty clears it.
    static void SetRemoteConfigUrl(std::string url);
    // The folder whose settings file may name a URL (the player's data folder). Empty: no settings file.
    static void SetDataFolder(std::filesystem::path folder);
    // What a first launch would fetch: the command-line URL, else the settings file's, else empty.
    static std::string ResolveRemoteConfigUrl();
    // The settings file's URL: nothing when the file is absent or names none; *error when it cannot
    // be read or is not a JSON object with a string there.
    static std::optional<std::string> ReadUrlFromSettings(const std::filesystem::path& settingsFile,
                                                          std::string* error = nullptr);

    // The limit the fetch runs under: five seconds, unless a test has shortened it.
    static std::chrono::milliseconds FetchTimeLimit();
    // For tests only, so that a late answer can be shown without waiting five seconds; zero or
    // negative goes back to the production limit.
    static void SetFetchTimeLimitForTests(std::chrono::milliseconds limit);

    // True once the start-up fetch has finished or given up (or never ran): the splash waits for it.
    static bool IsStartupSettled();

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // ---- the configuration service ----
    // Registers the defaults (all "X") and starts a fetch that takes nothing from a cache. False when
    // there is no URL to ask, it is not a supported one, or a fetch already ran.
    bool InitializeRemoteConfig();
    // Copies the active values of the eight keys into the preferences store, in table order; a
    // ticket experiment of "B", "C" or "D" also makes the ticket system available.
    void SaveRemoteConfigsToPreferences();
    // The active value of a key: the fetched one once applied, else the default; "" for a key that
    // has no default and was not fetched.
    std::string GetActiveValue(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& Defaults() const { return defaults; }
    FetchOutcome GetFetchOutcome() const { return outcome; }
    bool IsFetchPending() const { return outcome == FetchOutcome::Pending; }

    // ---- the variants, each read afresh from the local copy ----
    static Enums::FooterButtonUiType GetFooterButtonUiType();
    static Enums::RewardDialogUiType GetRewardDialogUiType();
    static Enums::PuzzleGenerationType GetPuzzleGenerationType();
    static Enums::PointSystemType GetPointSystemType();
    static Enums::ChestRewardType GetChestRewardType();
    static Enums::TicketSystemVariant GetTicketSystemVariant();
    // The local copy of a key for the analytics reports; "X" when absent.
    static std::string GetVariantForLog(std::string_view experimentName);

    RemoteConfigHandler();
    ~RemoteConfigHandler() override;

private:
    void BuildDefaults();
    void Apply(Engine::RemoteConfigFetchResult result);

    std::map<std::string, std::string, std::less<>> defaults;
    std::map<std::string, std::string, std::less<>> active;
    std::unique_ptr<Engine::RemoteConfigFetcher> fetcher;
    FetchOutcome outcome = FetchOutcome::NotFetched;
};

}  // namespace Core::Data

namespace Core::AbTesting {
// The handler sits with the experiment code; either namespace finds it.
using Data::RemoteConfigHandler;
}  // namespace Core::AbTesting

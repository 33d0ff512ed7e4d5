/*
 * Fetches the feature variants on a first launch and answers later questions from stored copies.
 * Awake starts the fetch if an address resolves, Update polls it on the main thread, and Apply
 * lays the answer over the defaults and writes it to the preferences, which most static getters
 * read. The address, data folder and test limit sit in one process-wide record, so they can be set
 * before a handler exists and must be set before Awake to affect its fetch. The outcome field
 * tells IsStartupSettled whether to keep waiting.
 */
#include "core/abtesting/RemoteConfigHandler.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "core/abtesting/AbTestingExperimentVariants.h"
#include "core/data/Constants.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/services/RemoteConfigFetcher.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

const std::vector<std::string> RemoteConfigHandler::Experiments = {"point_system_type", "puzzle_generation_type",
                                                                   "ticket_system_exp", "chest_reward_type"};
const std::vector<std::string> RemoteConfigHandler::DummyExperiments = {"dummy_experiment_1", "dummy_experiment_2"};

namespace {

// A settings file is a few lines; a big one is not ours.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

struct SourceSettings {
    std::string url;
    std::filesystem::path dataFolder;
    std::chrono::milliseconds testTimeLimit{0};
};

// The function-local static is built on first use, so the static setters can fill it before any
// handler has been created.
SourceSettings& Source() {
    static SourceSettings settings;
    return settings;
}

// A key that was never stored reads as "X", which matches no variant letter, so the getters below
// fall through to their base variant.
std::string LocalCopy(std::string_view key) {
    return Engine::Preferences::Instance().GetString(key, RemoteConfigHandler::DefaultValue);
}

// These are the same three letters GetTicketSystemVariant maps to a ticket variant; a new variant
// has to be added in both places, or it would be selected without the system being made available.
bool IsTicketVariantValue(std::string_view value) {
    return value == "B" || value == "C" || value == "D";
}

}  // namespace

// With the defaults built here, GetActiveValue already answers "X" for the eight keys before any
// fetch.
RemoteConfigHandler::RemoteConfigHandler() {
    BuildDefaults();
}

RemoteConfigHandler::~RemoteConfigHandler() = default;

RemoteConfigHandler* RemoteConfigHandler::Instance() {
    return Engine::SingleInstance<RemoteConfigHandler>::Instance();
}

void RemoteConfigHandler::SetRemoteConfigUrl(std::string url) {
    Source().url = std::move(url);
}

void RemoteConfigHandler::SetDataFolder(std::filesystem::path folder) {
    Source().dataFolder = std::move(folder);
}

// An absent file, a missing or null key and an empty string all give nullopt without touching
// *error, because having no address is a normal setup. Only a file that is there but unusable
// fills *error, so callers tell the two cases apart by the error text rather than by the result.
std::optional<std::string> RemoteConfigHandler::ReadUrlFromSettings(const std::filesystem::path& settingsFile,
                                                                    std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = settingsFile.string() + ": " + why;
        return std::nullopt;
    };
    std::error_code ec;
    if (!std::filesystem::exists(settingsFile, ec)) return std::nullopt;
    std::ifstream in(settingsFile, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::string text;
    // One byte more than the limit is requested, so an oversized file shows itself without being
    // read whole: 65536 bytes pass, while a 65537th byte makes the size check below fail.
    text.resize(kMaxSettingsBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxSettingsBytes) return fail("is too large for a settings file");

    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // line turns into an error.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return fail("is not a JSON object");
    const auto it = document.find(kSettingsUrlKey);
    if (it == document.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) return fail(std::string("\"") + kSettingsUrlKey + "\" is not a string");
    std::string url = it->get<std::string>();
    if (url.empty()) return std::nullopt;
    return url;
}

// The explicitly set address wins without the settings file being opened. A faulty settings file
// is logged and then counts as no address, so it cannot stop the start-up.
std::string RemoteConfigHandler::ResolveRemoteConfigUrl() {
    const SourceSettings& source = Source();
    if (!source.url.empty()) return source.url;
    if (source.dataFolder.empty()) return {};
    std::string error;
    std::optional<std::string> url = ReadUrlFromSettings(source.dataFolder / kSettingsFileName, &error);
    if (!error.empty()) Engine::Log::Warn("remote configuration: " + error + "; not fetching");
    return url.value_or(std::string());
}

std::chrono::milliseconds RemoteConfigHandler::FetchTimeLimit() {
    const auto testLimit = Source().testTimeLimit;
    return testLimit.count() > 0 ? testLimit : Engine::RemoteConfigFetcher::kTimeLimit;
}

void RemoteConfigHandler::SetFetchTimeLimitForTests(std::chrono::milliseconds limit) {
    Source().testTimeLimit = limit.count() > 0 ? limit : std::chrono::milliseconds{0};
}

// Having no live handler counts as settled; otherwise a scene without one would keep the splash
// waiting for good.
bool RemoteConfigHandler::IsStartupSettled() {
    const RemoteConfigHandler* handler = Instance();
    return handler == nullptr || !handler->IsFetchPending();
}

void RemoteConfigHandler::BuildDefaults() {
    defaults.clear();
    for (std::string_view key : Keys) defaults.emplace(std::string(key), std::string(DefaultValue));
    active = defaults;
}

void RemoteConfigHandler::Awake() {
    if (!Engine::SingleInstance<RemoteConfigHandler>::Claim(this)) return;
    GetNode()->DontDestroyOnLoad();
    // This comes before the install-time check because later launches, which return early below,
    // need the experiment answers too.
    AbTesting::AbTestingExperimentVariants::Install();

    // The first launch is the one before the data manager has stamped the install time; every later
    // launch keeps the copies it has.
    if (Engine::Preferences::Instance().HasKey(PrefKeys::AppInstallTimeStamp)) return;
    InitializeRemoteConfig();
}

void RemoteConfigHandler::Update(float) {
    // Apply moves the outcome away from Pending, so a result is handled once and polling stops.
    if (outcome != FetchOutcome::Pending || !fetcher) return;
    if (std::optional<Engine::RemoteConfigFetchResult> result = fetcher->Poll()) Apply(std::move(*result));
}

void RemoteConfigHandler::OnDestroy() {
    // An abandoned worker lets go within a few tens of milliseconds; only the live handler has one.
    fetcher.reset();
    // Leaving Pending here keeps the outcome from claiming that an answer is still to come after
    // the worker has been dropped.
    if (outcome == FetchOutcome::Pending) outcome = FetchOutcome::TimedOut;
}

bool RemoteConfigHandler::InitializeRemoteConfig() {
    // The fetcher is kept after it finishes and even after Start fails, so its mere presence
    // blocks a second attempt. Only a call that found no address leaves it null and can be
    // repeated.
    if (fetcher) return false;
    active = defaults;
    const std::string url = ResolveRemoteConfigUrl();
    if (url.empty()) return false;  // no address, no network

    Engine::RemoteConfigFetcher::Options options;
    options.timeLimit = FetchTimeLimit();
    fetcher = std::make_unique<Engine::RemoteConfigFetcher>();
    std::string error;
    // A refused start leaves the outcome at NotFetched, so the splash does not wait and nothing is
    // written to the preferences.
    if (!fetcher->Start(url, options, &error)) {
        Engine::Log::Warn("remote configuration: " + error + "; playing with the defaults");
        return false;
    }
    outcome = FetchOutcome::Pending;
    return true;
}

void RemoteConfigHandler::Apply(Engine::RemoteConfigFetchResult result) {
    using Status = Engine::RemoteConfigFetchResult::Status;
    switch (result.status) {
        // This case returns before the save at the end. The store stays untouched and the getters
        // answer "X" through their fallback, whereas a failed fetch writes "X" for each key
        // explicitly.
        case Status::TimedOut:
            outcome = FetchOutcome::TimedOut;
            Engine::Log::Warn("remote configuration: " + result.error + "; playing with the defaults");
            return;
        case Status::Failed:
            outcome = FetchOutcome::Failed;
            Engine::Log::Warn("remote configuration: " + result.error + "; playing with the defaults");
            active = defaults;
            break;
        case Status::Ok:
            outcome = FetchOutcome::Applied;
            // Starting again from the defaults means a partial answer is enough: if only
            // chest_reward_type arrives as "B", the other seven keys keep "X". Fetched keys
            // outside the table enter the active map, but the save does not copy them.
            active = defaults;
            for (auto& [key, value] : result.values) active[key] = std::move(value);
            for (const std::string& key : result.skippedKeys)
                Engine::Log::Warn("remote configuration: \"" + key + "\" is not a string; ignored");
            break;
    }
    SaveRemoteConfigsToPreferences();
}

std::string RemoteConfigHandler::GetActiveValue(std::string_view key) const {
    // The map's transparent comparator lets the string_view be looked up without building a
    // temporary string.
    const auto it = active.find(key);
    return it != active.end() ? it->second : std::string();
}

void RemoteConfigHandler::SaveRemoteConfigsToPreferences() {
    Engine::IPreferences& prefs = Engine::Preferences::Instance();
    for (std::string_view key : Keys) {
        const std::string value = GetActiveValue(key);
        // A failed write is only logged, so the remaining keys are still tried. The key that
        // failed keeps whatever the store held before.
        if (!prefs.SetString(key, value))
            Engine::Log::Warn("could not store remote value \"" + std::string(key) + "\": " + prefs.LastError());
        Engine::Printer::Print("Remote config " + std::string(key) + " = " + value);
    }
    // The flag is only ever raised here: a value of "X" or "A" leaves an existing 1 in place. The
    // check uses the active value, so it works even if storing the copy failed.
    if (IsTicketVariantValue(GetActiveValue(PrefKeys::TicketSystemExp)) &&
        prefs.GetInt(PrefKeys::IsTicketSystemAvailable) != 1) {
        if (!prefs.SetInt(PrefKeys::IsTicketSystemAvailable, 1))
            Engine::Log::Warn("could not make the ticket system available: " + prefs.LastError());
    }
}

Enums::FooterButtonUiType RemoteConfigHandler::GetFooterButtonUiType() {
    // The footer experiment is settled: everyone gets layout B whatever was stored.
    return Enums::FooterButtonUiType::B;
}

Enums::RewardDialogUiType RemoteConfigHandler::GetRewardDialogUiType() {
    // Settled as well: the offer dialog of segment B for everyone.
    return Enums::RewardDialogUiType::OfferUiSegmentB;
}

// Only an exact "B" selects the second variant; "X", "A", "b" or an unknown value all give A.
Enums::PuzzleGenerationType RemoteConfigHandler::GetPuzzleGenerationType() {
    return LocalCopy(PrefKeys::PuzzleGenerationType) == "B" ? Enums::PuzzleGenerationType::B
                                                            : Enums::PuzzleGenerationType::A;
}

Enums::PointSystemType RemoteConfigHandler::GetPointSystemType() {
    return LocalCopy(PrefKeys::PointSystemType) == "B" ? Enums::PointSystemType::Combo : Enums::PointSystemType::None;
}

Enums::ChestRewardType RemoteConfigHandler::GetChestRewardType() {
    return LocalCopy(PrefKeys::ChestRewardType) == "B" ? Enums::ChestRewardType::B : Enums::ChestRewardType::A;
}

// Values are compared exactly, and anything but "B", "C" or "D", including the default "X", means
// no ticket system.
Enums::TicketSystemVariant RemoteConfigHandler::GetTicketSystemVariant() {
    const std::string value = LocalCopy(PrefKeys::TicketSystemExp);
    if (value == "B") return Enums::TicketSystemVariant::TicketVariantB;
    if (value == "C") return Enums::TicketSystemVariant::TicketVariantC;
    if (value == "D") return Enums::TicketSystemVariant::TicketVariantD;
    return Enums::TicketSystemVariant::NoTicketSystem;
}

std::string RemoteConfigHandler::GetVariantForLog(std::string_view experimentName) {
    return LocalCopy(experimentName);
}

}  // namespace Core::Data

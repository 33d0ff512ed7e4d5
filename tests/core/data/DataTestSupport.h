/*
 * Gives the data tests a controlled world and small helpers to inspect it. The fixture swaps the
 * process-wide sources for preferences, data path, clock, language, game type and reporting with
 * ones backed by its own members, so a test changes its surroundings by assigning to a member.
 * Sinks and hub subscriptions collect what the code under test emits, and the query helpers search
 * those lists. Because the installed callbacks capture the fixture, they are removed again before
 * it goes away.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/data/ExperimentVariants.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "core/data/PersistentDataPath.h"
#include "core/data/SaveCodecSettings.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/core/Log.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RuntimeFixture.h"

namespace DataTesting {

// A local date and time as a clock reading, so tests can say "the 21st of May, 10:00 here".
inline Core::Data::GameClock::TimePoint LocalTime(int year, int month, int day, int hour = 12) {
    // The C calendar counts years from 1900 and months from 0, so May 2024 becomes 124 and 4. A
    // daylight-saving flag of -1 lets mktime work out whether summer time applies on that date; a
    // fixed 0 could shift the result by an hour.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Asset paths are nested several folders deep, and opening a stream does not create folders.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps line endings and multi-byte characters exactly as written. A file that
    // cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "{"levels":[{"levelId":0,"topic":"T0","words":["A0","B0"]}, ...]}" with count levels.
inline std::string LevelListJson(int count, const std::string& prefix = "T") {
    std::string json = "{\"levels\":[";
    for (int i = 0; i < count; ++i) {
        // The comma goes before every entry but the first, so the array has no trailing comma; a
        // count of 0 gives an empty array. With prefix TR the topics are TR0, TR1 and so on, while
        // the two words are the same for each level.
        if (i) json += ",";
        json += "{\"levelId\":" + std::to_string(i) + ",\"topic\":\"" + prefix + std::to_string(i) +
                "\",\"words\":[\"KEDI\",\"KOPEK\"]}";
    }
    return json + "]}";
}

// Everything the data side reads from outside, made fresh and private for each test: an empty
// in-memory preferences store, a temp data folder, a temp asset root with small level lists, a clock
// standing still, Turkish as the language, and captured analytics reports and log lines.
class DataFixture : public TestSupport::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        prefs = std::make_shared<Engine::MemoryPreferences>();
        // The store that was installed before is kept so TearDown can put it back.
        previousPrefs = Engine::Preferences::Install(prefs);
        Core::Data::PersistentDataPath::Set(dataFolder.Path());
        Core::Data::SaveCodecSettings::SetCurrent(Core::Data::SaveCodecSettings::Defaults());
        Core::AbTesting::ExperimentVariants::Install(nullptr);
        now = LocalTime(2024, 5, 21);
        // The callback reads the member on each call, so assigning to now moves the clock at once.
        // Language and game type work the same way.
        Core::Data::GameClock::SetSource([this] { return now; });
        Core::Data::GameContext::SetLanguageSource([this] { return language; });
        Core::Data::GameContext::SetGameTypeSource([this] { return gameType; });
        Core::Data::GameContext::SetPointsListener([this](int added) { pointsAnnounced.push_back(added); });
        Core::Data::GameContext::SetAppVersion("1.30.00");

        auto& sink = Core::Analytics::AnalyticsSink::Instance();
        sink.DisableFileOutput();
        sink.SetObserver([this](const Core::Analytics::AnalyticsEvent& event) {
            // ReportsNamed takes the same lock, so the list is not read while a report is being
            // added.
            std::lock_guard lock(reportMutex);
            reports.push_back(event);
        });
        // The line arrives as a view, so it is copied into a string that outlives the call.
        Engine::Log::SetSink([this](Engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
        Engine::Printer::SetSink([this](std::string_view line) { printLines.emplace_back(line); });

        resources = std::make_unique<Engine::Resources>(assets.Path());
        // The runtime gets a plain pointer while the fixture keeps ownership, so the runtime has
        // to go first.
        runtime->SetResources(resources.get());
        WriteAsset("Data/LevelData/DefaultMechanics/LevelData.json", LevelListJson(30, "TR"));
        WriteAsset("Data/LevelData/DefaultMechanics/LevelDataEnglish.json", LevelListJson(12, "EN"));
        WriteAsset("Data/LevelData/DefaultMechanics/DailyPuzzlesData.json", LevelListJson(25, "DP"));
    }

    void TearDown() override {
        // The runtime goes first, while the preferences, clock and callbacks its components may
        // use are still in place. It also must not outlive the resources object, which is a member
        // of this class and would otherwise be destroyed before the inherited runtime. Resetting
        // is harmless if a test has already done it.
        runtime.reset();
        Engine::Printer::SetSink({});
        Engine::Log::SetSink({});
        Core::Analytics::AnalyticsSink::Instance().SetObserver({});
        Core::Data::GameContext::SetPointsListener({});
        Core::Data::GameContext::SetGameTypeSource({});
        Core::Data::GameContext::SetLanguageSource({});
        Core::Data::GameClock::SetSource({});
        Core::AbTesting::ExperimentVariants::Install(nullptr);
        Core::Data::SaveCodecSettings::SetCurrent(std::nullopt);
        Core::Data::PersistentDataPath::Set({});
        Engine::Preferences::Install(previousPrefs);
        RuntimeFixture::TearDown();
    }

    void WriteAsset(const std::string& path, const std::string& text) { WriteText(assets.Path() / path, text); }

    // The event hub and a data manager on service nodes, as the first scene makes them.
    Core::Data::DataManager* StartServices() {
        // The hub is created once and subscribed to before the manager exists, so events raised
        // during the manager's creation are recorded too. The returned pointer is not owned by the
        // caller; the component lives on its scene node.
        if (!hub)
            hub = Engine::Node::Create("GameEventPublisher", Scene())->AddComponent<Core::Logic::GameEventPublisher>();
        hub->NotifyOnPlayerDataIsChangedObservers.Subscribe(this, [this] {
            ++playerDataChanged;
            events.push_back("PlayerDataIsChanged");
        });
        hub->NotifyOnTicketConsumedObservers.Subscribe(this, [this] { events.push_back("TicketConsumed"); });
        return Engine::Node::Create("DataManager", Scene())->AddComponent<Core::Data::DataManager>();
    }

    // Returns copies in the order reported, so the caller can examine them after the lock is
    // released.
    std::vector<Core::Analytics::AnalyticsEvent> ReportsNamed(const std::string& name) {
        std::lock_guard lock(reportMutex);
        std::vector<Core::Analytics::AnalyticsEvent> out;
        for (const auto& event : reports)
            if (event.name == name) out.push_back(event);
        return out;
    }

    // Turns a field's value into text so that one comparison form serves strings, numbers and
    // flags: the integer 240 becomes "240". An absent field, or one holding another type, gives
    // the marker text.
    static std::string FieldText(const Core::Analytics::AnalyticsEvent& event, const std::string& name) {
        for (const auto& field : event.fields)
            if (field.name == name) {
                if (const auto* text = std::get_if<std::string>(&field.value)) return *text;
                if (const auto* number = std::get_if<int64_t>(&field.value)) return std::to_string(*number);
                if (const auto* flag = std::get_if<bool>(&field.value)) return *flag ? "true" : "false";
            }
        return "<missing>";
    }

    bool LogHas(const std::string& fragment) const {
        for (const auto& line : logLines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }
    bool PrintHas(const std::string& fragment) const {
        for (const auto& line : printLines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<Engine::MemoryPreferences> prefs;
    std::shared_ptr<Engine::IPreferences> previousPrefs;
    Engine::Testing::TempFolder dataFolder;
    Engine::Testing::TempFolder assets;
    std::unique_ptr<Engine::Resources> resources;
    Core::Data::GameClock::TimePoint now;
    Core::Enums::GameLanguage language = Core::Enums::GameLanguage::Turkish;
    // None matches no puzzle, so operations limited to the normal puzzle stay inactive until a
    // test sets the type.
    Core::Enums::GameType gameType = Core::Enums::GameType::None;
    std::vector<int> pointsAnnounced;
    Core::Logic::GameEventPublisher* hub = nullptr;
    int playerDataChanged = 0;
    // Hub notifications and test companions share this list, which makes their relative order
    // checkable.
    std::vector<std::string> events;
    std::mutex reportMutex;
    std::vector<Core::Analytics::AnalyticsEvent> reports;
    std::vector<std::string> logLines;
    std::vector<std::string> printLines;
};

}  // namespace DataTesting

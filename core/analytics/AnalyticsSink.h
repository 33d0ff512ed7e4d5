#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace Core::Analytics {

using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;

struct AnalyticsField {
    std::string name;
    AnalyticsValue value;
};

using AnalyticsFields = std::vector<AnalyticsField>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsFields fields;
    int64_t unixMilliseconds = 0;
};

// Where the game's analytics reports go ("JsonSaveError", "JsonLoadError", "saveSystemError", the
// initial resources, ...). One way only: nothing in the game waits for a report or depends on it.
//
// By default reports go nowhere. With file output on (EnableFileOutput, or $VOKARIN_ANALYTICS_LOG=1,
// which writes "analytics.jsonl" in the data folder) each report becomes one JSON line
// {"time":<unix ms>,"event":"<name>","fields":{...}} appended by a writer thread, so a slow disk
// never holds up the frame. When the writer falls too far behind, new reports are dropped and
// Report says so.
class AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kMaxQueued = 4096;

    static AnalyticsSink& Instance();

    AnalyticsSink();
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // Takes the report; false (and *error) when it was dropped.
    bool Report(std::string_view eventName, AnalyticsFields fields = {}, std::string* error = nullptr);

    void EnableFileOutput(std::filesystem::path file);
    void DisableFileOutput();
    // Reads $VOKARIN_ANALYTICS_LOG: "1" turns file output on, in dataFolder; anything else leaves it.
    void ConfigureFromEnvironment(const std::filesystem::path& dataFolder);
    std::optional<std::filesystem::path> OutputFile() const;

    // Waits until every report taken so far has been written (quit, tests).
    void Flush();

    // Called on the reporting thread with every report taken (tests, a debug overlay).
    using Observer = std::function<void(const AnalyticsEvent&)>;
    Observer SetObserver(Observer observer);

    // The JSON line of one report, without the newline.
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    void WriterLoop();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<AnalyticsEvent> queue;
    size_t writing = 0;
    std::optional<std::filesystem::path> file;
    bool environmentChecked = false;
    bool stopping = false;
    Observer observer;
    std::thread writer;
};

}  // namespace Core::Analytics

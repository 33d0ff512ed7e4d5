#include "core/analytics/AnalyticsSink.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/data/GameClock.h"
#include "core/data/PersistentDataPath.h"
#include "engine/storage/AtomicFile.h"

namespace Core::Analytics {

AnalyticsSink& AnalyticsSink::Instance() {
    static AnalyticsSink sink;
    return sink;
}

AnalyticsSink::AnalyticsSink() = default;

AnalyticsSink::~AnalyticsSink() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (writer.joinable()) writer.join();
}

bool AnalyticsSink::Report(std::string_view eventName, AnalyticsFields fields, std::string* error) {
    AnalyticsEvent event{std::string(eventName), std::move(fields), Data::GameClock::NowUnixMilliseconds()};
    bool checkEnvironment = false;
    {
        std::lock_guard lock(mutex);
        checkEnvironment = !environmentChecked;
        environmentChecked = true;
    }
    if (checkEnvironment) ConfigureFromEnvironment(Data::PersistentDataPath::Get());

    Observer notify;
    bool queued = false;
    {
        std::lock_guard lock(mutex);
        notify = observer;
        if (file) {
            if (queue.size() >= kMaxQueued) {
                if (error) *error = "analytics queue is full; report \"" + event.name + "\" dropped";
                return false;
            }
            if (!writer.joinable()) writer = std::thread([this] { WriterLoop(); });
            queue.push_back(event);
            queued = true;
        }
    }
    if (queued) wake.notify_one();
    if (notify) notify(event);
    return true;
}

void AnalyticsSink::EnableFileOutput(std::filesystem::path path) {
    std::lock_guard lock(mutex);
    file = std::move(path);
    environmentChecked = true;
}

void AnalyticsSink::DisableFileOutput() {
    std::lock_guard lock(mutex);
    file.reset();
    environmentChecked = true;
}

void AnalyticsSink::ConfigureFromEnvironment(const std::filesystem::path& dataFolder) {
    const char* value = std::getenv("VOKARIN_ANALYTICS_LOG");
    std::lock_guard lock(mutex);
    environmentChecked = true;
    if (value && std::string_view(value) == "1") file = dataFolder / kFileName;
}

std::optional<std::filesystem::path> AnalyticsSink::OutputFile() const {
    std::lock_guard lock(mutex);
    return file;
}

void AnalyticsSink::Flush() {
    std::unique_lock lock(mutex);
    drained.wait(lock, [this] { return queue.empty() && writing == 0; });
}

AnalyticsSink::Observer AnalyticsSink::SetObserver(Observer next) {
    std::lock_guard lock(mutex);
    return std::exchange(observer, std::move(next));
}

std::string AnalyticsSink::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const AnalyticsField& field : event.fields) {
        std::visit([&](const auto& value) { fields[field.name] = value; }, field.value);
    }
    nlohmann::ordered_json line;
    line["time"] = event.unixMilliseconds;
    line["event"] = event.name;
    line["fields"] = std::move(fields);
    // A report text that is not valid UTF-8 is written with replacement characters, not dropped.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsSink::WriterLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty() && stopping) return;
        std::deque<AnalyticsEvent> batch;
        batch.swap(queue);
        writing = batch.size();
        const std::optional<std::filesystem::path> target = file;
        lock.unlock();
        if (target) {
            std::string lines;
            for (const AnalyticsEvent& event : batch) lines += ToJsonLine(event) + '\n';
            // A failed write loses only these reports; the game never hears of it.
            Engine::AtomicFile::AppendOwnFile(*target, lines);
        }
        lock.lock();
        writing = 0;
        drained.notify_all();
    }
}

}  // namespace Core::Analytics

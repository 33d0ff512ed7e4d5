/*
 * Holds the process-wide notification service and the file-backed one used on the desktop. Send
 * and Cancel edit an in-memory list and then go through Save, which turns the list into JSON and
 * writes it when the text has changed. Between BeginUpdate and the matching EndUpdate Save returns
 * at once, so a rebuild costs one write at most. An earlier run's file is read for comparison; its
 * entries are not loaded back into the list.
 */
#include "device/NotificationService.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "engine/storage/AtomicFile.h"

namespace TARVO::Utils {

namespace {

std::unique_ptr<INotificationService>& Slot() {
    static std::unique_ptr<INotificationService> service;
    return service;
}

std::string Format(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

}  // namespace

INotificationService* INotificationService::Current() {
    return Slot().get();
}

// After the swap the parameter holds the previous service. A caller that drops the result destroys
// it, and pointers got earlier from Current() then dangle.
std::unique_ptr<INotificationService> INotificationService::Install(std::unique_ptr<INotificationService> service) {
    std::swap(Slot(), service);
    return service;
}

FileNotificationService::FileNotificationService(std::filesystem::path f) : file(std::move(f)) {}

// Does not save: the id reaches the file with the next Save that writes.
void FileNotificationService::RegisterChannel(const std::string& id, const std::string&, const std::string&) {
    channelId = id;
}

std::optional<int> FileNotificationService::LaunchNotificationId() {
    const char* value = std::getenv("VOKARIN_OPENED_FROM_NOTIFICATION");
    if (!value) return std::nullopt;
    const std::string_view text(value);
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // from_chars stops at the first non-digit without an error, so the end check is what rejects
    // "12x".
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return id;
}

void FileNotificationService::Send(const ScheduledNotification& notification) {
    // Keeps ids unique; a replaced entry moves to the end of the list.
    Cancel(notification.id);
    scheduled.push_back(notification);
    Save();
}

void FileNotificationService::Cancel(int id) {
    const auto before = scheduled.size();
    std::erase_if(scheduled, [id](const ScheduledNotification& n) { return n.id == id; });
    if (scheduled.size() != before) Save();
}

void FileNotificationService::EndUpdate() {
    // Nested updates write at the outermost end (2 to 1 does nothing, 1 to 0 saves), and an
    // unmatched call is ignored.
    if (updating > 0 && --updating == 0) Save();
}

void FileNotificationService::Save() {
    if (file.empty() || updating > 0) return;
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& n : scheduled)
        list.push_back({{"id", n.id},
                        {"title", n.title},
                        {"text", n.text},
                        {"fireAt", Format(n.fireTime)},
                        {"channel", n.channel}});
    const std::string text = nlohmann::json{{"channel", channelId}, {"scheduled", list}}.dump(2);
    if (!writtenKnown) {
        // What an earlier run left: an unchanged schedule needs no write at all.
        written = Engine::AtomicFile::ReadAll(file, nullptr).value_or("");
        writtenKnown = true;
    }
    if (text == written) return;
    std::string error;
    if (!Engine::AtomicFile::Write(file, text, &error)) throw std::runtime_error(error);
    // Set after a successful write, so a failed one is tried again at the next Save.
    written = text;
}

}  // namespace TARVO::Utils

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TARVO::Utils {

// A wall-clock moment in the device's local time.
struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    bool operator==(const LocalDateTime&) const = default;
};

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    LocalDateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
    std::string channel;
};

// The device's notification centre. Any call may throw std::runtime_error when the platform
// refuses it.
class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) = 0;
    virtual void CancelAllDisplayed() = 0;
    // The notification the application was opened from, if any.
    virtual std::optional<int> LaunchNotificationId() = 0;
    virtual void Send(const ScheduledNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void RequestAuthorization() = 0;
    // A rebuild of the whole schedule: changes between Begin and End are handed on at End, once.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    // The service in use (null: none on this device).
    static INotificationService* Current();
    static std::unique_ptr<INotificationService> Install(std::unique_ptr<INotificationService> service);
};

// The desktop has no reminders that fire while the game is closed: the schedule is kept in a
// JSON file in the data folder ("notifications.json"), where it can be read. The environment
// variable VOKARIN_OPENED_FROM_NOTIFICATION=<id> plays the game being opened from one.
class FileNotificationService : public INotificationService {
public:
    explicit FileNotificationService(std::filesystem::path file);

    void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) override;
    void CancelAllDisplayed() override {}
    std::optional<int> LaunchNotificationId() override;
    void Send(const ScheduledNotification& notification) override;
    void Cancel(int id) override;
    void RequestAuthorization() override { authorizationRequested = true; }
    void BeginUpdate() override { ++updating; }
    void EndUpdate() override;

    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled; }
    bool WasAuthorizationRequested() const { return authorizationRequested; }

private:
    // Writes the schedule when it differs from what the file already holds.
    void Save();

    std::filesystem::path file;
    std::string written;  // the file's text as last written or read
    bool writtenKnown = false;
    int updating = 0;
    std::string channelId;
    std::vector<ScheduledNotification> scheduled;
    bool authorizationRequested = false;
};

}  // namespace TARVO::Utils

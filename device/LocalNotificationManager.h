#pragma once

#include <string>
#include <string_view>

#include "device/NotificationService.h"
#include "engine/scene/Component.h"

namespace TARVO::Utils {

// Reminders for a Turkish-speaking player: one for each daily puzzle still to come (at most ten
// days ahead) and seven for the next level, each showing the level's longest word with fewer
// letters hidden day by day. The schedule is built afresh at start-up and at every pause and
// resume, so it always counts from today.
class LocalNotificationManager : public Engine::Component {
public:
    static constexpr const char* ChannelId = "VokarinChannel";
    static constexpr int NormalPuzzleNotificationId = 1111;
    static constexpr int DailyPuzzleNotificationId = 2222;
    static constexpr int MaxDailyPuzzleNotificationCount = 10;
    static constexpr int MaxNormalPuzzleNotificationCount = 7;

    static inline bool didComeFromDailyPuzzleNotification = false;
    static inline bool didComeFromNormalPuzzleNotification = false;

    static LocalNotificationManager* Instance();

    // The shown word of day d: letters hidden behind "_", fewer each day (d counts from 0).
    static std::string WordPattern(std::string_view word, int day);
    // The calendar day `days` after today's local date (the game clock), at hour:minute.
    static LocalDateTime DaysFromToday(int days, int hour, int minute);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void RequestAuthorization();
    void RescheduleAllLocalNotifications();

private:
    void ScheduleDailySeries(INotificationService& service);
    void ScheduleNormalSeries(INotificationService& service);

    bool claimed = false;
};

}  // namespace TARVO::Utils

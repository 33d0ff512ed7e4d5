#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Core::Data {

// The wall clock of the data side: calendar days for the daily puzzle, install time, UUID-free time
// stamps. Tests replace it so that "today" is whatever they need.
class GameClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    static TimePoint Now();
    static int64_t NowUnixMilliseconds();
    // An empty source goes back to the system clock; returns the one installed before.
    static Source SetSource(Source source);

    // A calendar day of the device's local time.
    static std::chrono::year_month_day LocalDate(TimePoint time);
    static std::chrono::year_month_day LocalToday() { return LocalDate(Now()); }
    static std::chrono::year_month_day UtcDate(int64_t unixMilliseconds);

    // The short date text kept in the preferences store: "M/D/YYYY", e.g. "5/21/2019".
    static std::string ShortDateText(std::chrono::year_month_day date);
    // Reads what ShortDateText writes; false for anything else (or an impossible date).
    static bool ParseShortDate(const std::string& text, std::chrono::year_month_day& date);
};

}  // namespace Core::Data

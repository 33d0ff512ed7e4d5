/*
 * Gives the data side one replaceable notion of the current time and turns times into calendar
 * dates and short date text and back. Now() asks the installed source, or the system clock when
 * none is set; the millisecond stamp and the header's LocalToday() both go through it, so a
 * replaced source moves them together. The source is shared state behind one mutex, while the date
 * functions work only from their arguments and never ask the source.
 */
#include "core/data/GameClock.h"

#include <ctime>
#include <mutex>
#include <utility>

namespace Core::Data {

namespace {

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

GameClock::Source& InstalledSource() {
    static GameClock::Source source;
    return source;
}

}  // namespace

GameClock::TimePoint GameClock::Now() {
    // The source is copied under the lock and called after the lock is released, so a source that
    // itself calls SetSource() does not deadlock.
    Source source;
    {
        std::lock_guard lock(SourceMutex());
        source = InstalledSource();
    }
    return source ? source() : std::chrono::system_clock::now();
}

int64_t GameClock::NowUnixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

GameClock::Source GameClock::SetSource(Source source) {
    std::lock_guard lock(SourceMutex());
    return std::exchange(InstalledSource(), std::move(source));
}

std::chrono::year_month_day GameClock::LocalDate(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0: 21 May 2019 arrives as tm_year 119 and tm_mon
    // 4.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::chrono::year_month_day GameClock::UtcDate(int64_t unixMilliseconds) {
    const auto time = std::chrono::sys_time<std::chrono::milliseconds>{std::chrono::milliseconds{unixMilliseconds}};
    // floor rounds towards the past, so -1 ms falls on 31 December 1969; plain truncation would
    // give 1 January 1970.
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(time)};
}

std::string GameClock::ShortDateText(std::chrono::year_month_day date) {
    return std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day())) + "/" + std::to_string(static_cast<int>(date.year()));
}

bool GameClock::ParseShortDate(const std::string& text, std::chrono::year_month_day& date) {
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Four digits at most keep each part far below the int limit. "5/21/2019" fills parts
            // with 5, 21 and 2019.
            if (++digits > 4) return false;
            parts[part] = parts[part] * 10 + (c - '0');
        } else if (c == '/' && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else {
            return false;
        }
    }
    // Exactly two slashes and a digit after the last one are required, so "5/21" and "5/21/" both
    // fail.
    if (part != 2 || digits == 0) return false;
    const std::chrono::year_month_day parsed{std::chrono::year{parts[2]},
                                             std::chrono::month{static_cast<unsigned>(parts[0])},
                                             std::chrono::day{static_cast<unsigned>(parts[1])}};
    // Rejects days such as 2/30/2019; date is written only on success.
    if (!parsed.ok()) return false;
    date = parsed;
    return true;
}

}  // namespace Core::Data

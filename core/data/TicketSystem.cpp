#include "core/data/TicketSystem.h"

#include <charconv>
#include <string>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/data/GameClock.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"

namespace Core::Data {

namespace {

Engine::IPreferences& Prefs() {
    return Engine::Preferences::Instance();
}

void ReportRefill(int amount) {
    Analytics::AnalyticsSink::Instance().Report("TicketOfflineRefill", {{"amount", static_cast<int64_t>(amount)}});
}

}  // namespace

void TicketSystem::SetTicketSystemAvailable() {
    if (Prefs().GetInt(PrefKeys::IsTicketSystemAvailable) != 1) Prefs().SetInt(PrefKeys::IsTicketSystemAvailable, 1);
}

bool TicketSystem::IsTicketSystemAvailable() {
    auto* data = DataManager::Instance();
    return Prefs().GetInt(PrefKeys::IsTicketSystemAvailable) == 1 && data &&
           data->GetCurrentLevelId() > Constants::TicketSystemActivationLimit;
}

int64_t TicketSystem::StoredStart() {
    const std::string text = Prefs().GetString(PrefKeys::TicketsConsumeTimestamp, "");
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void TicketSystem::SaveTimestamp() {
    if (StoredStart() != 0) return;
    // A second in the past, so the first period never comes out a frame short.
    Prefs().SetString(PrefKeys::TicketsConsumeTimestamp, std::to_string(GameClock::NowUnixMilliseconds() - 1000));
}

void TicketSystem::Start() {
    StartTimerIfNecessary();
}

void TicketSystem::OnApplicationPause(bool paused) {
    if (paused)
        StopCountdown();
    else
        StartTimerIfNecessary();
}

void TicketSystem::OnDestroy() {
    StopCountdown();
}

void TicketSystem::TicketConsumed() {
    SaveTimestamp();
    StartTimerIfNecessary();
}

void TicketSystem::StartTimerIfNecessary() {
    auto* data = DataManager::Instance();
    if (!data || isTimerActive || data->IsTicketsFull()) return;
    // Short of tickets with no refill under way (a record made before the user joined the
    // experiment starts with none): the refill starts now, or the player would wait forever.
    if (StoredStart() == 0 && IsTicketSystemAvailable()) SaveTimestamp();
    const int64_t start = StoredStart();
    if (start == 0) return;
    const int64_t elapsed = GameClock::NowUnixMilliseconds() - start;
    // A clock set back before the stored start: nothing is due until it passes the start again.
    if (elapsed < 0) return;
    const int64_t periods = elapsed / kRestoreMilliseconds;
    if (periods > 0) {
        data->IncreaseTickets(static_cast<int>(std::min<int64_t>(periods, 1'000'000)), true);
        ReportRefill(static_cast<int>(std::min<int64_t>(periods, 1'000'000)));
        if (data->IsTicketsFull()) {
            Prefs().DeleteKey(PrefKeys::TicketsConsumeTimestamp);
            return;
        }
        // The periods just paid are not paid again.
        Prefs().SetString(PrefKeys::TicketsConsumeTimestamp, std::to_string(start + periods * kRestoreMilliseconds));
    }
    const int64_t remainder = elapsed - periods * kRestoreMilliseconds;
    if (remainder > 0 && !data->IsTicketsFull()) StartCountdown(kRestoreMilliseconds - remainder);
}

void TicketSystem::StartCountdown(int64_t duration) {
    countdown.Stop();
    countdown = StartRoutine(Countdown(duration));
}

Engine::Routine TicketSystem::Countdown(int64_t duration) {
    while (true) {
        isTimerActive = true;
        currentTimestamp = GameClock::NowUnixMilliseconds();
        targetTimestamp = currentTimestamp + duration;
        timeLeft = duration;
        // The count-down follows the frame clock; what passes while it is stopped is caught up
        // when it starts again.
        while (targetTimestamp >= currentTimestamp) {
            co_await Engine::NextFrame();
            currentTimestamp += static_cast<int64_t>(Engine::Time::Delta() * 1000.0f);
            timeLeft = targetTimestamp - currentTimestamp;
        }
        auto* data = DataManager::Instance();
        if (data) data->IncreaseTickets(1, true);
        ReportRefill(1);
        Prefs().DeleteKey(PrefKeys::TicketsConsumeTimestamp);
        isTimerActive = false;
        currentTimestamp = targetTimestamp = timeLeft = 0;
        if (!data || data->IsTicketsFull()) co_return;
        // The next period starts now (a second back, as every stored start).
        SaveTimestamp();
        duration = kRestoreMilliseconds - (GameClock::NowUnixMilliseconds() - StoredStart());
    }
}

void TicketSystem::StopCountdown() {
    countdown.Stop();
    isTimerActive = false;
    currentTimestamp = targetTimestamp = timeLeft = 0;
}

}  // namespace Core::Data

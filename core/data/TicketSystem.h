#pragma once

#include <cstdint>

#include "core/data/DataManager.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Core::Data {

// Play metered by tickets for the users of the ticket experiment: a finished level costs one, and
// tickets come back one at a time on a six-minute count-down, also while the game is closed.
// Lives on the data manager's object.
class TicketSystem : public Engine::Component, public ITicketSystemCompanion {
public:
    static constexpr int64_t kRestoreMilliseconds = int64_t{Constants::TicketsRestoreDurationInMinutes} * 60'000;

    static void SetTicketSystemAvailable();
    // The experiment placed the user and the player is past the activation level.
    static bool IsTicketSystemAvailable();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void TicketConsumed() override;
    // Milliseconds left on the running count-down (0 when none runs) and its target time.
    int64_t GetTimeLeft() const { return isTimerActive ? timeLeft : 0; }
    int64_t GetTicketsRestoreTimestamp() const { return isTimerActive ? targetTimestamp : 0; }
    bool IsTimerActive() const { return isTimerActive; }

    // Catches up the periods that passed while no count-down ran, then runs the current one.
    void StartTimerIfNecessary();

private:
    static int64_t StoredStart();
    static void SaveTimestamp();
    void StartCountdown(int64_t duration);
    Engine::Routine Countdown(int64_t duration);
    void StopCountdown();

    Engine::RoutineHandle countdown;
    int64_t currentTimestamp = 0;
    int64_t targetTimestamp = 0;
    int64_t timeLeft = 0;
    bool isTimerActive = false;
};

}  // namespace Core::Data

#pragma once

#include "core/enums/PowerUpType.h"
#include "core/models/Level.h"
#include "engine/scene/Component.h"

namespace Core::Stats {

// Counts the player's lifetime figures (PlayerStatistics) from what the event hub reports, so no
// play code has to know about statistics: levels and daily puzzles finished, level words found,
// power-ups spent, coins earned and spent (from the balance's moves), the longest run of words found
// without a wrong swipe, and the time the game has been running.
//
// A service object on the first scene that survives scene changes; a later copy destroys itself.
class StatisticsCounter : public Engine::Component {
public:
    // Time played is written in steps of this many seconds (and whatever is left on pause and quit).
    static constexpr float kPlayTimeFlushSeconds = 10.0f;

    static StatisticsCounter* Instance();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Starts the coin baseline again from the live balance.
    void Rebase();
    // The next change of the balance is not counted but taken as the new baseline: an import is
    // about to replace the whole record, which is neither earning nor spending.
    void ForgetCoinBalance() { lastCoins = -1; }

private:
    void OnLevelStarted(const Models::Level& level);
    void OnLevelFinished(const Models::Level& level);
    void OnDailyPuzzleFinished();
    void OnWordSolved();
    void OnPowerUpUsed(Enums::PowerUpType type);
    void OnPlayerDataChanged();
    void FlushPlayTime();

    bool subscribed = false;
    int lastCoins = -1;
    float unsavedSeconds = 0.0f;
    int comboRun = 0;
    int wrongAttemptsAtLastWord = 0;
};

}  // namespace Core::Stats

/*
 * Listens to the event hub and turns each report into a change of a stored figure. Awake claims
 * the single instance, then Start subscribes and takes the coin baseline; until that succeeds,
 * play time is not counted. Frame time gathers in memory and is written in whole seconds, while
 * the other figures are written as their events arrive. Coins and word runs are derived by
 * comparing a current value with the one remembered from the previous event.
 */
#include "core/stats/StatisticsCounter.h"

#include <cmath>

#include "core/data/DataManager.h"
#include "core/data/GameClock.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "core/stats/PlayerStatistics.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"

namespace Core::Stats {

using Logic::GameEventPublisher;

StatisticsCounter* StatisticsCounter::Instance() {
    return Engine::SingleInstance<StatisticsCounter>::Instance();
}

void StatisticsCounter::Awake() {
    if (!Engine::SingleInstance<StatisticsCounter>::Claim(this)) return;
    GetNode()->DontDestroyOnLoad();
}

void StatisticsCounter::Start() {
    // The subscribed test keeps a second call from registering the handlers twice, which would
    // double every count.
    if (Instance() != this || subscribed) return;
    auto* hub = GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnLevelStartedObservers.Subscribe(this, &StatisticsCounter::OnLevelStarted);
    hub->NotifyOnLevelFinishedObservers.Subscribe(this, &StatisticsCounter::OnLevelFinished);
    hub->NotifyOnDailyPuzzleFinishedObservers.Subscribe(this, &StatisticsCounter::OnDailyPuzzleFinished);
    hub->NotifyOnWordSolvedObservers.Subscribe(this, &StatisticsCounter::OnWordSolved);
    hub->NotifyOnPowerUpUsedObservers.Subscribe(this, &StatisticsCounter::OnPowerUpUsed);
    hub->NotifyOnPlayerDataIsChangedObservers.Subscribe(this, &StatisticsCounter::OnPlayerDataChanged);
    subscribed = true;
    Rebase();
}

void StatisticsCounter::OnDestroy() {
    if (!subscribed) return;
    // Saves the remaining whole seconds before the hub is looked up, so they are kept even if the
    // hub is already gone.
    FlushPlayTime();
    if (auto* hub = GameEventPublisher::Instance()) {
        hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &StatisticsCounter::OnLevelStarted);
        hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &StatisticsCounter::OnLevelFinished);
        hub->NotifyOnDailyPuzzleFinishedObservers.Unsubscribe(this, &StatisticsCounter::OnDailyPuzzleFinished);
        hub->NotifyOnWordSolvedObservers.Unsubscribe(this, &StatisticsCounter::OnWordSolved);
        hub->NotifyOnPowerUpUsedObservers.Unsubscribe(this, &StatisticsCounter::OnPowerUpUsed);
        hub->NotifyOnPlayerDataIsChangedObservers.Unsubscribe(this, &StatisticsCounter::OnPlayerDataChanged);
    }
    subscribed = false;
}

void StatisticsCounter::Rebase() {
    auto* data = Data::DataManager::Instance();
    // -1 means that no baseline is known, so the next balance report sets one without counting
    // anything.
    lastCoins = data ? data->GetCoins() : -1;
}

void StatisticsCounter::Update(float dt) {
    // Written as !(dt > 0) so that a NaN step is rejected along with zero and negative ones.
    if (!subscribed || !(dt > 0.0f)) return;
    unsavedSeconds += dt;
    if (unsavedSeconds >= kPlayTimeFlushSeconds) FlushPlayTime();
}

void StatisticsCounter::OnApplicationPause(bool paused) {
    if (paused && subscribed) FlushPlayTime();
}

void StatisticsCounter::OnApplicationQuit() {
    if (subscribed) FlushPlayTime();
}

void StatisticsCounter::FlushPlayTime() {
    // Only whole seconds are stored and the fraction stays for the next flush: 10.4 adds 10 and
    // leaves 0.4.
    const int whole = static_cast<int>(std::floor(unsavedSeconds));
    if (whole <= 0) return;
    AddToStat(StatKeys::SecondsPlayed, whole);
    unsavedSeconds -= static_cast<float>(whole);
}

void StatisticsCounter::OnLevelStarted(const Models::Level&) {
    comboRun = 0;
    auto* holder = Logic::LevelDataHolder::Instance();
    // Starts from the holder's present count, so wrong attempts already in it do not break the
    // first run.
    wrongAttemptsAtLastWord = holder ? holder->GetWrongAttemptCount() : 0;
}

void StatisticsCounter::OnLevelFinished(const Models::Level&) {
    auto* gm = Logic::GameManager::Instance();
    // A daily puzzle also raises LevelFinished; it is counted on its own event.
    if (gm && gm->IsDailyPuzzle()) return;
    AddToStat(StatKeys::LevelsSolved, 1);
}

void StatisticsCounter::OnDailyPuzzleFinished() {
    AddToStat(StatKeys::DailyPuzzlesSolved, 1);
    CountDailyPuzzleForStreak(Data::GameClock::LocalToday());
}

void StatisticsCounter::OnWordSolved() {
    AddToStat(StatKeys::WordsFound, 1);
    // A run of words found with no wrong swipe in between (extra dictionary words do not break it).
    auto* holder = Logic::LevelDataHolder::Instance();
    const int wrong = holder ? holder->GetWrongAttemptCount() : 0;
    // If the wrong count was 2 at the last word and still is, a run of 3 becomes 4. If it is now
    // 3, the run restarts at 1, because the word just found begins the new one.
    comboRun = wrong == wrongAttemptsAtLastWord ? comboRun + 1 : 1;
    wrongAttemptsAtLastWord = wrong;
    RaiseStat(StatKeys::LongestCombo, comboRun);
}

void StatisticsCounter::OnPowerUpUsed(Enums::PowerUpType type) {
    switch (type) {
        case Enums::PowerUpType::Hint:
            AddToStat(StatKeys::HintsUsed, 1);
            break;
        case Enums::PowerUpType::Shuffle:
            AddToStat(StatKeys::ShufflesUsed, 1);
            break;
        case Enums::PowerUpType::Reveal:
            AddToStat(StatKeys::RevealsUsed, 1);
            break;
        default:
            break;
    }
}

void StatisticsCounter::OnPlayerDataChanged() {
    auto* data = Data::DataManager::Instance();
    if (!data) return;
    const int coins = data->GetCoins();
    // Only the net move between two reports is seen: 100 to 130 adds 30 to the coins earned, then
    // 130 to 80 adds 50 to the coins spent.
    if (lastCoins >= 0) {
        if (coins > lastCoins) AddToStat(StatKeys::CoinsEarned, coins - lastCoins);
        if (coins < lastCoins) AddToStat(StatKeys::CoinsSpent, lastCoins - coins);
    }
    lastCoins = coins;
}

}  // namespace Core::Stats

/*
 * Keeps the play counts of the current level and scores the level from them. LevelStart, wired up
 * in Start, zeroes the counts; the Increase methods add one each, and GetGameScore feeds some of
 * the counts into the static formula.
 */
#pragma once

#include "engine/scene/Component.h"

namespace Core::Models {
// A forward declaration is enough, since this header takes Level by reference only.
struct Level;
}

namespace Core::Logic {

// Counts what the player does during one level; every counter starts at 0 when a level starts.
class LevelDataHolder : public Engine::Component {
public:
    static LevelDataHolder* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Handler for the level-started event. It ignores its argument, because only the moment of the
    // call matters.
    void LevelStart(const Models::Level& level);

    int GetAutoShuffleCount() const { return autoShuffleCount; }
    int GetFwFoundWordCount() const { return fwFoundWordCount; }
    int GetHorizontalFoundWordCount() const { return horizontalFoundWordCount; }
    int GetVerticalFoundWordCount() const { return verticalFoundWordCount; }
    int GetExtraWordCount() const { return extraWordCount; }
    int GetWrongAttemptCount() const { return wrongAttemptCount; }
    int GetHintUsedCount() const { return hintUsedCount; }
    int GetShuffleUsedCount() const { return shuffleUsedCount; }
    int GetRevealUsedCount() const { return revealUsedCount; }
    int GetDictionaryMasterButtonTapCount() const { return dictionaryMasterButtonTapCount; }
    int GetRewardedAdButtonTapCount() const { return rewardedAdButtonTapCount; }

    void IncreaseAutoShuffleCount();
    void IncreaseFwFoundWordCount();
    void IncreaseHorizontalFoundWordCount();
    void IncreaseVerticalFoundWordCount();
    void IncreaseExtraWordCount();
    void IncreaseWrongAttempt();
    // The inline methods from here on only count, unlike the Increase methods above, which also
    // send an analytics report.
    void IncreaseHintUsedCount() { ++hintUsedCount; }
    void IncreaseShuffleUsedCount() { ++shuffleUsedCount; }
    void IncreaseRevealUsedCount() { ++revealUsedCount; }
    void IncreaseDictionaryMasterButtonTapCount() { ++dictionaryMasterButtonTapCount; }
    void IncreaseRewardedAdButtonTapCount() { ++rewardedAdButtonTapCount; }

    void ResetCounters();

    // The level score reported with the level end.
    float GetGameScore(const Models::Level& level) const;
    // Uses no stored state, so a score can be worked out from plain numbers without a component. A
    // wordCount of 0 or less gives 0.
    static float GameScore(int wordCount, int totalLetters, float seconds, int hints, int wrongAttempts, int shuffles,
                           int reveals, bool fallingWords);

private:
    int autoShuffleCount = 0;
    int fwFoundWordCount = 0;
    int horizontalFoundWordCount = 0;
    int verticalFoundWordCount = 0;
    int extraWordCount = 0;
    int wrongAttemptCount = 0;
    int hintUsedCount = 0;
    int shuffleUsedCount = 0;
    int revealUsedCount = 0;
    int dictionaryMasterButtonTapCount = 0;
    int rewardedAdButtonTapCount = 0;
    // Set once Start has subscribed, so OnDestroy unsubscribes only what was registered.
    bool subscribed = false;
};

}  // namespace Core::Logic

/*
 * Turns each named event call into a Raise on the matching observer list. A caller gets the hub
 * from Instance() and calls a raise method; Raise then takes a snapshot of the list and runs its
 * handlers before returning. Arguments are passed on as given, except that BrainClaimed and
 * BrainStartedFlying add a constant of their own.
 */
#include "core/logic/GameEventPublisher.h"

#include "engine/scene/SingleInstance.h"

namespace Core::Logic {

GameEventPublisher* GameEventPublisher::Instance() {
    return Engine::SingleInstance<GameEventPublisher>::Instance();
}

void GameEventPublisher::Awake() {
    // A copy from reloading the first scene goes away; the subscribers stay with the first hub.
    if (!Engine::SingleInstance<GameEventPublisher>::Claim(this)) return;
    // Reached only by the hub whose claim succeeded. The observer lists are members of this
    // object, so losing its node in a scene change would lose every subscription.
    GetNode()->DontDestroyOnLoad();
}

// As with every raise here, an exception thrown by a handler reaches the caller and the handlers
// after it are not run.
void GameEventPublisher::ScreenWillDisappear(Enums::ScreenType screenType) {
    NotifyOnScreenWillDisappearObservers.Raise(screenType);
}
void GameEventPublisher::ScreenWillAppear(Enums::ScreenType screenType) {
    NotifyOnScreenWillAppearObservers.Raise(screenType);
}
// Nothing is remembered: a part that subscribes after this raise is not told about it.
void GameEventPublisher::PlayerDataIsSet() {
    NotifyOnPlayerDataIsSetObservers.Raise();
}
void GameEventPublisher::PlayerDataIsChanged() {
    NotifyOnPlayerDataIsChangedObservers.Raise();
}
// Handlers get a reference to the caller's level, so one that needs it after returning has to make
// its own copy.
void GameEventPublisher::LevelWillStart(const Models::Level& level) {
    NotifyOnLevelWillStartObservers.Raise(level);
}
void GameEventPublisher::LevelStarted(const Models::Level& level) {
    NotifyOnLevelStartedObservers.Raise(level);
}
void GameEventPublisher::LevelFinished(const Models::Level& level) {
    NotifyOnLevelFinishedObservers.Raise(level);
}
void GameEventPublisher::LevelWillQuit() {
    NotifyOnLevelWillQuitObservers.Raise();
}
void GameEventPublisher::LevelQuited() {
    NotifyOnLevelQuitObservers.Raise();
}
void GameEventPublisher::ThemeChanged(int themeId, bool playSound) {
    NotifyOnThemeChangedObservers.Raise(themeId, playSound);
}
void GameEventPublisher::LetterBoxThemeChanged() {
    NotifyOnLetterBoxThemeChangedObservers.Raise();
}
void GameEventPublisher::SelectedWordChanged(const std::string& word) {
    NotifyOnSelectedWordChangedObservers.Raise(word);
}
void GameEventPublisher::PlayerStartedOrStoppedTouching(bool isTouching) {
    NotifyOnPlayerStartedOrStoppedTouchingObservers.Raise(isTouching);
}
// Raises nest: if a handler here calls LevelFinished, all of that event's handlers run before the
// next WordSolved handler does.
void GameEventPublisher::WordSolved() {
    NotifyOnWordSolvedObservers.Raise();
}
void GameEventPublisher::PowerUpButtonTapped(Enums::PowerUpType type) {
    NotifyOnPowerUpButtonTappedObservers.Raise(type);
}
void GameEventPublisher::PowerUpUsed(Enums::PowerUpType type) {
    NotifyOnPowerUpUsedObservers.Raise(type);
}
void GameEventPublisher::RewardClaimed() {
    NotifyOnRewardClaimedObservers.Raise();
}
void GameEventPublisher::BoardShuffled() {
    NotifyOnBoardShuffledObservers.Raise();
}
void GameEventPublisher::DailyPuzzleStarted() {
    NotifyOnDailyPuzzleStartedObservers.Raise();
}
void GameEventPublisher::DailyPuzzleFinished() {
    NotifyOnDailyPuzzleFinishedObservers.Raise();
}
void GameEventPublisher::DailyPuzzleQuited() {
    NotifyOnDailyPuzzleQuitedObservers.Raise();
}
void GameEventPublisher::DestroyActiveLoadingSpinner() {
    NotifyOnDestroyActiveLoadingSpinnerObservers.Raise();
}
void GameEventPublisher::DialogStarted() {
    NotifyOnDialogStartedObservers.Raise();
}
// The pointer is not checked, so a null listener reaches the observers as null.
void GameEventPublisher::Bravo(Interfaces::IBravoCelebrationCallback* listener) {
    NotifyOnBravoTriggeredListeners.Raise(listener);
}
void GameEventPublisher::WordSlotReached(int wordCount) {
    NotifyOnWordSlotReachedBrainObservers.Raise(wordCount);
}
void GameEventPublisher::BackButtonTapped() {
    NotifyOnbackButtonTappedObservers.Raise();
}
void GameEventPublisher::BrainClaimed(bool showBrainProgress) {
    NotifyOnBrainClaimedObservers.Raise(showBrainProgress, true);
}
void GameEventPublisher::TicketConsumed() {
    NotifyOnTicketConsumedObservers.Raise();
}
void GameEventPublisher::TicketEarnedByAd() {
    NotifyOnTicketEarnedByAdObservers.Raise();
}
void GameEventPublisher::BrainStartedFlying() {
    NotifyOnBrainStartedFlyingObservers.Raise(kBrainFlyingWaitAmount);
}

}  // namespace Core::Logic

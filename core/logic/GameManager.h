#pragma once

#include <optional>
#include <string>

#include "core/enums/GameState.h"
#include "core/enums/GameType.h"
#include "core/models/Level.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Core::Interfaces {
class IScreenNavigator;
}

namespace Core::Logic {

// Runs the game's flow: the first screen, starting a level or a daily puzzle, turning the topic
// screen into play, recording the end of a level and the review-dialog moments.
class GameManager : public Engine::Component {
public:
    static constexpr int ReviewDialogThreshold1 = 6;
    static constexpr int ReviewDialogThreshold2 = 31;
    static constexpr float kReviewDialogWait = 3.8f;

    static GameManager* Instance();

    Enums::GameState gameState = Enums::GameState::Start;
    std::optional<Models::Level> currentLevel;
    Enums::GameType gameType = Enums::GameType::None;
    bool isOpenedFromNotification = false;
    int stepCounter = 0;

    // Set by the local-notification service when the app was opened from one of its reminders.
    static inline bool openedFromDailyPuzzleNotification = false;
    static inline bool openedFromNormalPuzzleNotification = false;

    // The screen manager installs itself here when it starts.
    static void SetNavigator(Interfaces::IScreenNavigator* navigator);
    static Interfaces::IScreenNavigator* Navigator();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void LoadInitialScreen();
    void LoadNextLevel(bool sourceIsLevelTransition);
    void LoadNextDailyPuzzle();
    void ShowGameCanvas();
    void LevelFinished();
    void DailyPuzzleFinished();
    void ShowReviewDialogIfNecessary();
    void ShowReviewDialogIfLastLevelSolved();
    void SendStepLogIfNecessary();

    bool IsNormalPuzzle() const { return gameType == Enums::GameType::NormalPuzzle; }
    bool IsDailyPuzzle() const { return gameType == Enums::GameType::DailyPuzzle; }
    Enums::GameType GetGameType() const { return gameType; }
    void ResetGameType() { gameType = Enums::GameType::None; }
    bool IsFtue() const;
    std::string GetUniqueLevelId() const;

    // The calendar check behind the daily-puzzle map on the first opening of a day.
    static bool IsFirstAppOpenOnThatDay();

    // Ticket consumption on a finished level; the ticket Part answers it.
    static inline bool (*isTicketSystemActive)() = nullptr;

private:
    void LevelQuited();
    void DailyPuzzleRewardClaimed();
    Engine::Routine OpenReviewDialogIfNotClickedBefore(float wait);
    Engine::Routine ReturnToMenuAfterDailyReward();
    bool subscribed = false;
};

}  // namespace Core::Logic

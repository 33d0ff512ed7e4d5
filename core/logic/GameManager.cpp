/*
 * Drives the game from launch to level end through one component that survives scene changes. The
 * launch routine picks a level, a daily puzzle, the daily map or the menu; starting a puzzle
 * stores it in currentLevel, sets gameType and moves gameState to Animating. ShowGameCanvas then
 * moves it to Playing, and the two finish methods move it to End. Screens are opened through the
 * installed navigator, while other systems hear of level starts and ends through
 * GameEventPublisher. The publisher also calls back here when a level is quit or a reward is
 * claimed.
 */
#include "core/logic/GameManager.h"

#include <ctime>

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "core/interfaces/IScreenNavigator.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/core/Printer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Tween.h"

namespace Core::Logic {

namespace {
// Not owned, and null until SetNavigator is called, so each call through it below tests it first.
// It lives outside the component, so it can be installed before a GameManager exists.
Interfaces::IScreenNavigator* navigator = nullptr;
}

GameManager* GameManager::Instance() {
    return Engine::SingleInstance<GameManager>::Instance();
}

void GameManager::SetNavigator(Interfaces::IScreenNavigator* n) {
    navigator = n;
}
Interfaces::IScreenNavigator* GameManager::Navigator() {
    return navigator;
}

void GameManager::Awake() {
    if (!Engine::SingleInstance<GameManager>::Claim(this)) return;
    GetNode()->DontDestroyOnLoad();
    // The lambda looks the manager up on each call instead of capturing this, so it holds no
    // pointer that could outlive the component, and it answers None when there is no instance.
    Data::GameContext::SetGameTypeSource([] {
        GameManager* gm = Instance();
        return gm ? gm->gameType : Enums::GameType::None;
    });
}

void GameManager::OnEnable() {
    // Enabling can happen repeatedly; once subscribed, a later enable must not reset a running
    // level's state or report the app start again.
    if (Instance() != this || subscribed) return;
    Engine::Runtime* rt = Engine::Runtime::Current();
    rt->GetTime().SetTargetFrameRate(50);
    rt->Tweens().SetDefaultEase(Engine::Ease::OutQuad);
    gameState = Enums::GameState::Start;
    gameType = Enums::GameType::None;
    isOpenedFromNotification = false;
    if (auto* hub = GameEventPublisher::Instance()) {
        hub->NotifyOnLevelQuitObservers.Subscribe(this, &GameManager::LevelQuited);
        hub->NotifyOnRewardClaimedObservers.Subscribe(this, &GameManager::DailyPuzzleRewardClaimed);
        subscribed = true;
    }
    auto& sink = Analytics::AnalyticsSink::Instance();
    sink.Report("experimentVariants",
                {{"puzzleGeneration", static_cast<int64_t>(AbTesting::RemoteConfigHandler::GetPuzzleGenerationType())},
                 {"pointSystem", static_cast<int64_t>(AbTesting::RemoteConfigHandler::GetPointSystemType())},
                 {"footer", static_cast<int64_t>(AbTesting::RemoteConfigHandler::GetFooterButtonUiType())},
                 {"tickets", static_cast<int64_t>(AbTesting::RemoteConfigHandler::GetTicketSystemVariant())}});
    sink.Report("appOpen");
    sink.Report("appStart");
}

void GameManager::OnDestroy() {
    if (!subscribed) return;
    if (auto* hub = GameEventPublisher::Instance()) {
        hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &GameManager::LevelQuited);
        hub->NotifyOnRewardClaimedObservers.Unsubscribe(this, &GameManager::DailyPuzzleRewardClaimed);
    }
}

void GameManager::LevelQuited() {
    gameState = Enums::GameState::Start;
}

// Has a side effect: a true answer stores today's date, so a second call on the same day returns
// false. Any stored date other than today counts as a new day, even a later one, and so does text
// that fails to parse.
bool GameManager::IsFirstAppOpenOnThatDay() {
    auto& prefs = Engine::Preferences::Instance();
    std::string stored = prefs.GetString("LastAppOpenedDate", "");
    std::chrono::year_month_day parsed{};
    auto today = Data::GameClock::LocalToday();
    if (!Data::GameClock::ParseShortDate(stored, parsed)) {
        Engine::Printer::Print(
            "DateTime parsing failed: String '" + stored + "' was not recognized as a valid DateTime.",
            Engine::Color::Hex(0xFF5A5F));
    } else if (parsed == today) {
        return false;
    }
    prefs.SetString("LastAppOpenedDate", Data::GameClock::ShortDateText(today));
    return true;
}

void GameManager::LoadInitialScreen() {
    auto* data = Data::DataManager::Instance();
    if (!data) return;
    // Level id 0 is tested first, so a player still on it goes straight to that level whatever
    // notification opened the app.
    if (data->GetCurrentLevelId() == 0) {
        LoadNextLevel(true);
        Data::DataManager::SaveLastDailyLevelPlayedDateIfEmpty();
        return;
    }
    if (openedFromDailyPuzzleNotification && data->GetNextDailyPuzzle()) {
        openedFromDailyPuzzleNotification = false;
        isOpenedFromNotification = true;
        LoadNextDailyPuzzle();
        return;
    }
    if (openedFromNormalPuzzleNotification) {
        openedFromNormalPuzzleNotification = false;
        isOpenedFromNotification = true;
        LoadNextLevel(true);
        return;
    }
    // Daily puzzles are Turkish only: an English player never gets the calendar.
    const bool english = Localization::LanguageManager::GetLanguage() == Enums::GameLanguage::English;
    // The date check stands last because it marks the day as used: with an English player or no
    // puzzle, short-circuiting leaves the stored date alone.
    if (!english && data->GetNextDailyPuzzle() && IsFirstAppOpenOnThatDay()) {
        if (navigator) navigator->OpenDailyPuzzleMapCanvas();
        return;
    }
    if (navigator) navigator->OpenMenuCanvas(true);
}

void GameManager::LoadNextLevel(bool sourceIsLevelTransition) {
    auto* data = Data::DataManager::Instance();
    if (!data) return;
    if (AbTesting::RemoteConfigHandler::GetPointSystemType() == Enums::PointSystemType::Combo) data->ResetComboSystem();
    std::optional<Models::Level> next = data->GetNextLevel();
    // With no further level the method stops here, leaving currentLevel, gameType and gameState as
    // they were.
    if (!next) return;
    currentLevel = std::move(next);
    if (currentLevel->levelId == 0 && navigator) navigator->InstantiateTutorialCanvas();
    gameType = Enums::GameType::NormalPuzzle;
    gameState = Enums::GameState::Animating;
    if (navigator) navigator->OpenLevelTopicCanvas(sourceIsLevelTransition);
    if (auto* hub = GameEventPublisher::Instance()) hub->LevelWillStart(*currentLevel);
    stepCounter = 0;
}

void GameManager::LoadNextDailyPuzzle() {
    auto* data = Data::DataManager::Instance();
    if (!data) return;
    std::optional<Models::Level> puzzle = data->GetNextDailyPuzzle();
    // The caller checks that a puzzle is there; without one nothing can start.
    if (!puzzle) return;
    if (navigator) navigator->InstantiateDailyPuzzleHeaderCanvas();
    currentLevel = std::move(puzzle);
    gameType = Enums::GameType::DailyPuzzle;
    gameState = Enums::GameState::Animating;
    if (navigator) navigator->OpenLevelTopicCanvas(false);
    if (auto* hub = GameEventPublisher::Instance()) {
        hub->LevelWillStart(*currentLevel);
        hub->DailyPuzzleStarted();
    }
    stepCounter = 0;
}

void GameManager::ShowGameCanvas() {
    if (navigator) navigator->OpenGameCanvas(true);
    // Observers run before gameState becomes Playing, so one that reads it here still sees the
    // earlier state.
    if (currentLevel)
        if (auto* hub = GameEventPublisher::Instance()) hub->LevelStarted(*currentLevel);
    gameState = Enums::GameState::Playing;
}

void GameManager::LevelFinished() {
    gameState = Enums::GameState::End;
    auto* data = Data::DataManager::Instance();
    // The pass is recorded before the event goes out, so observers reading DataManager see the
    // result.
    if (data) data->LevelPassed();
    // A ticket is spent only if a ticket callback is installed and answers true; a null callback
    // means none is spent.
    if (data && isTicketSystemActive && isTicketSystemActive()) data->ConsumeTicket();
    if (currentLevel)
        if (auto* hub = GameEventPublisher::Instance()) hub->LevelFinished(*currentLevel);
}

void GameManager::DailyPuzzleFinished() {
    gameState = Enums::GameState::End;
    if (auto* data = Data::DataManager::Instance()) data->DailyPuzzlePassed();
    if (auto* hub = GameEventPublisher::Instance()) {
        if (currentLevel) hub->LevelFinished(*currentLevel);
        hub->DailyPuzzleFinished();
    }
}

void GameManager::DailyPuzzleRewardClaimed() {
    // Acts only on a finished daily puzzle; a reward claimed at another time must not throw the
    // player back to the menu.
    if (gameState != Enums::GameState::End || gameType != Enums::GameType::DailyPuzzle) return;
    StartRoutine(ReturnToMenuAfterDailyReward());
}

Engine::Routine GameManager::ReturnToMenuAfterDailyReward() {
    co_await Engine::Wait(1.0f);
    gameType = Enums::GameType::None;
    // Same as the header's back button: back to the menu.
    if (navigator) navigator->OpenMenuCanvas(true);
}

Engine::Routine GameManager::OpenReviewDialogIfNotClickedBefore(float wait) {
    co_await Engine::Wait(wait);
    // The preference is read after the wait, so a click stored in the meantime still suppresses
    // the dialog.
    if (Engine::Preferences::Instance().GetInt("isReviewDialogClicked", 0) != 1 && navigator)
        navigator->OpenReviewDialog();
}

void GameManager::ShowReviewDialogIfNecessary() {
    if (!currentLevel) return;
    if (currentLevel->levelId == ReviewDialogThreshold1 || currentLevel->levelId == ReviewDialogThreshold2)
        StartRoutine(OpenReviewDialogIfNotClickedBefore(kReviewDialogWait));
}

void GameManager::ShowReviewDialogIfLastLevelSolved() {
    auto* data = Data::DataManager::Instance();
    if (data && data->GetCurrentLevelId() == -1) StartRoutine(OpenReviewDialogIfNotClickedBefore(0.0f));
}

// Reports tutorial steps for normal levels 0 and 1. On level 0 each call adds a step: 1, 2, 3.
// Level 1 gives at most one report per start, since a stepCounter of 1 ends it, and none while
// isLightTutorialSeen is 0.
void GameManager::SendStepLogIfNecessary() {
    if (!IsNormalPuzzle() || !currentLevel || currentLevel->levelId > 1) return;
    if (currentLevel->levelId == 1) {
        if (stepCounter == 1) return;
        if (Engine::Preferences::Instance().GetInt("isLightTutorialSeen", 0) == 0) return;
    }
    ++stepCounter;
    Analytics::AnalyticsSink::Instance().Report("tutorialStep", {{"level", static_cast<int64_t>(currentLevel->levelId)},
                                                                 {"step", static_cast<int64_t>(stepCounter)}});
}

bool GameManager::IsFtue() const {
    return currentLevel && currentLevel->levelId <= 9 && gameType == Enums::GameType::NormalPuzzle;
}

// The prefix keeps the two id ranges apart: id 7 gives L7 as a normal level and DL7 as a daily
// puzzle. Without a game type or a level the result is FAIL.
std::string GameManager::GetUniqueLevelId() const {
    if (gameType == Enums::GameType::None || !currentLevel) return "FAIL";
    if (gameType == Enums::GameType::DailyPuzzle) return std::string("DL") + std::to_string(currentLevel->levelId);
    return std::string("L") + std::to_string(currentLevel->levelId);
}

}  // namespace Core::Logic

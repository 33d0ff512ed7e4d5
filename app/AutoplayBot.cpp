#include "app/AutoplayBot.h"

#include <cstdio>

#include "app/BoardProbe.h"
#include "core/data/DataManager.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "ui/CanvasManager.h"
#include "ui/dialogs/DialogController.h"

namespace App {

using Core::Enums::GameState;

AutoplayBot::AutoplayBot(Engine::Runtime& rt, int levels) : runtime(rt), levelsWanted(levels) {}

Engine::Vec2 AutoplayBot::ToScreen(Engine::Vec2 world) const {
    return runtime.GetCamera().WorldToScreen(world);
}

void AutoplayBot::Step() {
    if (finished) return;
    float dt = Engine::Time::kFixedStep;
    auto* gm = Core::Logic::GameManager::Instance();
    if (!gm) return;
    // Time away from a board in play: long enough means the menu has no level to start.
    if (gm->gameState == GameState::Playing)
        stallTime = 0;
    else
        stallTime += dt;
    if (stallTime > kStallLimit) {
        Fail("no level could be played for " + std::to_string(static_cast<int>(kStallLimit)) + " s (next level id " +
             std::to_string(gm->currentLevel ? gm->currentLevel->levelId + 1 : 0) +
             "); the level files may be missing or unplayable");
        return;
    }
    // A dialog in the way is dealt with as a player would: closed, its reward claimed, or, for a
    // power-up's instruction bubble, the button it points at tapped.
    if (auto* dialogs = Core::Ui::DialogController::Instance(); dialogs && dialogs->IsDialogOpen()) {
        if (phase != Phase::Swiping) {
            TapFirstVisible({"CloseButton", "ClaimButton", "GetRewardButton", "ContinueButton",
                             "CompleteDialogueButton", "SkipChestButton", "DoneButton", "HintButton", "ShuffleButton",
                             "RevealButton", "DictionaryButton", "RewardedVideoButton", "DarkLayer"},
                            dt);
            return;
        }
    }
    // A returning player starts on the menu, and so does one sent back to it: play on from there.
    // The first start of a day may open the daily-puzzle calendar instead: play the day.
    if (auto* screens = Core::Ui::CanvasManager::Instance()) {
        if (screens->currentScreen == Core::Enums::ScreenType::Menu) {
            // The play button starts nothing when there is no level to start: say so and stop.
            auto* data = Core::Data::DataManager::Instance();
            if (data && tapCooldown <= dt && !data->GetNextLevel()) {
                const int id = data->GetPlayer().GetCurrentLevelId();
                Fail(id >= data->LevelsCount()
                         ? "no level can be played: every level is played"
                         : "no level can be played: level " + std::to_string(id) + " is missing or cannot be played");
                return;
            }
            TapFirstVisible({"PlayButton"}, dt);
            return;
        }
        if (screens->currentScreen == Core::Enums::ScreenType::DailyPuzzleMap) {
            TapFirstVisible({"DayPlayButton"}, dt);
            return;
        }
    }
    if (gm->gameState == GameState::Playing || gm->gameState == GameState::Animating) levelTime += dt;
    if (levelTime > kLevelTimeLimit) {
        Fail("level " + std::to_string(lastLevelId) + " was not finished in time");
        return;
    }
    if (gm->gameState == GameState::End) {
        // Started on a finish screen (a script's second solve): move on to the next level first.
        if (!levelOver && sawPlay) LevelEnded();
        if (!finished) TapFirstVisible({"NextLevelButton"}, dt);
        return;
    }
    if (gm->gameState == GameState::Playing) sawPlay = true;
    if (gm->gameState == GameState::Playing && levelOver) levelOver = false;
    if (gm->currentLevel && gm->currentLevel->levelId != lastLevelId && gm->gameState == GameState::Playing) {
        lastLevelId = gm->currentLevel->levelId;
        levelWords = 0;
        levelTime = 0;
        idleTime = 0;
    }

    switch (phase) {
        case Phase::WaitForPlay: {
            if (gm->gameState != GameState::Playing) {
                idleTime = 0;
                return;
            }
            // Let the opening animation build the board before the first swipe.
            idleTime += dt;
            if (idleTime < 1.2f) return;
            auto paths = BoardProbe::SwipeableWordPaths();
            if (paths.empty()) return;  // a shuffle is on its way
            StartSwipe(paths.front());
            return;
        }
        case Phase::Swiping: {
            Engine::Input& input = runtime.GetInput();
            int total = static_cast<int>(path.size() - 1) * kFramesPerCell;
            ++swipeFrame;
            if (swipeFrame <= total) {
                int seg = (swipeFrame - 1) / kFramesPerCell;
                float t = static_cast<float>((swipeFrame - 1) % kFramesPerCell + 1) / kFramesPerCell;
                input.QueuePointerMove(ToScreen(Engine::Vec2::Lerp(path[seg], path[seg + 1], t)));
            } else {
                input.QueuePointerUp(ToScreen(path.back()));
                phase = Phase::WaitForBoard;
                idleTime = 0;
                ++levelWords;
                ++totalWords;
            }
            return;
        }
        case Phase::WaitForBoard: {
            idleTime += dt;
            // The found word's cells leave and the rest settle; wait for the board to be playable again.
            if (gm->gameState == GameState::Playing && idleTime > 0.8f) {
                phase = Phase::WaitForPlay;
                idleTime = 1.2f;
            }
            return;
        }
    }
}

namespace {
void CollectNamed(Engine::Node* node, const std::string& name, std::vector<Engine::Node*>& out) {
    if (!node->ActiveSelf()) return;
    if (node->Name() == name) out.push_back(node);
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectNamed(node->Child(i), name, out);
}
}  // namespace

// Taps the first of the named buttons (in the order given) where it is the top-most touch area, like a player would:
// the finish screen's next-level button, a dialog's close button.
void AutoplayBot::TapFirstVisible(std::initializer_list<const char*> names, float dt) {
    tapCooldown -= dt;
    if (tapCooldown > 0) return;
    tapCooldown = 0.5f;
    std::vector<Engine::Node*> candidates;
    for (const char* name : names) CollectNamed(runtime.Root(), name, candidates);
    for (Engine::Node* button : candidates) {
        Engine::Vec2 canvas = button->CanvasPosition();
        Engine::Node* top = runtime.Events().RaycastTop(canvas);
        if (!top || (top != button && !top->IsChildOf(button))) continue;
        Engine::Vec2 screen = runtime.GetCamera().CanvasToScreen(canvas);
        runtime.GetInput().QueuePointerDown(screen);
        runtime.GetInput().QueuePointerUp(screen);
        return;
    }
}

void AutoplayBot::StartSwipe(const std::vector<Engine::Vec2>& wordPath) {
    path = wordPath;
    swipeFrame = 0;
    runtime.GetInput().QueuePointerDown(ToScreen(path.front()));
    phase = path.size() > 1 ? Phase::Swiping : Phase::WaitForBoard;
}

void AutoplayBot::LevelEnded() {
    levelOver = true;
    phase = Phase::WaitForPlay;
    idleTime = 0;
    auto* stats = Core::Logic::LevelDataHolder::Instance();
    int shuffles = stats ? stats->GetAutoShuffleCount() : 0;
    int errors = stats ? stats->GetWrongAttemptCount() : 0;
    totalShuffles += shuffles;
    totalErrors += errors;
    ++levelsDone;
    std::printf("autoplay: level %d finished: %d words, %d shuffles, %d errors, %.1f s\n", lastLevelId, levelWords,
                shuffles, errors, levelTime);
    std::fflush(stdout);
    levelTime = 0;
    if (levelsDone >= levelsWanted) {
        PrintSummary("autoplay: ");
        finished = true;
    }
}

std::string AutoplayBot::Summary() const {
    return std::to_string(levelsDone) + " levels, " + std::to_string(totalWords) + " words, " +
           std::to_string(totalShuffles) + " shuffles, " + std::to_string(totalErrors) + " errors";
}

void AutoplayBot::PrintSummary(const char* prefix) {
    std::printf("%s%s\n", prefix, Summary().c_str());
    std::fflush(stdout);
}

void AutoplayBot::Fail(const std::string& reason) {
    failure = reason;
    std::fflush(stdout);
    std::fprintf(stderr, "vokarin: autoplay failed: %s (%s)\n", failure.c_str(), Summary().c_str());
    finished = true;
}

void AutoplayBot::Interrupt(const std::string& reason) {
    if (finished) return;
    Fail(reason + " with " + std::to_string(levelsDone) + " of " + std::to_string(levelsWanted) + " levels played");
}

}  // namespace App

/*
 * Passes on each power-up use in three steps: to the event publisher, to the level's counters and
 * to the analytics sink. The publisher, level data and game manager may each be absent, and the
 * report is still sent.
 */
#include "ui/footer/FooterAnalytics.h"

#include <cstdint>
#include <string>

#include "core/analytics/AnalyticsSink.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"

namespace GameSystem::UI::Footer::FooterAnalytics {

using Core::Enums::PowerUpType;

// There is no default label, so compilers can warn about an enumerator without a case; values
// outside the enum give "unknown".
const char* PowerUpName(PowerUpType type) {
    switch (type) {
        case PowerUpType::Dictionary:
            return "dictionary";
        case PowerUpType::Rewarded:
            return "rewarded";
        case PowerUpType::Hint:
            return "hint";
        case PowerUpType::Shuffle:
            return "shuffle";
        case PowerUpType::Reveal:
            return "reveal";
    }
    return "unknown";
}

void SendLog(PowerUpType type, bool isCoinSink) {
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->PowerUpUsed(type);
    if (auto* holder = Core::Logic::LevelDataHolder::Instance()) {
        // Dictionary and Rewarded uses raise no counter here, though they are published and
        // reported like the others.
        if (type == PowerUpType::Hint) holder->IncreaseHintUsedCount();
        if (type == PowerUpType::Shuffle) holder->IncreaseShuffleUsedCount();
        if (type == PowerUpType::Reveal) holder->IncreaseRevealUsedCount();
    }
    auto* gm = Core::Logic::GameManager::Instance();
    // Without a current level the report carries level id -1, and without a manager game type 0.
    const int64_t levelId = gm && gm->currentLevel ? gm->currentLevel->levelId : -1;
    const int64_t gameType = gm ? static_cast<int64_t>(gm->GetGameType()) : 0;
    Core::Analytics::AnalyticsSink::Instance().Report(
        "powerUpUsed", {{"powerUp", std::string(PowerUpName(type))},
                        {"language", Core::Localization::LanguageManager::GetLanguageString()},
                        {"gameType", gameType},
                        {"levelId", levelId},
                        {"isCoinSink", isCoinSink}});
}

// Without a game manager nothing is sent.
void ReportFtueAction(const char* action) {
    auto* gm = Core::Logic::GameManager::Instance();
    if (gm && gm->IsFtue())
        Core::Analytics::AnalyticsSink::Instance().Report("ftueAction", {{"action", std::string(action)}});
}

}  // namespace GameSystem::UI::Footer::FooterAnalytics

#pragma once

namespace Core::Enums {

// Why a reward is granted. Reported by these numbers, so they must not change.
enum class RewardSource : int {
    AdCoinReward = 0,
    DictionaryMasterReward = 1,
    LevelProgressionReward = 2,
    DailyPuzzleReward = 3,
    DeepLinkReward = 4,
    NoTickets = 5,
    TicketOfflineRefill = 6,
    ChestReward = 7,
};

}  // namespace Core::Enums

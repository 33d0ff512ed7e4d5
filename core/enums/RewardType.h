#pragma once

namespace Core::Enums {

// What a reward pays out. Reported by these numbers, so they must not change.
enum class RewardType : int {
    Coin = 0,
    Hint = 1,
    Shuffle = 2,
    Reveal = 3,
    Theme = 4,
    Ticket = 5,
};

}  // namespace Core::Enums

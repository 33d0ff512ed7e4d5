#pragma once

namespace Core::Enums {

// The footer's buttons. Stored and reported by these numbers, so they must not change.
enum class PowerUpType : int {
    Dictionary = 0,
    Rewarded = 1,
    Hint = 2,
    Shuffle = 3,
    Reveal = 4,
};

}  // namespace Core::Enums

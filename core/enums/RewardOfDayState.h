#pragma once

namespace Core::Enums {

// A day of the daily-puzzle calendar as seen from the player's next puzzle.
enum class RewardOfDayState : int {
    Solved = 0,
    Active = 1,
    Locked = 2,
};

}  // namespace Core::Enums

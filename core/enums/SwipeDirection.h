#pragma once

namespace Core::Enums {

// Direction of a straight swipe on the board. Rows grow upward, so Up moves toward higher rows and
// Right toward higher columns. Reported by these numbers, so they must not change.
enum class SwipeDirection : int {
    Up = 0,
    Right = 1,
    Down = 2,
    Left = 3,
};

}  // namespace Core::Enums

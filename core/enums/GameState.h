#pragma once

namespace Core::Enums {

// Where the running level is. Stored and reported by these numbers, so they must not change.
enum class GameState : int {
    Start = 0,
    Playing = 1,
    Animating = 2,
    End = 3,
};

}  // namespace Core::Enums

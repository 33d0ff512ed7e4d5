#pragma once

namespace Core::Enums {

// What kind of puzzle is being played. Stored and reported by these numbers, so they must not change.
enum class GameType : int {
    None = 0,
    NormalPuzzle = 1,
    DailyPuzzle = 2,
};

}  // namespace Core::Enums

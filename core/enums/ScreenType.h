#pragma once

namespace Core::Enums {

// Reported to analytics by these numbers, so they must not change.
enum class ScreenType : int {
    None = 0,
    Menu = 1,
    Preview = 2,
    Game = 3,
    Finish = 4,
    ThemeStore = 5,
    DailyPuzzleMap = 6,
};

}  // namespace Core::Enums

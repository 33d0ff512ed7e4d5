#pragma once

namespace Core::Enums {

// Stored in the preferences by these numbers, so they must not change.
enum class GameLanguage : int {
    Turkish = 1,
    English = 2,
};

}  // namespace Core::Enums

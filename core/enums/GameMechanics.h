#pragma once

namespace Core::Enums {

// The puzzle mechanic a user plays. Stored under "gameMechanics" by these numbers, so they must not change.
enum class GameMechanics : int {
    DefaultMechanics = 1,
    FallingWordsMechanics = 2,
};

}  // namespace Core::Enums

#pragma once

namespace Core::Enums {

// Board search strategies, from the remote value "puzzle_generation_type" ("B" gives B, anything else A).
enum class PuzzleGenerationType : int {
    A = 1,
    B = 2,
};

}  // namespace Core::Enums

#pragma once

namespace Core::Enums {

// What the finish screen plays for the brain rank after a level.
enum class BrainAnimationType : int {
    None = 0,
    BrainUnlock = 1,
    BrainCheckpoint = 2,
};

}  // namespace Core::Enums

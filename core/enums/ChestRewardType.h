#pragma once

namespace Core::Enums {

// Chest experiment variants, from the remote value "chest_reward_type" ("B" gives B, anything else A).
enum class ChestRewardType : int {
    A = 1,
    B = 2,
};

}  // namespace Core::Enums

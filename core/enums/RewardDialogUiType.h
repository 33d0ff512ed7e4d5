#pragma once

namespace Core::Enums {

// Looks of the level-progress reward dialog.
enum class RewardDialogUiType : int {
    DefaultUi = 0,
    OfferUiSegmentB = 1,
    OfferUiSegmentC = 2,
};

}  // namespace Core::Enums

#pragma once

#include "core/enums/RewardDialogUiType.h"

// Which dialog pays a finished level's progress reward. A theme always takes the standard dialog
// (it shows every box); coins alone take the dialog of the player's dialog experiment.
namespace LevelProgressReward {

enum class DialogKind { None, Standard, SegmentB, SegmentC };

DialogKind ChooseDialog(int coins, int themeId, Core::Enums::RewardDialogUiType type);

// Opens the chosen dialog with the source LevelProgressionReward; false when nothing is due.
bool Open(int coins, int themeId, Core::Enums::RewardDialogUiType type);

}  // namespace LevelProgressReward

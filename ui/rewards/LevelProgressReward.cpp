#include "ui/rewards/LevelProgressReward.h"

#include "core/enums/RewardSource.h"
#include "core/utils/VokarinUtils.h"
#include "ui/dialogs/DialogController.h"
#include "ui/progressmap/NewProgressMapUi.h"

namespace LevelProgressReward {

using Core::Enums::RewardDialogUiType;

DialogKind ChooseDialog(int coins, int themeId, RewardDialogUiType type) {
    if (themeId > 0) return DialogKind::Standard;
    if (coins <= 0) return DialogKind::None;
    switch (type) {
        case RewardDialogUiType::OfferUiSegmentB:
            return DialogKind::SegmentB;
        case RewardDialogUiType::OfferUiSegmentC:
            return DialogKind::SegmentC;
        case RewardDialogUiType::DefaultUi:
            return DialogKind::Standard;
    }
    // A value outside the enumeration is a programming error; the player still gets the coins.
    return DialogKind::Standard;
}

bool Open(int coins, int themeId, RewardDialogUiType type) {
    const DialogKind kind = ChooseDialog(coins, themeId, type);
    auto* dialogs = Core::Ui::DialogController::Instance();
    if (kind == DialogKind::None || !dialogs) return false;
    const auto rewards = Core::Utils::VokarinUtils::RewardsConverter(coins, -1, -1, -1, themeId, -1);
    const auto source = Core::Enums::RewardSource::LevelProgressionReward;
    switch (kind) {
        case DialogKind::SegmentB:
            return dialogs->OpenRewardDialogSegmentB(rewards, source) != nullptr;
        case DialogKind::SegmentC:
            // The offer's piles stand where the chest would peek through.
            if (auto* map = NewProgressMapUi::Instance()) map->HideChests();
            return dialogs->OpenRewardDialogSegmentC(rewards, source) != nullptr;
        default:
            return dialogs->OpenRewardDialog(rewards, source) != nullptr;
    }
}

}  // namespace LevelProgressReward

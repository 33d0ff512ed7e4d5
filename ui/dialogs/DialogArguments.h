#pragma once

#include <string>

#include "core/data/DataManager.h"
#include "core/enums/PowerUpType.h"
#include "core/enums/RewardSource.h"

namespace Engine {
class Node;
}
namespace Core::Interfaces {
class IRewardCelebrationCallback;
class IBrainAnimationCallback;
}  // namespace Core::Interfaces

// What the dialog controller hands a dialog it has just built. A dialog template takes its
// arguments by putting a component that implements the matching interface on its root; the
// controller looks for it on the created root right after the template is built.
namespace Core::Ui::DialogArguments {

class INoTicketsDialog {
public:
    virtual ~INoTicketsDialog() = default;
    virtual void SetArguments(bool isOpenedAutomatically) = 0;
};

class IRewardDialog {
public:
    virtual ~IRewardDialog() = default;
    virtual void SetArguments(const Data::RewardList& rewards, Enums::RewardSource rewardSource) = 0;
};

// A dialog holding something the player has earned but not claimed yet. When the game closes
// while it is up or still queued, the dialog controller has it granted quietly: closing the game
// must never cost the player a reward.
class IUnclaimedReward {
public:
    virtual ~IUnclaimedReward() = default;
    virtual void GrantUnclaimed() = 0;
};

class IInstructionDialog {
public:
    virtual ~IInstructionDialog() = default;
    virtual void SetArguments(Engine::Node* targetTransform, const std::string& message, Enums::PowerUpType powerUpType,
                              bool isRelatedToPowerUps) = 0;
};

class IRewardCelebrationDialog {
public:
    virtual ~IRewardCelebrationDialog() = default;
    virtual void SetArguments(Interfaces::IRewardCelebrationCallback* listener) = 0;
};

class INewBrainMapDialog {
public:
    virtual ~INewBrainMapDialog() = default;
    virtual void SetArguments(Interfaces::IBrainAnimationCallback* listener, Engine::Node* targetTransform) = 0;
};

}  // namespace Core::Ui::DialogArguments

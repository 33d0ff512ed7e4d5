#pragma once

#include "core/data/ExperimentVariants.h"

namespace Core::AbTesting {

// The player data's view of the experiments, answered by ABTestingManager and RemoteConfigHandler so
// that every reader of a segment or variant goes through the same rules.
class AbTestingExperimentVariants final : public IExperimentVariants {
public:
    bool IsThisTestUser() const override;
    int GetSegment(Experiment experiment) const override;
    int GetUserSegment() override;
    Enums::TicketSystemVariant GetTicketSystemVariant() const override;
    Enums::ChestRewardType GetChestRewardType() const override;

    // Makes this the answer of ExperimentVariants::Current().
    static void Install();
};

}  // namespace Core::AbTesting

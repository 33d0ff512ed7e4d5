/*
 * Answers the player data's questions about experiments by forwarding each one to static functions
 * of ABTestingManager or RemoteConfigHandler, so it keeps no state of its own. Install hands a
 * shared instance to ExperimentVariants, through which readers then reach these answers.
 */
#include "core/abtesting/AbTestingExperimentVariants.h"

#include <memory>

#include "core/abtesting/ABTestingManager.h"
#include "core/abtesting/RemoteConfigHandler.h"

namespace Core::AbTesting {

bool AbTestingExperimentVariants::IsThisTestUser() const {
    return ABTestingManager::IsThisTestUser();
}

int AbTestingExperimentVariants::GetSegment(Experiment experiment) const {
    // Callers see either a number from SegmentA to SegmentE or 0, whatever the manager returns.
    const int segment = ABTestingManager::GetSegment(SegmentKey(experiment));
    // Numbers outside A..E name no segment.
    return segment >= SegmentA && segment <= SegmentE ? segment : 0;
}

int AbTestingExperimentVariants::GetUserSegment() {
    return ABTestingManager::GetUserSegment();
}

Enums::TicketSystemVariant AbTestingExperimentVariants::GetTicketSystemVariant() const {
    return RemoteConfigHandler::GetTicketSystemVariant();
}

Enums::ChestRewardType AbTestingExperimentVariants::GetChestRewardType() const {
    return RemoteConfigHandler::GetChestRewardType();
}

void AbTestingExperimentVariants::Install() {
    ExperimentVariants::Install(std::make_shared<AbTestingExperimentVariants>());
}

}  // namespace Core::AbTesting

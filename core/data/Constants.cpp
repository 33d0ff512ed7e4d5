/*
 * Works out the coin rewards and the ticket cap from the player's current experiment segments.
 * Nothing is cached, so a changed segment shows on the next call.
 */
#include "core/data/Constants.h"

#include "core/data/ExperimentVariants.h"

namespace Core::Data {

namespace {

using AbTesting::Experiment;
using AbTesting::ExperimentVariants;

// Segment A and players without a segment get the caller's amount, so the default lives with each
// caller.
int RewardedAdMultiplierAmount(int otherwise) {
    switch (ExperimentVariants::Current().GetSegment(Experiment::RewardedAdCoinMultiplier)) {
        case AbTesting::SegmentB:
            return 30;
        case AbTesting::SegmentC:
            return 25;
        case AbTesting::SegmentD:
            return 20;
        default:
            return otherwise;
    }
}

}  // namespace

// CoinRewardAmount is asked first: B lowers the loop reward alone, C the ad reward alone, D both.
// Only without B or D can the multiplier experiment change this amount, for example to 30 in its
// segment B.
int Constants::CoinRewardPerLoop() {
    const int amount = ExperimentVariants::Current().GetSegment(Experiment::CoinRewardAmount);
    if (amount == AbTesting::SegmentB || amount == AbTesting::SegmentD) return 25;
    return RewardedAdMultiplierAmount(50);
}

int Constants::CoinRewardForRewardedAd() {
    const int amount = ExperimentVariants::Current().GetSegment(Experiment::CoinRewardAmount);
    return amount == AbTesting::SegmentC || amount == AbTesting::SegmentD ? 25 : 50;
}

int Constants::CoinRewardForDictionaryMaster() {
    return RewardedAdMultiplierAmount(50);
}

int Constants::MaxTicketsCount() {
    switch (ExperimentVariants::Current().GetTicketSystemVariant()) {
        case Enums::TicketSystemVariant::TicketVariantB:
            return 15;
        case Enums::TicketSystemVariant::TicketVariantC:
            return 20;
        case Enums::TicketSystemVariant::TicketVariantD:
            return 25;
        case Enums::TicketSystemVariant::NoTicketSystem:
            break;
    }
    return 0;
}

}  // namespace Core::Data

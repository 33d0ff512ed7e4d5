/*
 * Keeps the count of finished levels and the interval between interstitials in the preferences
 * store. The object holds no counter of its own, only a reference to the install info, which must
 * outlive it. The interval comes from the experiment segments first, and the stored value counts
 * only when neither experiment names one.
 */
#include "core/data/AdCounters.h"

#include <algorithm>
#include <cstdint>

#include "core/data/Constants.h"
#include "core/data/ExperimentVariants.h"
#include "core/data/InstallInfo.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

namespace {

using AbTesting::Experiment;
using AbTesting::ExperimentVariants;

Engine::IPreferences& Prefs() {
    return Engine::Preferences::Instance();
}

}  // namespace

int AdCounters::GetInterstitialUnseenLevelCount() const {
    return Prefs().GetInt(PrefKeys::InterstitialUnseenLevelCounter);
}

void AdCounters::ResetInterstitialUnseenLevelCounter() {
    Prefs().DeleteKey(PrefKeys::InterstitialUnseenLevelCounter);
}

int AdCounters::GetInterstitialIntervalValue() {
    const AbTesting::IExperimentVariants& variants = ExperimentVariants::Current();
    switch (variants.GetSegment(Experiment::InterstitialPeriod2)) {
        case AbTesting::SegmentA:
            return 120000;
        case AbTesting::SegmentB:
            return 60000;
        default:
            break;
    }
    // Reached only when InterstitialPeriod2 gave neither A nor B, so that experiment wins for a
    // player who is in both.
    switch (variants.GetSegment(Experiment::InterstitialTime)) {
        case AbTesting::SegmentA:
            return 120000;
        case AbTesting::SegmentB:
            return 100000;
        case AbTesting::SegmentC:
            return 80000;
        case AbTesting::SegmentD:
            return 60000;
        case AbTesting::SegmentE: {
            // Ten seconds less per day since install: 120000 on day 0, 90000 on day 3, 60000 from
            // day 6 on. The clamp also keeps a negative day count from lengthening the interval,
            // and the product is taken in 64 bits so a huge count cannot overflow.
            const int64_t fall =
                std::clamp<int64_t>(static_cast<int64_t>(install.GetTotalDaysSinceInstall()) * 10000, 0, 60000);
            return static_cast<int>(120000 - fall);
        }
        default:
            break;
    }
    // Zero means nothing is stored yet, so an interval of 0 cannot be kept.
    if (const int stored = Prefs().GetInt(PrefKeys::InterstitialInterval); stored != 0) return stored;
    SetInterstitialIntervalValue(Constants::InitialInterstitialIntervalMilliseconds);
    return Constants::InitialInterstitialIntervalMilliseconds;
}

void AdCounters::SetInterstitialIntervalValue(int value) {
    Prefs().SetInt(PrefKeys::InterstitialInterval, value);
}

void AdCounters::CountLevelFinished() {
    Prefs().SetInt(PrefKeys::InterstitialUnseenLevelCounter,
                   Prefs().GetInt(PrefKeys::InterstitialUnseenLevelCounter) + 1);
}

}  // namespace Core::Data

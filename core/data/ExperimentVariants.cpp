/*
 * Tells which experiment variants apply to this player, based on values in the preferences store.
 * Segments are numbers that count for test users alone, while the ticket and chest variants are
 * letters compared as text, with a fallback for anything unknown. Callers reach these answers
 * through Current, which gives the installed object or else a shared default; Install swaps that
 * object under the same mutex.
 */
#include "core/data/ExperimentVariants.h"

#include <mutex>
#include <string>
#include <utility>

#include "core/data/Constants.h"
#include "core/data/GameClock.h"
#include "core/data/GameContext.h"
#include "engine/core/Printer.h"
#include "engine/storage/Preferences.h"

namespace Core::AbTesting {

namespace PrefKeys = Core::Data::PrefKeys;

namespace {

// A missing key reads as "X", which matches none of the letters tested below, so the caller ends
// in its fallback: no ticket system, or chest type A.
std::string RemoteValue(std::string_view key) {
    return Engine::Preferences::Instance().GetString(key, "X");
}

struct Installed {
    std::mutex mutex;
    std::shared_ptr<IExperimentVariants> variants;
};

Installed& InstalledVariants() {
    // Created on first use, so it is ready even for a call made during static initialisation.
    static Installed installed;
    return installed;
}

IExperimentVariants& DefaultVariants() {
    static IExperimentVariants variants;
    return variants;
}

}  // namespace

bool IExperimentVariants::IsThisTestUser() const {
    return Engine::Preferences::Instance().GetInt(PrefKeys::IsThisTestUser) == 1;
}

// Returns 0 for "no segment": not a test user, no stored key, or a stored number outside A to E.
// Callers can therefore compare with a segment without checking first.
int IExperimentVariants::GetSegment(Experiment experiment) const {
    if (!IsThisTestUser()) return 0;
    const Engine::IPreferences& prefs = Engine::Preferences::Instance();
    const std::string_view key = SegmentKey(experiment);
    if (!prefs.HasKey(key)) return 0;
    const int segment = prefs.GetInt(key);
    return segment >= SegmentA && segment <= SegmentE ? segment : 0;
}

int IExperimentVariants::GetUserSegment() {
    Engine::IPreferences& prefs = Engine::Preferences::Instance();
    // A drawn segment is permanent for this preferences store; 0 means not drawn yet, which is why
    // the numbering starts at 1.
    if (const int stored = prefs.GetInt(PrefKeys::CurrentAbTest); stored != 0) return stored;
    // Five groups of 20 % from the last two digits of the clock's milliseconds.
    const int64_t r = Core::Data::GameClock::NowUnixMilliseconds() % 100;
    // Integer division makes the groups: 47 / 20 is 2, so the segment is 3 and is printed as C; 99
    // gives 5, printed as E.
    const int segment = static_cast<int>(r / 20) + 1;
    prefs.SetInt(PrefKeys::CurrentAbTest, segment);
    Engine::Printer::Print(std::string("User segment: ") + static_cast<char>('A' + segment - 1) +
                           " - App version: " + Core::Data::GameContext::AppVersion());
    return segment;
}

Enums::TicketSystemVariant IExperimentVariants::GetTicketSystemVariant() const {
    const std::string value = RemoteValue(PrefKeys::TicketSystemExp);
    if (value == "B") return Enums::TicketSystemVariant::TicketVariantB;
    if (value == "C") return Enums::TicketSystemVariant::TicketVariantC;
    if (value == "D") return Enums::TicketSystemVariant::TicketVariantD;
    return Enums::TicketSystemVariant::NoTicketSystem;
}

Enums::ChestRewardType IExperimentVariants::GetChestRewardType() const {
    return RemoteValue(PrefKeys::ChestRewardType) == "B" ? Enums::ChestRewardType::B : Enums::ChestRewardType::A;
}

// The qualifying segments differ by experiment: B in the first, B or C in the second, B to E in
// the third. One match is enough, and users outside the test get 0 everywhere and so match none.
bool IExperimentVariants::IsInAnyFallingWordsSegment() const {
    const int fw2 = GetSegment(Experiment::FallingWords2);
    const int fw3 = GetSegment(Experiment::FallingWords3);
    return GetSegment(Experiment::FallingWords) == SegmentB || fw2 == SegmentB || fw2 == SegmentC ||
           (fw3 >= SegmentB && fw3 <= SegmentE);
}

std::string_view IExperimentVariants::SegmentKey(Experiment experiment) {
    switch (experiment) {
        case Experiment::ThemeOrder:
            return PrefKeys::UserSegmentForThemeOrder;
        case Experiment::FallingWords:
            return PrefKeys::UserSegmentForFallingWords;
        case Experiment::FallingWords2:
            return PrefKeys::UserSegmentForFallingWords2;
        case Experiment::FallingWords3:
            return PrefKeys::UserSegmentForFallingWords3;
        case Experiment::InterstitialTime:
            return PrefKeys::UserSegmentForInterstitialTime;
        case Experiment::InterstitialPeriod2:
            return PrefKeys::UserSegmentForInterstitialPeriod2;
        case Experiment::CoinRewardAmount:
            return PrefKeys::UserSegmentForCoinRewardAmount;
        case Experiment::RewardedAdCoinMultiplier:
            return PrefKeys::UserSegmentForRewardedAdCoinMultiplier;
        case Experiment::AutoLoadNextLevel:
            return PrefKeys::UserSegmentForAutoLoadNextLevel;
    }
    // Reached only by a value that is not one of the cases above; a new experiment needs its own
    // case.
    return {};
}

// The lock covers choosing the object, not using the returned reference, so a replaced object must
// be kept alive while anyone still uses it.
IExperimentVariants& ExperimentVariants::Current() {
    Installed& installed = InstalledVariants();
    std::lock_guard lock(installed.mutex);
    return installed.variants ? *installed.variants : DefaultVariants();
}

// Hands the previous object back, so the caller can keep it alive or reinstall it later. Passing
// null makes Current return the defaults again.
std::shared_ptr<IExperimentVariants> ExperimentVariants::Install(std::shared_ptr<IExperimentVariants> variants) {
    Installed& installed = InstalledVariants();
    std::lock_guard lock(installed.mutex);
    return std::exchange(installed.variants, std::move(variants));
}

}  // namespace Core::AbTesting

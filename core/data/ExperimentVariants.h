#pragma once

#include <memory>
#include <string_view>

#include "core/enums/ChestRewardType.h"
#include "core/enums/TicketSystemVariant.h"

namespace Core::AbTesting {

// The experiments whose segment the data side reads.
enum class Experiment {
    ThemeOrder,
    FallingWords,
    FallingWords2,
    FallingWords3,
    InterstitialTime,
    InterstitialPeriod2,
    CoinRewardAmount,
    RewardedAdCoinMultiplier,
    AutoLoadNextLevel,
};

// Segment numbers as stored: 1..5 for A..E; 0 means "in no segment".
inline constexpr int SegmentA = 1;
inline constexpr int SegmentB = 2;
inline constexpr int SegmentC = 3;
inline constexpr int SegmentD = 4;
inline constexpr int SegmentE = 5;

// What the player data needs to know about the user's experiments and remote-configured variants.
// The experiment services answer it; until one is installed, the default bodies below read the same
// preference keys those services keep (test-user flag, "userSegmentFor..." ints, the local copies
// of the remote values), so a fresh install is in no segment and on the first variant everywhere.
class IExperimentVariants {
public:
    virtual ~IExperimentVariants() = default;

    // "isThisTestUser" holds 1.
    virtual bool IsThisTestUser() const;
    // The user's segment (1..5) in the experiment, or 0: only test users are in segments.
    virtual int GetSegment(Experiment experiment) const;
    // The current experiment's segment, drawn and stored on first use (for the analytics dimension).
    virtual int GetUserSegment();
    virtual Enums::TicketSystemVariant GetTicketSystemVariant() const;
    virtual Enums::ChestRewardType GetChestRewardType() const;

    bool IsInSegment(Experiment experiment, int segment) const { return GetSegment(experiment) == segment; }
    // Every segment that puts the user on the falling-words mechanic.
    bool IsInAnyFallingWordsSegment() const;

    // The preference key that holds an experiment's segment.
    static std::string_view SegmentKey(Experiment experiment);
};

// The variants the game reads through: the installed answer, or the preference-backed default.
class ExperimentVariants {
public:
    static IExperimentVariants& Current();
    // nullptr goes back to the default; returns what was installed before.
    static std::shared_ptr<IExperimentVariants> Install(std::shared_ptr<IExperimentVariants> variants);
};

}  // namespace Core::AbTesting

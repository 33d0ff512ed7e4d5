#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/enums/BrainAnimationType.h"
#include "core/models/Level.h"

namespace Core::Data {

class DataManager;

// One rung of the brain-rank ladder.
struct Brain {
    int brainId = 0;
    int unlockWordCount = 0;
    // Percentages of the way from the previous rank at which a fill animation is due, ascending.
    std::vector<int> checkpointThresholds;
};

// The player's lifetime word counter climbing the 19 brain ranks: how far the next rank is, which
// animation a finished level earns, and the grants once those animations have started. Only for
// players who started after the feature came (switched on for a record created at level 0).
class BrainSystem {
public:
    static constexpr int kBrainCount = 19;

    static void SetBrainSystemAvailable();
    static bool IsBrainSystemAvailable();

    explicit BrainSystem(DataManager& data);
    ~BrainSystem();
    BrainSystem(const BrainSystem&) = delete;
    BrainSystem& operator=(const BrainSystem&) = delete;

    const std::vector<Brain>& Brains() const { return brains; }

    bool IsBrainSystemActive() const;
    // Credits a finished level's words, never past the next rank until that rank is granted.
    void WordsFound(int count);
    Enums::BrainAnimationType ShouldMakeAnimation();

    // Progress toward the next rank as a fraction (0 at the current rank, 1 at the next); -1 when
    // every rank is reached.
    float GetPercentage(int wordCount) const;
    float GetStartPercentage() const;
    float GetEndPercentage() const;

    int GetCurrentBrainRank() const;
    int GetNextBrainRank() const;
    int GetBrainCount() const { return kBrainCount; }
    int GetPreviousBrainUnlockWordCount() const;
    int GetCurrentBrainUnlockWordCount() const;
    int GetNextBrainUnlockWordCount() const;
    int GetBrainUnlockWordCountById(int id) const;

    // Called as the unlock celebration, or the checkpoint fill, starts.
    void BrainUnlockAnimationCompleted();
    void BrainCheckpointAnimationCompleted();
    void CleanCacheData(const Models::Level& level);

    // The pending checkpoint: (brain id, percentage).
    std::optional<std::pair<int, int>> checkpointData;

private:
    const Brain* BrainById(int id) const;
    const Brain* NextBrain() const;
    int WordCount() const;

    DataManager& data;
    std::vector<Brain> brains;
    bool subscribed = false;
};

}  // namespace Core::Data

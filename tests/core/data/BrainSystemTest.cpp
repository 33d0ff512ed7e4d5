// The brain-rank ladder: crediting a level's words, the animation a finish earns, and the grants.
#include <gtest/gtest.h>

#include "core/data/BrainSystem.h"
#include "core/data/DataManager.h"
#include "tests/core/data/DataTestSupport.h"

namespace {

using Core::Data::BrainSystem;
using Core::Enums::BrainAnimationType;

class BrainSystemTest : public DataTesting::DataFixture {
protected:
    // A new player: the record is made at level 0, which switches the feature on.
    void StartNewPlayer() {
        manager = StartServices();
        Step();
        brains = manager->brainSystem.get();
        ASSERT_NE(brains, nullptr);
    }
    int Words() const { return manager->GetPlayer().GetWordCount(); }
    // Credits words and, like the finish screen, starts whatever animation is due.
    BrainAnimationType FinishLevel(int words) {
        brains->WordsFound(words);
        const BrainAnimationType due = brains->ShouldMakeAnimation();
        if (due == BrainAnimationType::BrainCheckpoint) brains->BrainCheckpointAnimationCompleted();
        if (due == BrainAnimationType::BrainUnlock) brains->BrainUnlockAnimationCompleted();
        return due;
    }

    Core::Data::DataManager* manager = nullptr;
    BrainSystem* brains = nullptr;
};

TEST_F(BrainSystemTest, WordsClimbToTheFirstRankAndStopAtItUntilItIsGranted) {
    StartNewPlayer();
    ASSERT_TRUE(BrainSystem::IsBrainSystemAvailable());
    EXPECT_EQ(brains->GetNextBrainRank(), 1);

    brains->WordsFound(4);
    EXPECT_EQ(Words(), 4);
    EXPECT_FLOAT_EQ(brains->GetEndPercentage(), 0.2f);
    EXPECT_FLOAT_EQ(brains->GetStartPercentage(), 0.0f);
    EXPECT_EQ(brains->ShouldMakeAnimation(), BrainAnimationType::None) << "the first checkpoint is at 33 %";

    brains->WordsFound(15);  // 19 words
    // From 19, six more words credit only one: the counter waits at the rank.
    brains->WordsFound(6);
    EXPECT_EQ(Words(), 20);
    EXPECT_EQ(prefs->GetInt("brainSystemLastFoundWordCount"), 1);
    brains->WordsFound(5);
    EXPECT_EQ(Words(), 20) << "nothing past the rank before it is granted";

    // Left before the brain map opened: offered again at the next finish.
    EXPECT_EQ(brains->ShouldMakeAnimation(), BrainAnimationType::BrainUnlock);
    EXPECT_EQ(brains->ShouldMakeAnimation(), BrainAnimationType::BrainUnlock);
    brains->BrainUnlockAnimationCompleted();
    EXPECT_EQ(brains->GetCurrentBrainRank(), 1);
    EXPECT_EQ(brains->GetNextBrainUnlockWordCount(), 60);
    EXPECT_EQ(prefs->GetInt("isUnlockAnimationSeenForBrain1"), 1);
    brains->BrainUnlockAnimationCompleted();
    EXPECT_EQ(brains->GetCurrentBrainRank(), 1) << "granted once";
    EXPECT_FLOAT_EQ(brains->GetPercentage(Words()), 0.0f);
}

TEST_F(BrainSystemTest, OneCheckpointPerFinishTheHighestFirst) {
    StartNewPlayer();
    brains->WordsFound(4);                                            // 20 % toward rank 1 (checkpoints 33 and 66)
    EXPECT_EQ(FinishLevel(10), BrainAnimationType::BrainCheckpoint);  // 70 %
    EXPECT_EQ(brains->checkpointData, std::nullopt);
    EXPECT_EQ(prefs->GetInt("isCheckpointAnimationSeenForBrain1Checkpoint66"), 1);
    EXPECT_EQ(prefs->GetInt("isCheckpointAnimationSeenForBrain1Checkpoint33"), 0);
    // The next finish (75 %) shows the lower one that was jumped over.
    brains->WordsFound(1);
    EXPECT_EQ(brains->ShouldMakeAnimation(), BrainAnimationType::BrainCheckpoint);
    EXPECT_EQ(brains->checkpointData, std::make_optional(std::make_pair(1, 33)));
    brains->CleanCacheData({});
    EXPECT_EQ(brains->checkpointData, std::nullopt) << "a level start forgets an unshown checkpoint";
}

TEST_F(BrainSystemTest, AtTheTopAndForOlderPlayersNothingMoves) {
    manager = StartServices();
    Step();
    brains = manager->brainSystem.get();
    // A player from before the feature never had the flag (the fixture's record starts at level 0).
    prefs->SetInt("isBrainSystemAvailable", 0);
    brains->WordsFound(10);
    EXPECT_EQ(Words(), 0);
    EXPECT_FALSE(brains->IsBrainSystemActive());
    EXPECT_EQ(brains->ShouldMakeAnimation(), BrainAnimationType::None);

    // The last rank: nothing credited, no next rank, no progress.
    prefs->SetInt("isBrainSystemAvailable", 1);
    for (int rank = 1; rank <= BrainSystem::kBrainCount; ++rank) manager->SetIncreasedBrainRank(rank);
    EXPECT_EQ(brains->GetNextBrainRank(), -1);
    EXPECT_FLOAT_EQ(brains->GetPercentage(Words()), -1.0f);
    EXPECT_FALSE(brains->IsBrainSystemActive());
    brains->WordsFound(10);
    EXPECT_EQ(Words(), 0);
    EXPECT_EQ(brains->ShouldMakeAnimation(), BrainAnimationType::None);
    EXPECT_EQ(brains->GetBrainUnlockWordCountById(19), 6200);
    EXPECT_EQ(brains->GetBrainUnlockWordCountById(20), 0);
}

}  // namespace

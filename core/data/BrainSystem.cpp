/*
 * Moves the player up a fixed ladder of word counts and decides which animation a finished level
 * has earned. WordsFound credits the words first; ShouldMakeAnimation then compares the new total
 * with the next rung, and the matching Completed call records the animation as seen. A rank is
 * granted only in BrainUnlockAnimationCompleted, so until that call the total stays capped at the
 * next rung. Rank and total live in the player record behind DataManager, while the seen marks and
 * the last credited amount live in the preferences.
 */
#include "core/data/BrainSystem.h"

#include <algorithm>
#include <string>

#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/core/Printer.h"
#include "engine/storage/Preferences.h"

namespace Core::Data {

namespace {

Engine::IPreferences& Prefs() {
    return Engine::Preferences::Instance();
}

std::string UnlockKey(int brainId) {
    return std::string(PrefKeys::IsUnlockAnimationSeenForBrain) + std::to_string(brainId);
}

// Brain 2 at 25 percent gives a key ending in "ForBrain2Checkpoint25"; the word in the middle
// keeps the two numbers apart. Changing a percentage in the ladder changes its key, so players who
// saw the old checkpoint become due for the new one.
std::string CheckpointKey(int brainId, int percentage) {
    return std::string(PrefKeys::IsCheckpointAnimationSeenForBrain) + std::to_string(brainId) + "Checkpoint" +
           std::to_string(percentage);
}

// Ids must run from 1 to kBrainCount without gaps, because the next rung is looked up as rank + 1.
// The word counts must rise strictly, since GetPercentage divides by the difference between
// neighbours.
std::vector<Brain> Ladder() {
    const std::vector<int> two{33, 66};
    const std::vector<int> three60{25, 60, 80};
    const std::vector<int> three{25, 50, 75};
    const std::vector<int> four{20, 40, 60, 80};
    const std::vector<int> six{14, 29, 43, 57, 71, 86};
    const std::vector<int> eight{11, 22, 33, 44, 55, 67, 78, 89};
    const std::vector<int> ten{9, 18, 27, 36, 45, 55, 64, 73, 82, 91};
    const std::vector<int> twelve{8, 15, 23, 31, 38, 46, 54, 62, 69, 77, 85, 92};
    return {{1, 20, two},    {2, 60, three60},   {3, 100, three},    {4, 200, four},    {5, 300, four},
            {6, 500, six},   {7, 700, six},      {8, 1000, eight},   {9, 1300, eight},  {10, 1600, eight},
            {11, 2000, ten}, {12, 2400, ten},    {13, 2800, ten},    {14, 3200, ten},   {15, 3600, ten},
            {16, 4000, ten}, {17, 4500, twelve}, {18, 5200, twelve}, {19, 6200, twelve}};
}

}  // namespace

void BrainSystem::SetBrainSystemAvailable() {
    if (Prefs().GetInt(PrefKeys::IsBrainSystemAvailable) != 1) Prefs().SetInt(PrefKeys::IsBrainSystemAvailable, 1);
}

bool BrainSystem::IsBrainSystemAvailable() {
    return Prefs().GetInt(PrefKeys::IsBrainSystemAvailable) == 1;
}

BrainSystem::BrainSystem(DataManager& d) : data(d), brains(Ladder()) {
    if (auto* hub = Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelStartedObservers.Subscribe(this, &BrainSystem::CleanCacheData);
        subscribed = true;
    }
}

// Asks for the publisher again instead of keeping the pointer, so a publisher that is gone by now
// is simply skipped.
BrainSystem::~BrainSystem() {
    if (!subscribed) return;
    if (auto* hub = Logic::GameEventPublisher::Instance())
        hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &BrainSystem::CleanCacheData);
}

int BrainSystem::WordCount() const {
    return data.GetPlayer().GetWordCount();
}
int BrainSystem::GetCurrentBrainRank() const {
    return data.GetPlayer().GetBrainRank();
}
int BrainSystem::GetNextBrainRank() const {
    const int rank = GetCurrentBrainRank();
    return rank >= kBrainCount ? -1 : rank + 1;
}

const Brain* BrainSystem::BrainById(int id) const {
    auto it = std::find_if(brains.begin(), brains.end(), [id](const Brain& b) { return b.brainId == id; });
    return it == brains.end() ? nullptr : &*it;
}
// Null at the top rank, where no rung has the id rank + 1; callers must check.
const Brain* BrainSystem::NextBrain() const {
    return BrainById(GetCurrentBrainRank() + 1);
}

// An unknown id gives 0, which makes rank 0 work: progress toward the first rung is then measured
// from zero words.
int BrainSystem::GetBrainUnlockWordCountById(int id) const {
    const Brain* brain = BrainById(id);
    return brain ? brain->unlockWordCount : 0;
}
int BrainSystem::GetPreviousBrainUnlockWordCount() const {
    return GetBrainUnlockWordCountById(GetCurrentBrainRank() - 1);
}
int BrainSystem::GetCurrentBrainUnlockWordCount() const {
    return GetBrainUnlockWordCountById(GetCurrentBrainRank());
}
int BrainSystem::GetNextBrainUnlockWordCount() const {
    return GetBrainUnlockWordCountById(GetCurrentBrainRank() + 1);
}

bool BrainSystem::IsBrainSystemActive() const {
    return IsBrainSystemAvailable() && GetCurrentBrainRank() < kBrainCount;
}

// With rank 1 the base is 20 and the next rung 60, so 30 words give 10 / 40 = 0.25. A total below
// the current rung gives a negative fraction, which callers have to handle.
float BrainSystem::GetPercentage(int wordCount) const {
    const Brain* next = NextBrain();
    if (!next) return -1.0f;
    const int base = GetCurrentBrainUnlockWordCount();
    return static_cast<float>(wordCount - base) / static_cast<float>(next->unlockWordCount - base);
}

// Where the progress stood before the last WordsFound, found by taking the credited amount off the
// total. The result is never negative, so the -1 of the top rank also becomes 0 here.
float BrainSystem::GetStartPercentage() const {
    const int last = Prefs().GetInt(PrefKeys::BrainSystemLastFoundWordCount);
    return std::max(0.0f, GetPercentage(WordCount() - last));
}

float BrainSystem::GetEndPercentage() const {
    return GetPercentage(WordCount());
}

void BrainSystem::WordsFound(int count) {
    const Brain* next = NextBrain();
    // At rank 1 with 55 words, a level of 10 words credits min(65, 60) - 55 = 5, and the other
    // five are dropped. The outer max keeps a total already past the rung from being lowered; at
    // the top rank nothing is credited.
    const int amount = next ? std::max(0, std::min(count + WordCount(), next->unlockWordCount) - WordCount()) : 0;
    // The capped amount is stored, not count, so that GetStartPercentage lands on the old total:
    // in the example above 60 - 5 = 55, or 0.875.
    Prefs().SetInt(PrefKeys::BrainSystemLastFoundWordCount, amount);
    data.IncreaseWordCount(amount);
    Engine::Printer::Print("Brain counter increased: " + std::to_string(WordCount()));
}

Enums::BrainAnimationType BrainSystem::ShouldMakeAnimation() {
    using Enums::BrainAnimationType;
    if (!IsBrainSystemActive()) return BrainAnimationType::None;
    const Brain* next = NextBrain();
    if (!next) return BrainAnimationType::None;
    // The unlock is tested before any checkpoint, so a level that reaches the rung celebrates the
    // rank and not a percentage on the way.
    const bool unlockDue = WordCount() >= next->unlockWordCount && Prefs().GetInt(UnlockKey(next->brainId)) != 1;
    Engine::Printer::Print("BRAIN will make unlock animation: " + std::string(unlockDue ? "True" : "False") +
                           " for brain " + std::to_string(next->brainId));
    if (unlockDue) return BrainAnimationType::BrainUnlock;

    const float p = GetPercentage(WordCount());
    Engine::Printer::Print("BRAIN current progress: " + std::to_string(p));
    if (p < 0) return BrainAnimationType::None;
    // The highest checkpoint reached and not yet shown; lower ones passed in the same jump wait
    // for later finishes.
    for (auto it = next->checkpointThresholds.rbegin(); it != next->checkpointThresholds.rend(); ++it) {
        if (p >= static_cast<float>(*it) * 0.01f && Prefs().GetInt(CheckpointKey(next->brainId, *it)) != 1) {
            // Only remembered here; the seen mark is written once the animation starts. If a new
            // level starts first, the pair is dropped and the checkpoint is still due.
            checkpointData = std::make_pair(next->brainId, *it);
            Engine::Printer::Print("BRAIN will make checkpoint animation: TRUE for brain " +
                                   std::to_string(next->brainId) + " checkpoint " + std::to_string(*it));
            return BrainAnimationType::BrainCheckpoint;
        }
    }
    Engine::Printer::Print("BRAIN no animation.");
    return BrainAnimationType::None;
}

void BrainSystem::BrainUnlockAnimationCompleted() {
    const Brain* next = NextBrain();
    if (!next || Prefs().GetInt(UnlockKey(next->brainId)) == 1) return;
    // Only a rank the words have reached: a second call must not hand out the rank after it.
    if (WordCount() < next->unlockWordCount) return;
    // The id is taken before the grant, because afterwards NextBrain would answer with the
    // following rung and the wrong key would be marked.
    const int id = next->brainId;
    data.SetIncreasedBrainRank(id);
    Prefs().SetInt(UnlockKey(id), 1);
}

void BrainSystem::BrainCheckpointAnimationCompleted() {
    if (!checkpointData) return;
    Prefs().SetInt(CheckpointKey(checkpointData->first, checkpointData->second), 1);
    checkpointData.reset();
}

// Runs on each level start; the level itself is not needed, but the observer signature passes it.
void BrainSystem::CleanCacheData(const Models::Level&) {
    checkpointData.reset();
}

}  // namespace Core::Data

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/Letter.h"
#include "core/models/Word.h"
#include "game/levelcheck/LevelChecker.h"

namespace GameSystem::LevelCheck {

// One shipped folder of falling-words levels: every file in it is a level, "<prefix><id>.json".
struct FallingWordsFolder {
    std::string folder;      // under the asset root, "Data/LevelData/FallingWordsMechanics/FWLevels"
    std::string filePrefix;  // "FallingWordsLevel"
};

// The play rules a falling-words board lives by, on plain cells (identity plus row and col).
class FallingWordsBoardRules {
public:
    // The board after a found word leaves: every other cell falls by the number of the word's cells
    // below it in its own column; columns never close up.
    static std::vector<Core::Models::Letter> RemoveWord(const std::vector<Core::Models::Letter>& cells, int wordId);

    // The player may swipe the word along any path of neighbouring cells of its own that spells it;
    // with repeated letters that is more than the listed letter order.
    static bool CanPlayerSwipe(const std::vector<Core::Models::Letter>& cells, const Core::Models::Word& word);

    struct PlayOutcome {
        bool neverStuck = true;
        long long statesSeen = 0;
        bool exhaustive = true;             // false: a random sample of orders was played
        std::vector<int> foundBeforeStuck;  // word ids, in the order found, when it got stuck
        std::vector<int> leftWhenStuck;
    };

    // Plays out every order in which the player can find the words (a sample of orders for levels
    // with too many words to walk every set) and reports the first board on which the game lists
    // no swipeable word while words remain.
    static PlayOutcome PlayEveryOrder(const std::vector<Core::Models::Word>& words,
                                      const std::vector<Core::Models::Letter>& cells, std::uint64_t seed = 1);

    // Above this many words the sets of found words are sampled instead of walked.
    static constexpr int MaxWordsWalkedExhaustively = 20;
    static constexpr int SampledOrders = 20000;
};

struct FallingWordsSummary {
    std::string folder;
    bool found = false;
    int levels = 0;
    int words = 0;
    int maxColumns = 0;
    int maxRows = 0;
    long long statesSeen = 0;
};

// Checks the falling-words level files: record shape, ids and file numbering, upper-case letters,
// one letter per cell, no floating letter, each word carried by exactly its cells, each word a path
// at the start, and that the board can never get stuck whatever order the words are found in.
class FallingWordsLevelChecker {
public:
    static const std::vector<FallingWordsFolder>& ShippedFolders();
    // The board area takes this many cells at most in either direction.
    static constexpr int MaxColumns = 8;
    static constexpr int MaxRows = 8;

    explicit FallingWordsLevelChecker(std::filesystem::path assetRoot);

    void CheckShippedFolders();
    void CheckFolder(const FallingWordsFolder& folder);
    // One level file's text; `expectedLevelId` is the number in its file name (-1 = unknown).
    // Returns the number of words of the level when it could be read, else -1.
    int CheckLevelText(const std::string& file, std::string_view text, int expectedLevelId,
                       FallingWordsSummary* summary = nullptr);

    const std::vector<LevelCheckIssue>& Issues() const { return issues; }
    int ErrorCount() const;
    const std::vector<FallingWordsSummary>& Summaries() const { return summaries; }
    std::string SummaryText() const;

private:
    void Error(const std::string& file, int level, const std::string& topic, const std::string& word,
               std::string message);

    std::filesystem::path assetRoot;
    std::vector<LevelCheckIssue> issues;
    std::vector<FallingWordsSummary> summaries;
};

}  // namespace GameSystem::LevelCheck

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/dictionary/DictionaryWordList.h"
#include "core/enums/GameLanguage.h"
#include "core/models/Word.h"

namespace GameSystem::LevelCheck {

// The three level lists of the default mechanic; each has its own rules.
enum class LevelFileKind { TurkishNormal, EnglishNormal, TurkishDaily };

// One row of a difficulty ramp: levels firstLevel..lastLevel (inclusive; lastLevel -1 = every
// later level) have minWords..maxWords words of minLetters..maxLetters letters each.
struct LevelBand {
    int firstLevel = 0;
    int lastLevel = -1;
    int minWords = 0;
    int maxWords = 0;
    int minLetters = 0;
    int maxLetters = 0;

    bool Contains(int level) const { return level >= firstLevel && (lastLevel < 0 || level <= lastLevel); }
};

// Everything that differs between the kinds of level file.
struct LevelFileRules {
    LevelFileKind kind = LevelFileKind::TurkishNormal;
    std::string fileName;       // "LevelData.json"
    std::string description;    // "Turkish normal levels"
    std::string allowListName;  // "allowlist-tr.txt", next to the DefaultMechanics folder
    std::string blockListName;  // "blocklist-tr.txt", next to the dictionary; optional
    Core::Enums::GameLanguage language = Core::Enums::GameLanguage::Turkish;
    std::vector<LevelBand> ramp;
    // Levels whose fixed boards dictate their words, so the ramp does not bind them.
    std::set<int> rampExemptLevels;
    // The first levels get hand-made boards drawn for exact words in an exact order.
    bool hasFixedBoards = false;
    // Q, W and X are English letters only.
    bool forbidsEnglishOnlyLetters = false;
    // Same topic: at least this many levels apart. Ignored when topics must all differ.
    int minTopicDistance = 41;
    bool topicsUnique = false;
    // A word: at most this many times in the file, and repeats at least this far apart.
    int maxWordUses = 1;
    int minWordRepeatDistance = 41;
    int maxTopicLength = 24;

    static const LevelFileRules& For(LevelFileKind kind);
    // The kind a file name stands for ("LevelData.json", with or without a folder); none for any
    // other name.
    static std::optional<LevelFileKind> KindFromFileName(std::string_view path);
    // The band that holds the level, or none past the table.
    const LevelBand* BandFor(int level) const;
};

enum class IssueSeverity { Error, Warning };

// One finding, printed on one line. level -1 = the file as a whole; word empty = not about a word.
struct LevelCheckIssue {
    IssueSeverity severity = IssueSeverity::Error;
    std::string file;
    int level = -1;
    std::string topic;
    std::string word;
    std::string message;

    // "error: LevelData.json: level 85 (Sinema): word ALTYAZI: not in the dictionary ..."
    std::string ToString() const;
};

// First-board statistics of one level.
struct StuckBoardCount {
    int level = 0;
    int runs = 0;
    int stuckRuns = 0;
    bool fixedBoard = false;

    double Rate() const { return runs > 0 ? static_cast<double>(stuckRuns) / runs : 0.0; }
};

struct LevelFileSummary {
    std::string file;
    LevelFileKind kind = LevelFileKind::TurkishNormal;
    bool loaded = false;
    int levelCount = 0;
    int wordCount = 0;
    std::string longestWord;
    int longestWordLetters = 0;
    int longestWordLevel = -1;
    int distinctWords = 0;
    int distinctTopics = 0;
    // Fewest levels between two uses of one topic; -1 = no topic comes back.
    int smallestTopicDistance = -1;
    // Daily puzzles: most words one puzzle shares with one normal level; -1 = not compared.
    int mostSharedWithNormal = -1;
    long long boardRuns = 0;
    long long stuckRuns = 0;
    // Levels with at least one stuck first board, worst first.
    std::vector<StuckBoardCount> stuckLevels;

    double StuckRate() const { return boardRuns > 0 ? static_cast<double>(stuckRuns) / boardRuns : 0.0; }
};

// Tells whether the first board made for these words has no swipeable word. The default makes
// one board with the game's generator (special level number as the game passes it: the level id
// for normal levels 0 to 6, else -1) and searches it for straight runs.
using FirstBoardProbe =
    std::function<bool(Core::Enums::GameLanguage, const std::vector<Core::Models::Word>&, int specialLevelNumber)>;

struct LevelCheckOptions {
    // First boards made per generated level; 0 skips the stuck-board check.
    int runs = 200;
    // Every level's runs start from a seed drawn from this one and the level, so a level gives the
    // same boards whether its file is checked alone or with the others.
    std::uint64_t seed = 1;
    // A level whose first board is stuck in at least this share of runs gets a warning.
    double stuckWarningRate = 0.05;
    // Levels listed in the summary as the worst.
    int worstLevelsShown = 5;
    FirstBoardProbe probe;  // empty = the game's generator
};

// Checks the shipped level lists against the level editors' rules: record shape, ids, alphabet,
// repeats, difficulty ramp, topic spacing, slot fit, the words of the fixed boards, the dictionary
// (with a short reviewed allow-list per language) and how often the first generated board is
// stuck. Findings are collected, not printed; errors make the check fail, warnings do not.
class LevelChecker {
public:
    // Where the shipped level lists sit under the asset root.
    static constexpr std::string_view LevelFolder = "Data/LevelData/DefaultMechanics";
    static constexpr std::string_view AllowListFolder = "Data/LevelData";
    static constexpr std::string_view DictionaryPath = Core::Logic::DictionaryWordList::ResourcePath;
    static constexpr std::string_view BlockListFolder = "Data/TDK";
    // A daily puzzle may share this many words with any one normal level, no more.
    static constexpr int MaxDailyWordsSharedWithLevel = 1;

    explicit LevelChecker(std::filesystem::path assetRoot, LevelCheckOptions options = {});

    // The three files under the asset root, the daily puzzles against the normal levels, then the
    // allow-lists for entries no level uses.
    void CheckShippedFiles();
    // One file, of the given kind, from anywhere.
    void CheckFile(const std::filesystem::path& path, LevelFileKind kind);
    // The text of a file; `fileName` is how findings name it.
    void CheckText(const std::string& fileName, std::string_view text, LevelFileKind kind);

    const std::vector<LevelCheckIssue>& Issues() const { return issues; }
    const std::vector<LevelFileSummary>& Summaries() const { return summaries; }
    int ErrorCount() const;
    int WarningCount() const;

    // Per-file lines and a closing total, for the console.
    std::string SummaryText() const;

private:
    struct AllowList {
        bool loaded = false;
        std::string name;
        std::map<std::string, std::string> reasons;  // upper-case word -> why it is a word
        std::set<std::string> used;
    };
    void AddIssue(IssueSeverity severity, const std::string& file, int level, const std::string& topic,
                  const std::string& word, std::string message);
    void LoadDictionary();
    AllowList& AllowListFor(const LevelFileRules& rules);
    void ReportUnusedAllowListEntries();
    // The words of offensive entries of the language, or none when it has no block list.
    const std::unordered_set<std::string>* BlockListFor(const LevelFileRules& rules);
    void CheckDailyAgainstNormalLevels();
    void CountStuckBoards(const LevelFileRules& rules, const std::string& file, int level, const std::string& topic,
                          const std::vector<std::string>& levelWords, LevelFileSummary& summary);

    std::filesystem::path assetRoot;
    LevelCheckOptions options;
    std::vector<LevelCheckIssue> issues;
    std::vector<LevelFileSummary> summaries;
    bool dictionaryTried = false;
    bool dictionaryLoaded = false;
    Core::Logic::DictionaryWords dictionary;      // mapped with its index, as the game holds it
    std::map<std::string, AllowList> allowLists;  // by file name
    // Lower-case blocked words by block list file name; none when the language has no list.
    std::map<std::string, std::optional<std::unordered_set<std::string>>> blockLists;
    // The upper-case words of each level of the last checked file of a kind, for the daily rule.
    std::map<LevelFileKind, std::vector<std::vector<std::string>>> levelWords;
    std::vector<std::string> notes;  // checks that could not run, for the summary
};

}  // namespace GameSystem::LevelCheck

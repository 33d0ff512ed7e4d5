/*
 * Runs level files through a chain of rule checks and collects the findings plus one summary per
 * file. CheckShippedFiles and CheckFile both read a file and hand its text to CheckText, which
 * parses it, walks the levels in order and passes each to the rule functions, which report through
 * a callback that ends in AddIssue. The usable words of each level are also kept by file kind, for
 * comparing daily puzzles with normal levels once the files are done. A file that cannot be read
 * becomes an error finding and the run goes on.
 */
#include "game/levelcheck/LevelChecker.h"

#include <algorithm>
#include <utility>

#include "core/localization/CultureInfo.h"
#include "core/models/FileReader.h"
#include "core/models/LevelData.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/levelcheck/LevelCheckText.h"
#include "game/levelcheck/LevelFitRules.h"
#include "game/levelcheck/LevelRecordRules.h"
#include "game/levelcheck/ListRepeatRules.h"

namespace GameSystem::LevelCheck {

using Core::Localization::CultureInfo;
using Core::Models::LevelData;

// ---- Issues -----------------------------------------------------------------------------------------

std::string LevelCheckIssue::ToString() const {
    // The parts that do not apply drop out. A finding with level -1 and no word reads "error:
    // LevelData.json: has no levels", and a topic is printed only beside a level.
    std::string line = severity == IssueSeverity::Error ? "error: " : "warning: ";
    line += file;
    if (level >= 0) {
        line += ": level " + std::to_string(level);
        if (!topic.empty()) line += " (" + topic + ")";
    }
    if (!word.empty()) line += ": word " + word;
    line += ": " + message;
    return line;
}

// ---- Checker ----------------------------------------------------------------------------------------

LevelChecker::LevelChecker(std::filesystem::path assetRootIn, LevelCheckOptions optionsIn)
    : assetRoot(std::move(assetRootIn)), options(std::move(optionsIn)) {}

int LevelChecker::ErrorCount() const {
    return static_cast<int>(std::count_if(issues.begin(), issues.end(),
                                          [](const LevelCheckIssue& i) { return i.severity == IssueSeverity::Error; }));
}

int LevelChecker::WarningCount() const {
    // Holds because a severity is either Error or Warning; a third one would be counted as a
    // warning here.
    return static_cast<int>(issues.size()) - ErrorCount();
}

void LevelChecker::AddIssue(IssueSeverity severity, const std::string& file, int level, const std::string& topic,
                            const std::string& word, std::string message) {
    issues.push_back(LevelCheckIssue{severity, file, level, topic, word, std::move(message)});
}

void LevelChecker::CheckShippedFiles() {
    for (const LevelFileKind kind :
         {LevelFileKind::TurkishNormal, LevelFileKind::EnglishNormal, LevelFileKind::TurkishDaily}) {
        const LevelFileRules& rules = LevelFileRules::For(kind);
        const std::filesystem::path path = assetRoot / std::string(LevelFolder) / rules.fileName;
        std::string error;
        const std::optional<std::string> text = ReadWholeFile(path, &error);
        if (!text) {
            AddIssue(IssueSeverity::Error, rules.fileName, -1, "", "", error);
            // The summary is added even on failure, with loaded still false, so the file shows up
            // as not read instead of vanishing from the text.
            summaries.push_back(LevelFileSummary{rules.fileName, kind});
            continue;
        }
        // Remembered so that the loader comparison below runs only when this file added no error
        // of its own. Warnings do not hold it back.
        const std::size_t errorsBefore = static_cast<std::size_t>(ErrorCount());
        CheckText(rules.fileName, *text, kind);

        // The game reads these through its own loader; make sure that path gives the same levels.
        if (static_cast<std::size_t>(ErrorCount()) == errorsBefore) {
            Engine::Resources resources(assetRoot);
            const std::optional<LevelData> loaded =
                Core::Models::FileReader::GetDataFromFile<LevelData>(rules.fileName, LevelFolder, resources);
            // The same text parsed directly is the yardstick; a failure on either side counts as a
            // mismatch, just like differing levels.
            const std::optional<LevelData> parsed = Engine::ParseRecord<LevelData>(*text);
            if (!loaded || !parsed || !(*loaded == *parsed)) {
                AddIssue(IssueSeverity::Error, rules.fileName, -1, "", "",
                         "the game's level loader does not read the same levels from it");
            }
        }
    }
    // Both calls must follow the loop: the first needs the words CheckText stored for the daily
    // and the normal files, the second needs the allow-list entries marked as used by every file.
    CheckDailyAgainstNormalLevels();
    ReportUnusedAllowListEntries();
}

// Covers the file's own rules only. The loader comparison, the daily comparison and the search for
// unused allow-list entries belong to CheckShippedFiles, as they need the asset root's files
// together.
void LevelChecker::CheckFile(const std::filesystem::path& path, LevelFileKind kind) {
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(path, &error);
    if (!text) {
        AddIssue(IssueSeverity::Error, path.string(), -1, "", "", error);
        summaries.push_back(LevelFileSummary{path.string(), kind});
        return;
    }
    CheckText(path.string(), *text, kind);
}

void LevelChecker::CheckText(const std::string& file, std::string_view text, LevelFileKind kind) {
    const LevelFileRules& rules = LevelFileRules::For(kind);
    const CultureInfo culture = CultureInfo::ForLanguage(rules.language);
    // Fills in the file name so the rule functions need not know it. It captures by reference and
    // so must not be kept after this call.
    const IssueSink report = [&](IssueSeverity severity, int level, const std::string& topic, const std::string& word,
                                 std::string message) {
        AddIssue(severity, file, level, topic, word, std::move(message));
    };
    LevelFileSummary summary;
    summary.file = file;
    summary.kind = kind;

    const std::optional<LevelData> data = ReadLevelRecords(text, report);
    if (!data) {
        summaries.push_back(std::move(summary));
        return;
    }
    summary.loaded = true;
    summary.levelCount = static_cast<int>(data->levels.size());
    if (data->levels.empty()) report(IssueSeverity::Error, -1, "", "", "has no levels");

    // Without a loaded dictionary the words are still counted and held against the block list, but
    // none is reported as unknown and no allow-list entry is marked as used.
    LoadDictionary();
    // Kept as a reference so that the used marks set below reach the checker's own list, not a
    // copy.
    AllowList& allowList = AllowListFor(rules);
    const std::unordered_set<std::string>* blockList = BlockListFor(rules);
    RepeatTracker repeats(rules, culture);
    std::vector<std::vector<std::string>>& wordsOfLevels = levelWords[kind];
    // Replaces the words of an earlier file of the same kind. Each level gets a slot up front, so
    // the index stays the level number even when a level has no usable word.
    wordsOfLevels.assign(data->levels.size(), {});

    for (int index = 0; index < static_cast<int>(data->levels.size()); ++index) {
        const Core::Models::Level& level = data->levels[index];
        const std::string& topic = level.topic;
        // Findings name a level by its position, not its levelId. A record with id 8 standing at
        // position 7 is reported as level 7.
        if (level.levelId != index) {
            report(IssueSeverity::Error, index, topic, "",
                   "levelId is " + std::to_string(level.levelId) + " but the level stands at position " +
                       std::to_string(index));
        }
        CheckTopic(rules, culture, index, topic, report);

        const std::vector<LevelWord> words = ReadWords(rules, culture, index, level, report);
        const bool lettersOk =
            std::all_of(words.begin(), words.end(), [](const LevelWord& word) { return word.lettersOk; });
        for (const LevelWord& word : words) {
            // A word with bad letters is left out of the counts, the block list and the dictionary
            // lookup, but stays in the list given to the level-wide rules below.
            if (!word.lettersOk) continue;
            wordsOfLevels[index].push_back(word.upper);
            summary.wordCount += 1;
            // Offensive words are never words to find, whatever the dictionary holds.
            if (blockList && blockList->count(culture.ToLower(word.upper)) > 0) {
                report(IssueSeverity::Error, index, topic, word.text,
                       "is on the block list of offensive words (" + std::string(BlockListFolder) + "/" +
                           rules.blockListName + ")");
            }
            // Strictly greater, so among equally long words the first one in the file is kept.
            if (word.letters > summary.longestWordLetters) {
                summary.longestWordLetters = word.letters;
                summary.longestWord = word.upper;
                summary.longestWordLevel = index;
            }
            // In the dictionary the game checks swipes against, or a reviewed exception.
            if (!dictionaryLoaded || dictionary.Contains(culture.ToLower(word.upper))) continue;
            if (allowList.reasons.count(word.upper) > 0) {
                allowList.used.insert(word.upper);
            } else {
                report(IssueSeverity::Error, index, topic, word.text,
                       "is not in the dictionary (" + std::string(DictionaryPath) + ") nor in " + rules.allowListName);
            }
        }
        CheckWordsWithinLevel(index, topic, words, report);
        CheckRamp(rules, index, topic, words, report);
        CheckSlotFit(index, topic, words, report);
        CheckFixedBoard(rules, index, topic, words, report);
        repeats.CheckTopic(index, topic, words, data->levels, report);
        repeats.CheckWords(index, topic, words, report);

        // Boards are made only from complete, well-formed word lists. The empty test is needed
        // because all_of is true for an empty list.
        if (options.runs > 0 && lettersOk && !words.empty()) {
            CountStuckBoards(rules, file, index, topic, level.words, summary);
        }
    }

    summary.distinctWords = repeats.DistinctWords();
    summary.distinctTopics = repeats.DistinctTopics();
    summary.smallestTopicDistance = repeats.SmallestTopicDistance();
    // Worst rate first, ties by level number: levels 3, 9 and 12 stuck in 4, 10 and 4 of 200 runs
    // come out as 9, 3, 12. SummaryText relies on this order when it shows only the first few.
    std::sort(summary.stuckLevels.begin(), summary.stuckLevels.end(),
              [](const StuckBoardCount& a, const StuckBoardCount& b) {
                  if (a.Rate() != b.Rate()) return a.Rate() > b.Rate();
                  return a.level < b.level;
              });
    // Last, because the summary is moved away here and must already hold all its figures.
    summaries.push_back(std::move(summary));
}

}  // namespace GameSystem::LevelCheck

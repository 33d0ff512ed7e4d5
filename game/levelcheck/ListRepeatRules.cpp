/*
 * Holds the rules that look across levels: how soon a topic or word may return within one file,
 * and how many words a daily puzzle may share with a normal level. RepeatTracker remembers the
 * levels of each topic and word, so its methods must be called in rising level order; the
 * distances are taken from the last level stored. The comparison of daily and normal lists works
 * instead on the words LevelChecker has gathered in levelWords, and so needs both lists to be
 * there.
 */
#include "game/levelcheck/ListRepeatRules.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "game/levelcheck/LevelCheckText.h"

namespace GameSystem::LevelCheck {

void RepeatTracker::CheckTopic(int level, const std::string& topic, const std::vector<LevelWord>& words,
                               const std::vector<Core::Models::Level>& levels, const IssueSink& report) {
    // A blank topic is left out here, or levels without one would count as repeats of each other
    // and as a distinct topic.
    if (Trim(topic).empty()) return;
    std::vector<int>& earlier = topicLevels[culture.ToLower(topic)];
    if (!earlier.empty()) {
        // The distance runs from the latest use: with uses at 10 and 60, level 75 is 15 levels
        // away, not 65.
        const int last = earlier.back();
        if (rules.topicsUnique) {
            report(IssueSeverity::Error, level, topic, "",
                   "topic already used by level " + std::to_string(last) + "; every daily topic is different");
        } else if (level - last < rules.minTopicDistance) {
            // The distance is noted whether or not it is long enough, so SmallestTopicDistance
            // covers accepted repeats too. Where topics must be unique none is noted, and it stays
            // -1.
            NoteDistance(level - last);
            report(IssueSeverity::Error, level, topic, "",
                   "topic already used by level " + std::to_string(last) + ", only " + std::to_string(level - last) +
                       " levels earlier; the same topic needs " + std::to_string(rules.minTopicDistance) +
                       " levels between its uses");
        } else {
            NoteDistance(level - last);
        }
        // A topic that comes back brings new words.
        for (const int before : earlier) {
            // The words are compared with each earlier level of the topic, not just the last. The
            // records hold the text as written, so it is upper-cased before the comparison.
            for (const LevelWord& word : words) {
                const auto& beforeWords = levels[before].words;
                const bool shared = std::any_of(beforeWords.begin(), beforeWords.end(),
                                                [&](const std::string& w) { return culture.ToUpper(w) == word.upper; });
                if (shared) {
                    report(IssueSeverity::Warning, level, topic, word.text,
                           "the topic comes back from level " + std::to_string(before) + " with this word again");
                }
            }
        }
    }
    // Stored after the checks, so that a level is not compared with itself, and stored even after
    // an error, so that the next use is measured from here.
    earlier.push_back(level);
}

void RepeatTracker::CheckWords(int level, const std::string& topic, const std::vector<LevelWord>& words,
                               const IssueSink& report) {
    std::set<std::string> inThisLevel;
    for (const LevelWord& word : words) {
        // A word doubled inside one level counts as one use; CheckWordsWithinLevel reports the
        // double.
        if (!word.lettersOk || !inThisLevel.insert(word.upper).second) continue;
        std::vector<int>& uses = wordLevels[word.upper];
        if (!uses.empty()) {
            const int last = uses.back();
            // The stored uses leave out the present level, hence the 1 added. With a limit of 3
            // and uses at 4, 40 and 90, level 130 makes four and is reported. The distance is
            // looked at only when the count is within the limit, so a word gets at most one of the
            // two findings.
            if (static_cast<int>(uses.size()) + 1 > rules.maxWordUses) {
                std::string list;
                for (const int use : uses) list += std::to_string(use) + ", ";
                report(IssueSeverity::Error, level, topic, word.text,
                       rules.maxWordUses == 1
                           ? "already used by level " + std::to_string(last) + "; a word appears once in this file"
                           : "appears in " + std::to_string(uses.size() + 1) + " levels (" + list +
                                 std::to_string(level) + "); at most " + std::to_string(rules.maxWordUses));
            } else if (level - last < rules.minWordRepeatDistance) {
                report(IssueSeverity::Error, level, topic, word.text,
                       "already used by level " + std::to_string(last) + ", only " + std::to_string(level - last) +
                           " levels earlier; a repeated word needs " + std::to_string(rules.minWordRepeatDistance) +
                           " levels between its uses");
            }
        }
        uses.push_back(level);
    }
}

// A daily puzzle that repeats a normal level's words is a level the player has already solved.
void LevelChecker::CheckDailyAgainstNormalLevels() {
    const auto normal = levelWords.find(LevelFileKind::TurkishNormal);
    const auto daily = levelWords.find(LevelFileKind::TurkishDaily);
    const auto dailySummary = std::find_if(summaries.begin(), summaries.end(), [](const LevelFileSummary& s) {
        return s.kind == LevelFileKind::TurkishDaily && s.loaded;
    });
    if (normal == levelWords.end() || daily == levelWords.end() || dailySummary == summaries.end()) return;
    // Turns the normal list round, from word to levels, so that each daily word needs one lookup
    // instead of a search through the normal levels.
    std::unordered_map<std::string, std::vector<int>> levelsOfWord;
    for (int level = 0; level < static_cast<int>(normal->second.size()); ++level) {
        for (const std::string& word : normal->second[level]) levelsOfWord[word].push_back(level);
    }
    const std::string& file = LevelFileRules::For(LevelFileKind::TurkishDaily).fileName;
    int most = 0;
    for (int puzzle = 0; puzzle < static_cast<int>(daily->second.size()); ++puzzle) {
        std::map<int, std::vector<std::string>> shared;  // normal level -> the words it shares
        for (const std::string& word : daily->second[puzzle]) {
            const auto found = levelsOfWord.find(word);
            if (found == levelsOfWord.end()) continue;
            // If a puzzle has A and B, with A in levels 3 and 40 and B in level 40, shared becomes
            // 3: A and 40: A, B. The words are counted per level, not over the whole list.
            for (const int level : found->second) shared[level].push_back(word);
        }
        for (const auto& [level, words] : shared) {
            // The maximum is taken before the limit is tested, so the summary shows the closest
            // overlap even when no puzzle breaks the rule.
            most = std::max(most, static_cast<int>(words.size()));
            if (static_cast<int>(words.size()) <= MaxDailyWordsSharedWithLevel) continue;
            AddIssue(IssueSeverity::Error, file, puzzle, "", "",
                     "shares " + std::to_string(words.size()) + " words with normal level " + std::to_string(level) +
                         " (" + JoinWords(words) + "); a daily puzzle shares at most " +
                         std::to_string(MaxDailyWordsSharedWithLevel) + " with any normal level");
        }
    }
    dailySummary->mostSharedWithNormal = most;
}

}  // namespace GameSystem::LevelCheck

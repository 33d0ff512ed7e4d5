/*
 * Compares a level's parsed words with what its place in the list allows: the band of the
 * difficulty ramp, the slot rows and, where there is one, the hand-made board. The three checks
 * share no state and can run in either order; each takes the words from ReadWords and sends its
 * findings to the sink. Bad letters keep a word out of the ramp's letter limits, but it still
 * counts as a word and still takes slots.
 */
#include "game/levelcheck/LevelFitRules.h"

#include <algorithm>
#include <optional>

#include "game/board/generation/GameBoardGenerationCore.h"
#include "game/levelcheck/LevelCheckText.h"
#include "game/slots/SlotRowLayout.h"

namespace GameSystem::LevelCheck {

void CheckRamp(const LevelFileRules& rules, int level, const std::string& topic, const std::vector<LevelWord>& words,
               const IssueSink& report) {
    const LevelBand* band = rules.BandFor(level);
    // A level outside the ramp or on the exempt list skips both the word count and the letter
    // limits.
    if (!band || rules.rampExemptLevels.count(level) > 0) return;
    // Built in steps: GCC 12 sees a false overflow in the one-expression form.
    std::string range = "levels " + std::to_string(band->firstLevel);
    if (band->lastLevel < 0) {
        range += " and later";
    } else {
        range += '-';
        range += std::to_string(band->lastLevel);
    }
    const int count = static_cast<int>(words.size());
    // Both limits are inclusive. Turkish level 35 falls in the band 30-59 with 4 to 4 words, so
    // five words give "has 5 words; levels 30-59 take 4".
    if (count < band->minWords || count > band->maxWords) {
        report(IssueSeverity::Error, level, topic, "",
               "has " + std::to_string(count) + " words; " + range + " take " + std::to_string(band->minWords) +
                   (band->minWords == band->maxWords ? "" : " to " + std::to_string(band->maxWords)));
    }
    for (const LevelWord& word : words) {
        if (!word.lettersOk) continue;
        if (word.letters < band->minLetters || word.letters > band->maxLetters) {
            report(IssueSeverity::Error, level, topic, word.text,
                   "has " + std::to_string(word.letters) + " letters; " + range + " take words of " +
                       std::to_string(band->minLetters) + " to " + std::to_string(band->maxLetters));
        }
    }
}

void CheckSlotFit(int level, const std::string& topic, const std::vector<LevelWord>& words, const IssueSink& report) {
    std::vector<int> lengths;
    lengths.reserve(words.size());
    for (const LevelWord& word : words) lengths.push_back(word.letters);
    const Slot::SlotRowLayout slots = Slot::SlotRowLayout::Build(lengths);
    if (slots.Fits()) return;
    // One finding per level: a word too long for a row is named itself, since no arrangement can
    // help it; otherwise the row total is reported for the level. On a tie the first longest word
    // is taken.
    const auto longest = std::max_element(words.begin(), words.end(),
                                          [](const LevelWord& a, const LevelWord& b) { return a.letters < b.letters; });
    if (longest->letters > slots.maxLettersInRow) {
        report(IssueSeverity::Error, level, topic, longest->text,
               "is longer than a slot row of " + std::to_string(slots.maxLettersInRow) + " letters");
    } else {
        report(IssueSeverity::Error, level, topic, "",
               "the words need " + std::to_string(slots.RowCount()) + " slot rows of " +
                   std::to_string(slots.maxLettersInRow) + " letters; there are " +
                   std::to_string(Slot::SlotRowLayout::MaxRows));
    }
}

void CheckFixedBoard(const LevelFileRules& rules, int level, const std::string& topic,
                     const std::vector<LevelWord>& words, const IssueSink& report) {
    // The board lookup knows only language and level, and the daily puzzles share Turkish with the
    // normal list; without this flag they would be held to the normal levels' boards.
    if (!rules.hasFixedBoards) return;
    const std::optional<std::vector<std::string>> fixed =
        UI::Board::GameBoardGenerationCore::FixedBoardWords(rules.language, level);
    if (!fixed) return;
    std::vector<std::string> uppers;
    for (const LevelWord& word : words) uppers.push_back(word.upper);
    if (uppers == *fixed) return;
    std::string first;
    // Finds the first word that differs by position, extra words included. If the level merely
    // lacks words at the end, first stays empty and the finding names the level alone.
    for (std::size_t k = 0; k < words.size() && first.empty(); ++k) {
        if (k >= fixed->size() || uppers[k] != (*fixed)[k]) first = words[k].text;
    }
    report(IssueSeverity::Error, level, topic, first,
           "the level's fixed board is drawn for " + JoinWords(*fixed) + " in this order, but the level has " +
               JoinWords(uppers));
}

}  // namespace GameSystem::LevelCheck

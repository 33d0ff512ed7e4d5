/*
 * Tests whether a level's words can fit a board and phrases the complaint for the first problem
 * found.
 */
#include "core/models/LevelCheck.h"

#include "engine/text/Utf8.h"

namespace Core::Models {

// An empty result means no problem was found; word numbers in the text count from 0.
std::string LevelCheck::Problem(const Level& level) {
    if (level.words.empty()) return "it has no words";
    for (size_t i = 0; i < level.words.size(); ++i) {
        const std::string& word = level.words[i];
        if (word.empty()) return "word " + std::to_string(i) + " is empty";
        // Letters are counted as code points, so a letter stored in several bytes still counts
        // once against the limit.
        const size_t letters = Engine::Utf8::CodePointCount(word);
        if (letters > static_cast<size_t>(kMaxWordLetters))
            return "word " + std::to_string(i) + " has " + std::to_string(letters) + " letters, more than the " +
                   std::to_string(kMaxWordLetters) + " a board row holds";
    }
    return {};
}

std::string LevelCheck::Describe(const std::string& file, int position, const std::string& problem) {
    return "the level file " + file + ", level " + std::to_string(position) + " cannot be played: " + problem;
}

}  // namespace Core::Models

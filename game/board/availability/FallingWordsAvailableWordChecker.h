#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/models/AvailableWord.h"
#include "core/models/Letter.h"
#include "core/models/Word.h"

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace GameSystem::FallingWords {

// The words that can be swiped under the falling-words mechanic: an unsolved word counts when its
// own cells (by identity), taken in letter order, form a path of edge neighbours. The path may
// turn; cells laid for other words never help. A word with no cell left counts too, with no cells.
class FallingWordsAvailableWordChecker {
public:
    // Pure search over plain cells (identity plus row and col); the result's cells are indices
    // into `cells`.
    static std::vector<Core::Models::AvailableWordOf<std::size_t>> Find(const std::vector<Core::Models::Word>& allWords,
                                                                        const std::vector<Core::Models::Letter>& cells);

    // The same over the live boxes; leaves its inputs unchanged and writes the result to the debug log.
    static std::vector<Core::Models::AvailableWord> GetAvailableWords(
        const std::vector<Core::Models::Word>& allWords, const std::vector<UI::LetterBox::LetterBoxUi*>& letterBoxList);

    // "AVAILABLE COUNT: 2 - WORDS: 0:ABC | 3:FED | "
    static std::string LogText(const std::vector<Core::Models::AvailableWordOf<std::size_t>>& found,
                               const std::vector<Core::Models::Letter>& cells);
};

}  // namespace GameSystem::FallingWords

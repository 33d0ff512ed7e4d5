#pragma once

#include <vector>

#include "core/models/AvailableWord.h"
#include "core/models/Letter.h"
#include "core/models/Word.h"

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace GameSystem::UI::Board {

// The words that can be swiped on the live board under the default mechanic: every unsolved word
// that lies along an unbroken straight line of cells, read in any of the four swipe directions.
// An empty result means the board is stuck and must be shuffled.
class AvailableWordChecker {
public:
    // At most one entry per word, its cells in the order a swipe that spells it passes them.
    // Leaves its inputs unchanged and writes the runs and the result to the debug log.
    static std::vector<Core::Models::AvailableWord> GetAvailableWords(
        const std::vector<Core::Models::Word>& allWords, const std::vector<LetterBox::LetterBoxUi*>& letterBoxList);

    // The boxes as plain cells (identity, letter, row and column), in the same order.
    static std::vector<Core::Models::Letter> CellsOf(const std::vector<LetterBox::LetterBoxUi*>& letterBoxList);
};

}  // namespace GameSystem::UI::Board

#pragma once

#include <string>
#include <vector>

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace Core::Models {

// A word that can be swiped right now, with the cells that spell it in swipe order.
//
// The cells are whatever the caller's board is made of: the live board uses letter-box views
// (non-owning pointers; the board runtime owns the boxes), the level checker and the tests use
// plain indices into their own cell lists. The search itself (StraightRunFinder) works on plain
// cell records and returns indices, which the board maps back onto its boxes.
template <class Cell>
struct AvailableWordOf {
    int wordId = -1;
    std::vector<Cell> letterBoxes;

    // "<wordId>:<letters>" for the debug log; `letterOf(cell)` gives a cell's letter.
    template <class LetterOf>
    std::string ToString(LetterOf&& letterOf) const {
        std::string text = std::to_string(wordId) + ":";
        for (const Cell& cell : letterBoxes) text += letterOf(cell);
        return text;
    }

    bool operator==(const AvailableWordOf&) const = default;
};

using AvailableWord = AvailableWordOf<GameSystem::UI::LetterBox::LetterBoxUi*>;

}  // namespace Core::Models

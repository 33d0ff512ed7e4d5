#pragma once

#include <string>
#include <utility>

namespace Core::Models {

// One letter cell. In the generator's grid a cell's place in the grid is its position and `row` and
// `col` stay 0; in a falling-words level file (and wherever a list of live cells is handed to the
// board logic) they hold the cell's row (0 = bottom) and column (0 = leftmost).
//
// A letter is identified by (wordId, letterId) wherever it lies: letterId counts in the word's
// reading order even when the word is laid out backwards.
struct Letter {
    int wordId = 0;
    int letterId = 0;
    std::string letter;
    int row = 0;
    int col = 0;

    // A record as the level files leave it when keys are missing: zeros and no letter.
    Letter() = default;
    Letter(std::string letterIn, int wordIdIn, int letterIdIn)
        : wordId(wordIdIn), letterId(letterIdIn), letter(std::move(letterIn)) {}

    // The cell the grid uses for "nothing here": a single space with ids -1.
    static Letter Empty() { return Letter(" ", -1, -1); }

    bool IsEmpty() const { return letter.size() == 1 && letter[0] == ' '; }
    bool IsOccupied() const { return !IsEmpty(); }
    bool SameIdentity(const Letter& other) const { return wordId == other.wordId && letterId == other.letterId; }

    bool operator==(const Letter&) const = default;
};

}  // namespace Core::Models

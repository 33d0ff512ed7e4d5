/*
 * Finds the unsolved words whose own cells form a connected path in letter order. Find works on
 * plain cells and returns indices; GetAvailableWords converts the live boxes, logs the result and
 * turns the indices back into boxes.
 */
#include "game/board/availability/FallingWordsAvailableWordChecker.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Printer.h"
#include "game/board/availability/AvailableWordChecker.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::FallingWords {

using Core::Models::AvailableWordOf;
using Core::Models::Letter;
using Core::Models::Word;

std::vector<AvailableWordOf<std::size_t>> FallingWordsAvailableWordChecker::Find(const std::vector<Word>& allWords,
                                                                                 const std::vector<Letter>& cells) {
    std::vector<AvailableWordOf<std::size_t>> found;
    for (const Word& word : allWords) {
        if (word.isSolved) continue;
        std::vector<std::size_t> own;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i].wordId == word.id) own.push_back(i);
        // The path has to follow the spelling, and the order of the cell list says nothing about
        // that.
        std::stable_sort(own.begin(), own.end(),
                         [&](std::size_t a, std::size_t b) { return cells[a].letterId < cells[b].letterId; });
        // Starts true, so a word with one cell or none has no pair to fail and counts as
        // available.
        bool connected = true;
        for (std::size_t k = 1; k < own.size() && connected; ++k) {
            const Letter& a = cells[own[k - 1]];
            const Letter& b = cells[own[k]];
            // Row and column distances must add up to 1. Cells at (2,1) and (1,1) give 1 and
            // connect; (2,1) and (1,2) touch only diagonally, give 2 and break the path.
            connected = std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1;
        }
        if (connected) found.push_back({word.id, std::move(own)});
    }
    return found;
}

std::string FallingWordsAvailableWordChecker::LogText(const std::vector<AvailableWordOf<std::size_t>>& found,
                                                      const std::vector<Letter>& cells) {
    std::string text = "AVAILABLE COUNT: " + std::to_string(found.size()) + " - WORDS: ";
    // The entries hold indices, so `cells` must be the list that was given to Find.
    for (const auto& entry : found) text += entry.ToString([&](std::size_t i) { return cells[i].letter; }) + " | ";
    return text;
}

std::vector<Core::Models::AvailableWord> FallingWordsAvailableWordChecker::GetAvailableWords(
    const std::vector<Word>& allWords, const std::vector<UI::LetterBox::LetterBoxUi*>& letterBoxList) {
    const std::vector<Letter> cells = UI::Board::AvailableWordChecker::CellsOf(letterBoxList);
    const auto found = Find(allWords, cells);
    Engine::Printer::Print(LogText(found, cells));
    std::vector<Core::Models::AvailableWord> available;
    available.reserve(found.size());
    for (const auto& entry : found) {
        Core::Models::AvailableWord word;
        word.wordId = entry.wordId;
        // CellsOf keeps the order of the boxes, so index i means the same cell in both lists.
        for (std::size_t i : entry.letterBoxes) word.letterBoxes.push_back(letterBoxList[i]);
        available.push_back(std::move(word));
    }
    return available;
}

}  // namespace GameSystem::FallingWords

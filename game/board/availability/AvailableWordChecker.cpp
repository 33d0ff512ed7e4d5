/*
 * Copies the live boxes into plain cells, runs the straight-line search over them and maps the
 * matches back to the boxes.
 */
#include "game/board/availability/AvailableWordChecker.h"

#include "game/board/availability/StraightRunFinder.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::UI::Board {

std::vector<Core::Models::Letter> AvailableWordChecker::CellsOf(
    const std::vector<LetterBox::LetterBoxUi*>& letterBoxList) {
    std::vector<Core::Models::Letter> cells;
    cells.reserve(letterBoxList.size());
    for (const LetterBox::LetterBoxUi* box : letterBoxList) {
        Core::Models::Letter cell = box->GetLetterData();
        // The search places cells by these two fields, so they take the box's current position.
        cell.row = box->GetRow();
        cell.col = box->GetColumn();
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<Core::Models::AvailableWord> AvailableWordChecker::GetAvailableWords(
    const std::vector<Core::Models::Word>& allWords, const std::vector<LetterBox::LetterBoxUi*>& letterBoxList) {
    const StraightRunResult result = StraightRunFinder::FindAndLog(allWords, CellsOf(letterBoxList));
    // The indices fit the boxes because CellsOf keeps one cell per box, in list order.
    return StraightRunFinder::ToAvailableWords(result, letterBoxList);
}

}  // namespace GameSystem::UI::Board

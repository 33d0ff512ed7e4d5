/*
 * Turns typed text and a few keys into a selection of board cells. Each frame Update reads the
 * input: accepted letters extend `typed`, FindRuns lists the runs of cells that spell them, and
 * Show hands the run at index `current` to the detector. `typed`, `runs` and `current` describe
 * one state and have to change together. SelectionIsOurs compares that state with the detector's
 * real selection, so a selection changed elsewhere ends the typing. Submit leaves the selection in
 * place and lets the detector handle it.
 */
#include "game/board/KeyboardWordSelector.h"

#include <algorithm>

#include "core/localization/LanguageManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingleInstance.h"
#include "engine/text/Utf8.h"
#include "game/board/GameBoardLetterBoxDetector.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::UI::Board {

using LetterBox::LetterBoxUi;

namespace {
// A cell counts as gone as soon as it or its node has begun to be destroyed, even if the board
// still lists it.
bool IsLive(const LetterBoxUi* cell) {
    return cell && !cell->IsDestroying() && !cell->GetNode()->IsDestroying();
}
}  // namespace

KeyboardWordSelector* KeyboardWordSelector::Instance() {
    return Engine::SingleInstance<KeyboardWordSelector>::Instance();
}

// An instance whose claim fails keeps a null detector, so its Update returns before it reads any
// input.
void KeyboardWordSelector::Awake() {
    if (!Engine::SingleInstance<KeyboardWordSelector>::Claim(this)) return;
    detector = GetComponent<GameBoardLetterBoxDetector>();
}

void KeyboardWordSelector::OnDestroy() {
    typed.clear();
    runs.clear();
}

// Works on code points, not bytes, so a letter stored in several bytes still becomes one entry.
std::vector<std::string> KeyboardWordSelector::SplitLetters(const std::string& utf8) {
    const auto culture = Core::Localization::LanguageManager::GetCultureInfo();
    std::vector<std::string> letters;
    for (char32_t c : Engine::Utf8::Decode(utf8)) {
        // Drops control characters, the space and delete: an Enter or Tab that also arrives as
        // text must not become a letter.
        if (c <= U' ' || c == 0x7F) continue;
        std::string one;
        Engine::Utf8::AppendCodePoint(one, culture.ToUpper(c));
        letters.push_back(std::move(one));
    }
    return letters;
}

// Tries every usable cell as a start in each direction and walks one cell per letter. The order of
// the result matters: TypeLetters and Backspace fall back to its first run, and Cycle steps
// through it.
std::vector<std::vector<LetterBoxUi*>> KeyboardWordSelector::FindRuns(const std::vector<std::string>& letters) {
    std::vector<std::vector<LetterBoxUi*>> found;
    const GameBoardUI* board = GameBoardUI::Instance();
    if (!board || letters.empty()) return found;
    const auto culture = Core::Localization::LanguageManager::GetCultureInfo();
    std::vector<LetterBoxUi*> cells;
    // A cell left out here acts like a gap, because `at` returns null for its place and the walk
    // stops there.
    for (LetterBoxUi* cell : board->GetLetterBoxList())
        if (IsLive(cell) && cell->IsTouchable()) cells.push_back(cell);
    auto at = [&](int row, int column) -> LetterBoxUi* {
        for (LetterBoxUi* cell : cells)
            if (cell->GetRow() == row && cell->GetColumn() == column) return cell;
        return nullptr;
    };
    // Cell letters get the same upper-casing as the typed ones in SplitLetters, so the comparison
    // ignores case.
    auto matches = [&](const LetterBoxUi* cell, const std::string& letter) {
        return culture.ToUpper(cell->GetLetter()) == letter;
    };
    // Top-left first: higher rows are higher on screen.
    std::sort(cells.begin(), cells.end(), [](const LetterBoxUi* a, const LetterBoxUi* b) {
        return a->GetRow() != b->GetRow() ? a->GetRow() > b->GetRow() : a->GetColumn() < b->GetColumn();
    });
    // Right, down, left, up, as (row step, column step).
    const int directions[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    // A single letter gives the same one-cell run in every direction; trying all four would list
    // each cell four times, and Tab would seem to do nothing.
    const int directionCount = letters.size() == 1 ? 1 : 4;
    for (int d = 0; d < directionCount; ++d) {
        for (LetterBoxUi* start : cells) {
            std::vector<LetterBoxUi*> run;
            for (std::size_t i = 0; i < letters.size(); ++i) {
                // Going down from row 3, column 2, the letter at index 2 is looked up at row 1,
                // column 2.
                LetterBoxUi* cell = at(start->GetRow() + directions[d][0] * static_cast<int>(i),
                                       start->GetColumn() + directions[d][1] * static_cast<int>(i));
                if (!cell || !matches(cell, letters[i])) break;
                run.push_back(cell);
            }
            // A walk that stopped early is shorter than the text and is dropped.
            if (run.size() == letters.size()) found.push_back(std::move(run));
        }
    }
    return found;
}

void KeyboardWordSelector::Update(float) {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime || !detector) return;
    // While the detector is unavailable the frame's input is skipped, but the letters typed so far
    // are kept.
    if (!detector->IsAvailable()) return;
    const Engine::Input& input = runtime->GetInput();
    // The letters belong to one selection; whatever else changed it (a swipe, a dialog, a found
    // word) ends the typing.
    if (!typed.empty() && (!SelectionIsOurs() || input.PointerPressed())) {
        typed.clear();
        runs.clear();
    }
    // During a swipe the selection belongs to the pointer, so text and keys of that frame are
    // ignored.
    if (input.PointerHeld()) return;
    // Text goes before keys, so a letter and an Enter arriving in the same frame submit the word
    // with that letter included.
    if (!input.TextThisFrame().empty()) TypeLetters(SplitLetters(input.TextThisFrame()));
    for (const Engine::KeyPress& key : input.KeysThisFrame()) {
        // Shift is let through because Tab needs it to step backwards.
        const bool plain = (key.modifiers & (Engine::kModCtrl | Engine::kModAlt)) == 0;
        if (!plain) continue;
        switch (key.key) {
            case Engine::Key::Backspace:
                Backspace();
                break;
            case Engine::Key::Tab:
                Cycle((key.modifiers & Engine::kModShift) ? -1 : 1);
                break;
            case Engine::Key::Enter:
                Submit();
                break;
            default:
                break;
        }
    }
}

// Each letter is tried on a copy of the text and kept only if some run spells the result. On a
// board with a run AB but none for AX, typing A, X, B leaves AB.
void KeyboardWordSelector::TypeLetters(const std::vector<std::string>& letters) {
    for (const std::string& letter : letters) {
        std::vector<std::string> next = typed;
        next.push_back(letter);
        std::vector<std::vector<LetterBoxUi*>> found = FindRuns(next);
        // A letter no run continues with is not taken: the selection always shows what was typed.
        if (found.empty()) continue;
        // The run being shown goes on when it can, so typing never jumps elsewhere on the board.
        std::size_t keep = 0;
        // The first two cells of the shown run fix its start and its direction. After one letter
        // there is no second cell yet, so the first listed run from the same start is taken. When
        // there is a second cell, the new text has at least three letters, so index 1 exists in
        // every found run.
        if (current < runs.size() && !runs[current].empty()) {
            LetterBoxUi* first = runs[current].front().Get();
            LetterBoxUi* second = runs[current].size() > 1 ? runs[current][1].Get() : nullptr;
            for (std::size_t i = 0; i < found.size(); ++i)
                if (found[i].front() == first && (!second || found[i][1] == second)) {
                    keep = i;
                    break;
                }
        }
        typed = std::move(next);
        runs.clear();
        for (const auto& run : found) runs.emplace_back(run.begin(), run.end());
        current = keep;
    }
    Show();
}

void KeyboardWordSelector::Backspace() {
    if (typed.empty()) return;
    typed.pop_back();
    if (typed.empty()) {
        Clear();
        return;
    }
    // The shown run, one cell shorter, is still a run of the shorter text.
    std::vector<LetterBoxUi*> shorter;
    // Collects the cells of the shown run that the shortened text still covers, to recognise that
    // run in the new list.
    if (current < runs.size())
        for (std::size_t i = 0; i < typed.size() && i < runs[current].size(); ++i)
            shorter.push_back(runs[current][i].Get());
    std::vector<std::vector<LetterBoxUi*>> found = FindRuns(typed);
    runs.clear();
    // Stays 0 when the shortened run is not found again, for example because one of its cells is
    // no longer touchable.
    current = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i] == shorter) current = i;
        runs.emplace_back(found[i].begin(), found[i].end());
    }
    Show();
}

void KeyboardWordSelector::Cycle(int step) {
    if (runs.size() < 2) return;
    const int n = static_cast<int>(runs.size());
    // Adding n before the second remainder keeps the index in range when stepping back: with three
    // runs, index 0 and step -1 give (-1 + 3) % 3 = 2.
    current = static_cast<std::size_t>(((static_cast<int>(current) + step) % n + n) % n);
    Show();
}

// Does nothing unless the detector still holds the shown run. The typing state is emptied before
// the call, so the letters are over whatever the handling does with the cells.
void KeyboardWordSelector::Submit() {
    if (typed.empty() || !SelectionIsOurs()) return;
    typed.clear();
    runs.clear();
    detector->HandleSelection();
}

void KeyboardWordSelector::Clear() {
    typed.clear();
    runs.clear();
    current = 0;
    if (detector) detector->ClearSelection();
}

// Returns false while the detector is unavailable, even with letters typed, so the key keeps its
// usual meaning then.
bool KeyboardWordSelector::TakeBackKey() {
    if (!detector || !detector->IsAvailable()) return false;
    // Letters whose selection something else has already cleared (a dialog) are not in the way.
    if (!typed.empty() && !SelectionIsOurs()) {
        typed.clear();
        runs.clear();
    }
    // A click waiting for its second click is let go the same way.
    if (typed.empty() && !detector->ClickAnchor()) return false;
    Clear();
    return true;
}

void KeyboardWordSelector::Show() {
    if (!detector) return;
    // With no run to show, the typing ends and the detector's selection is cleared too.
    if (current >= runs.size()) {
        Clear();
        return;
    }
    std::vector<LetterBoxUi*> cells;
    for (const auto& ref : runs[current]) cells.push_back(ref.Get());
    detector->SelectCells(cells);
}

// Compares cell by cell in order, so the same cells selected in the opposite direction do not
// count as this selector's run.
bool KeyboardWordSelector::SelectionIsOurs() const {
    if (current >= runs.size()) return false;
    const std::vector<LetterBoxUi*> selected = detector->SelectedList();
    if (selected.size() != runs[current].size()) return false;
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i] != runs[current][i].Get()) return false;
    return true;
}

}  // namespace GameSystem::UI::Board

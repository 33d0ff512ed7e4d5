/*
 * Turns a level's words into slots spread over up to five rows, and later passes animations and
 * hints on to them. Initialize does the whole build: it works out the layout and the letter size,
 * replaces the old slots, then centres each row and stacks the rows from the top. The lookups and
 * the level-finish calls all work on wordSlotList, so they have slots to act on only after
 * Initialize.
 */
#include "game/slots/SlotContainerManager.h"

#include <algorithm>
#include <cmath>

#include "core/models/Word.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/slots/SlotRowLayout.h"
#include "game/slots/SlotServices.h"
#include "game/slots/WordSlotUI.h"

namespace GameSystem::Slot::UI {

namespace {

using Engine::Node;

// Keeps a created node with its width until its row is complete, as the row's centre is only known
// then.
struct PlacedEntry {
    Node* node = nullptr;
    float width = 0.0f;
    bool spacer = false;
};

}  // namespace

// Also returns null for a valid index while the rows have not been built.
Node* SlotContainerManager::GetRow(int index) const {
    if (index < 0 || index >= RowCount) return nullptr;
    return rows[static_cast<size_t>(index)];
}

// Can be called repeatedly: known rows are kept, and a child already named Row1 to Row5 is adopted
// before a new one is created.
void SlotContainerManager::EnsureRows() {
    for (int i = 0; i < RowCount; ++i) {
        Node*& row = rows[static_cast<size_t>(i)];
        if (row) continue;
        const std::string name = "Row" + std::to_string(i + 1);
        row = GetNode()->Find(name);
        if (!row) row = GetNode()->CreateChild(name);
        row->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        row->pivot = {0.5f, 0.5f};
        row->sizeDelta = {RowWidth, letterEdgeSize};
    }
}

// Needs EnsureRows first, as the row pointers are not tested.
void SlotContainerManager::ClearRows() {
    for (Node* row : rows) {
        for (size_t i = 0; i < row->ChildCount(); ++i) {
            Node* child = row->Child(i);
            // Destroyed children stay in the list until the frame ends, so the indexes hold during
            // the loop, and a second build in the same frame meets them again.
            if (child->IsDestroying()) continue;
            // Gone from the screen at once; freed at the end of the frame.
            child->SetActive(false);
            child->Destroy();
        }
    }
    // These pointers would dangle once the slots are freed.
    wordSlotList.clear();
}

// The smaller of two limits wins: a 900-wide row of 18 letters allows 50, an area 200 high allows
// 40, so the edge is 40.
float SlotContainerManager::GetMaximumLetterEdgeSize() const {
    const float byWidth = rows[0]->Size().x / static_cast<float>(maxLettersInRow);
    const float byHeight = GetNode()->Size().y * 0.2f;
    return std::fabs(std::min(byWidth, byHeight));
}

void SlotContainerManager::Initialize(const std::vector<Core::Models::Word>& words) {
    EnsureRows();
    std::vector<int> lengths;
    lengths.reserve(words.size());
    // Lengths keep the order of words, because the layout's wordIndex is used to index words again
    // below.
    for (const auto& w : words) lengths.push_back(w.Length());
    const SlotRowLayout layout = SlotRowLayout::Build(lengths);

    // A narrow area (a small screen) narrows the rows with it.
    const float rowWidth = std::min(RowWidth, GetNode()->Size().x);
    for (Node* row : rows) row->sizeDelta = {rowWidth, row->sizeDelta.y};
    maxLettersInRow = layout.maxLettersInRow;
    // Reads the row width and maxLettersInRow, so both have to be set before this.
    letterEdgeSize = GetMaximumLetterEdgeSize();
    ClearRows();
    if (layout.RowCount() > RowCount)
        Engine::Log::Error("word slots: the level's " + std::to_string(words.size()) + " words need " +
                           std::to_string(layout.RowCount()) + " rows; the last row takes the rest");

    const bool combo = SlotServices::IsCombo();
    std::array<std::vector<PlacedEntry>, RowCount> placed;
    for (int r = 0; r < layout.RowCount(); ++r) {
        // Surplus rows join the last one: layout rows 4 and 5 both go to row index 4, and their
        // entries are centred together.
        const int rowIndex = std::min(r, RowCount - 1);
        Node* row = rows[static_cast<size_t>(rowIndex)];
        for (const SlotRowEntry& entry : layout.rows[static_cast<size_t>(r)]) {
            if (entry.IsSpacer()) {
                // Half a letter on screen, a whole one in the row's count.
                Node* spacer = row->CreateChild("EmptyLetterSlot");
                spacer->sizeDelta = {letterEdgeSize * 0.5f, letterEdgeSize};
                placed[static_cast<size_t>(rowIndex)].push_back({spacer, spacer->sizeDelta.x, true});
                continue;
            }
            const Core::Models::Word& word = words[static_cast<size_t>(entry.wordIndex)];
            WordSlotUI* slot = WordSlotUI::Create(row);
            slot->Initialize(word.id, word.word, letterEdgeSize, word.isSolved);
            if (combo && word.isSolved) slot->ShowSlotBackground();
            wordSlotList.push_back(slot);
            placed[static_cast<size_t>(rowIndex)].push_back({slot->GetNode(), slot->GetNode()->Size().x, false});
        }
    }

    // Each row is centred on its words: a spacer closing the row is kept but not counted.
    for (int r = 0; r < RowCount; ++r) {
        auto& entries = placed[static_cast<size_t>(r)];
        // With widths 150, 25 (spacer), 200 and a closing spacer of 25, visible is 375 and x
        // starts at -187.5. The two words are centred at -112.5 and 87.5, and the closing spacer
        // hangs over at 200.
        float visible = 0.0f;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!(entries[i].spacer && i + 1 == entries.size())) visible += entries[i].width;
        float x = -visible * 0.5f;
        for (PlacedEntry& e : entries) {
            e.node->anchoredPosition = {x + e.width * 0.5f, 0.0f};
            x += e.width;
        }
    }
    // The rows hang from the top of the area, right under the title; what is left below is where
    // the swiped letters show.
    const float pitch = letterEdgeSize * RowPitch;
    // Positions count from the area's centre to the row's centre. For an area 400 high and an edge
    // of 50, the first row is at 200 - 12 - 25 = 163 and the next one 65 lower, at 98.
    const float top = GetNode()->Size().y * 0.5f - TopMargin - letterEdgeSize * 0.5f;
    for (int r = 0; r < RowCount; ++r) {
        Node* row = rows[static_cast<size_t>(r)];
        row->sizeDelta = {row->sizeDelta.x, letterEdgeSize};
        row->anchoredPosition = {0.0f, top - static_cast<float>(r) * pitch};
    }
}

// Searches in list order, so with duplicate ids the first slot is returned.
WordSlotUI* SlotContainerManager::GetWordSlot(int wordId) const {
    for (WordSlotUI* slot : wordSlotList)
        if (slot->GetWordId() == wordId) return slot;
    throw MissingSlotReferenceError(wordId);
}

void SlotContainerManager::SlideSelectedLetterBoxesAnimated(std::vector<Node*> letterImageList, int wordId,
                                                            std::function<void()> finishAction) {
    // The lookup comes before the moves: if it throws, nothing has been handed over and
    // finishAction is not called.
    WordSlotUI* slot = GetWordSlot(wordId);
    slot->TakeLetterTextsAndAnimate(std::move(letterImageList), std::move(finishAction));
}

void SlotContainerManager::FlashSlotForHint(int wordId, int letterId) {
    GetWordSlot(wordId)->FlashSlotForHint(letterId);
}

void SlotContainerManager::TurnWordSlotsIntoCircles() {
    for (WordSlotUI* slot : wordSlotList) slot->TurnIntoCircle();
}

void SlotContainerManager::MakeWordSlotsFlyToBrainImage() {
    const int count = static_cast<int>(wordSlotList.size());
    // The second argument grows along the list, 1.5, 1.6, 1.7 and so on, so it follows the order
    // in which Initialize placed the slots, row by row.
    for (int i = 0; i < count; ++i)
        wordSlotList[static_cast<size_t>(i)]->FlyToBrain(count, 1.5f + static_cast<float>(i) * 0.1f);
}

void SlotContainerManager::MakeWordSlotsDisappear() {
    for (WordSlotUI* slot : wordSlotList) slot->Disappear();
}

}  // namespace GameSystem::Slot::UI

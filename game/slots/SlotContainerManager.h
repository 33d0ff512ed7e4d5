#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Node;
}
namespace Core::Models {
struct Word;
}

namespace GameSystem::Slot::UI {

class WordSlotUI;

// Asked for a word that has no slot.
class MissingSlotReferenceError : public std::out_of_range {
public:
    explicit MissingSlotReferenceError(int wordId)
        : std::out_of_range("no word slot for word id " + std::to_string(wordId)), wordId(wordId) {}
    int wordId;
};

// The word slots above the board, shortest word first, in up to five centred rows. It sits on the
// slot area's node and builds its rows inside it, the first row at the top of the area.
class SlotContainerManager : public Engine::Component {
public:
    static constexpr int RowCount = 5;
    // Rows are a little narrower than the area, so the slots keep a margin from the screen edges:
    // at 18 letters a row this makes a 50-unit letter.
    static constexpr float RowWidth = 900.0f;
    static constexpr float DefaultLetterEdgeSize = 40.0f;
    static constexpr int DefaultMaxLettersInRow = 18;
    // Rows stand this many letter edges apart, centre to centre.
    static constexpr float RowPitch = 1.3f;
    // Space between the top of the area and the first row.
    static constexpr float TopMargin = 12.0f;
    // Seconds from the hand-over to the last letter's landing for a word of length letters.
    static constexpr float LandingTime(int letters) { return static_cast<float>(letters - 1) * 0.03f + 0.4f; }

    std::array<Engine::Node*, RowCount> rows{};  // row1 ... row5
    std::vector<WordSlotUI*> wordSlotList;
    float letterEdgeSize = DefaultLetterEdgeSize;
    int maxLettersInRow = DefaultMaxLettersInRow;

    // Builds all slots for a level (words in level order, ids as in the list).
    void Initialize(const std::vector<Core::Models::Word>& words);

    // A found word's letter pictures (reading order) fly into its slot; finishAction runs when
    // the last one has landed. MissingSlotReferenceError when the word has no slot.
    void SlideSelectedLetterBoxesAnimated(std::vector<Engine::Node*> letterImageList, int wordId,
                                          std::function<void()> finishAction);
    // Shows one letter of a word in its slot. MissingSlotReferenceError when the word has no slot.
    void FlashSlotForHint(int wordId, int letterId);

    // ---- level finish ----
    void TurnWordSlotsIntoCircles();
    void MakeWordSlotsFlyToBrainImage();
    void MakeWordSlotsDisappear();

    // The slot of a word; MissingSlotReferenceError when there is none.
    WordSlotUI* GetWordSlot(int wordId) const;
    const std::vector<WordSlotUI*>& GetWordSlotList() const { return wordSlotList; }
    Engine::Node* GetRow(int index) const;
    float GetLetterEdgeSize() const { return letterEdgeSize; }
    int GetMaxLettersInRow() const { return maxLettersInRow; }

private:
    void EnsureRows();
    void ClearRows();
    float GetMaximumLetterEdgeSize() const;
};

}  // namespace GameSystem::Slot::UI

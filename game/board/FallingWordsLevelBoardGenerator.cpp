/*
 * Lays out a falling-words level by turning the letters stored in it into boxes under this
 * component's node. One pass finds the grid's extent, which fixes a common cell size, and a second
 * creates and places the boxes.
 */
#include "game/board/FallingWordsLevelBoardGenerator.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::FallingWords {

using UI::LetterBox::LetterBoxUi;

std::vector<LetterBoxUi*> FallingWordsLevelBoardGenerator::GenerateBoard(const Core::Models::Level& level) {
    Engine::Node* container = GetNode();
    if (boxSizeLimit <= 0.0f) {
        Engine::Node* parent = container->Parent();
        boxSizeLimit = (parent ? parent->Size().x : container->Size().x) / 6.0f;
    }
    static const std::vector<Core::Models::Letter> kNoLetters;
    // A level without a board gives an empty list and no boxes.
    const std::vector<Core::Models::Letter>& letters = level.board ? level.board->letters : kNoLetters;
    maxWidth = 1;
    maxHeight = 1;
    for (const auto& letter : letters) {
        maxWidth = std::max(maxWidth, letter.col + 1);
        maxHeight = std::max(maxHeight, letter.row + 1);
    }
    const Engine::Vec2 area = container->Size();
    // The tightest limit wins: a 600 by 900 area with 6 columns, 10 rows and a limit of 180 gives
    // min(100, 90, 180) = 90.
    const float size =
        std::min({area.x / static_cast<float>(maxWidth), area.y / static_cast<float>(maxHeight), boxSizeLimit});

    std::vector<LetterBoxUi*> boxes;
    boxes.reserve(letters.size());
    auto* board = UI::Board::GameBoardUI::Instance();
    for (const auto& letter : letters) {
        LetterBoxUi* box = LetterBoxUi::Create(container, size);
        box->Initialize(Core::Models::Letter(letter.letter, letter.wordId, letter.letterId));
        box->SetBoardIndex({letter.row, letter.col});
        box->GetNode()->anchoredPosition = {size * (static_cast<float>(letter.col) + 0.5f),
                                            size * (static_cast<float>(letter.row) + 0.5f)};
        // Only the first box is measured, and before it is shrunk to the creation scale.
        if (boxes.empty() && board) board->CalculateLetterBoxWorldWidth(box);
        box->GetNode()->localScale = {LetterBoxUi::CreationScale, LetterBoxUi::CreationScale};
        boxes.push_back(box);
    }
    return boxes;
}

}  // namespace GameSystem::FallingWords

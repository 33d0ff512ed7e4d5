#pragma once

#include <vector>

#include "core/models/Level.h"
#include "engine/scene/Component.h"

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace GameSystem::FallingWords {

// Falling-words levels bring their starting board in the level file; this turns that list of
// cells into letter boxes in the board's area, as the file has it (no trimming, no shuffles).
class FallingWordsLevelBoardGenerator : public Engine::Component {
public:
    // The largest cell size: a sixth of the width of the container's parent, measured once.
    float boxSizeLimit = 0.0f;
    int maxWidth = 1;
    int maxHeight = 1;

    // The boxes of the level's board, in the file's order, each at 1 % scale, under the
    // component's node (the board's container).
    std::vector<UI::LetterBox::LetterBoxUi*> GenerateBoard(const Core::Models::Level& level);
};

}  // namespace GameSystem::FallingWords

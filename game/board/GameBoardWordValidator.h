#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace GameSystem::UI::Board {

// Decides what a finished selection means and starts what follows: a remaining level word leaves
// the board and fills its slot, an extra dictionary word flies to the dictionary button, anything
// else is a wrong attempt and the cells shake. A swiped word's cells also take over the identities
// of the word they spelled, so the board's bookkeeping stays whole. The operations are static; the
// component only hosts the debug shortcut.
class GameBoardWordValidator : public Engine::Component {
public:
    // Debug builds: this key swipes the first swipeable word (the engine reads no letter keys).
    static constexpr const char* DebugShortcutName = "F2";

    // The entry point, with the selection in selection order.
    static void CheckSelectedList(const std::vector<LetterBox::LetterBoxUi*>& selectedList);
    // Gives selected cell i the identity of letter i of the solved word (exchanging it with the
    // cell that carried it). Nothing under the falling-words mechanic.
    static void SwitchLetterDataIfNecessary(int solvedWordId, const std::vector<LetterBox::LetterBoxUi*>& selectedList);

    // The id of the unsolved level word the selection spells (the last one in level order when
    // several share the text), now marked solved; -1 when it spells none.
    static int IsSelectedWordValid(const std::string& selectedText,
                                   const std::vector<LetterBox::LetterBoxUi*>& selectedList);
    // The text is one of the words stored for this level ("lastLevelFoundWords").
    static bool IsAlreadyFound(const std::string& selectedText);
    static bool ShouldGoToDictionaryMaster(const std::string& selectedText);
    static void HandleIncorrectSelection(const std::vector<LetterBox::LetterBoxUi*>& selectedList,
                                         const std::string& selectedText);

    void Update(float dt) override;
};

}  // namespace GameSystem::UI::Board

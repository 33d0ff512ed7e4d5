#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace GameSystem::UI::Board {

class GameBoardLetterBoxDetector;

// Keyboard play: the letters the player types (as the keyboard layout produces them, upper-cased
// with the game language's casing) pick a straight run of cells that spells them, shown as the
// swipe's selection. Backspace drops the last letter, Tab (Shift+Tab) moves to the next (previous)
// run that spells the same letters, Enter hands the run to the validator exactly as a released
// swipe would, and Escape clears the letters before it means back. Lives beside the detector and
// selects through it, so the selected-word label, the blips and the validation are the swipe's own.
class KeyboardWordSelector : public Engine::Component {
public:
    static KeyboardWordSelector* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // The letters typed so far, upper-cased, one entry per letter.
    const std::vector<std::string>& TypedLetters() const { return typed; }
    // Escape while letters are typed (or a click waits for its second) clears them and is used up;
    // false when there was nothing to clear.
    bool TakeBackKey();
    // Every straight run of live touchable cells (any of the four directions) that spells the
    // letters; runs reading right or down come first, then left and up, each from the top-left.
    static std::vector<std::vector<LetterBox::LetterBoxUi*>> FindRuns(const std::vector<std::string>& letters);
    // The text split into upper-cased letters with the game language's casing; spaces dropped.
    static std::vector<std::string> SplitLetters(const std::string& utf8);

private:
    void TypeLetters(const std::vector<std::string>& letters);
    void Backspace();
    void Cycle(int step);
    void Submit();
    void Clear();
    void Show();
    // The detector's selection is still the run this selector put there.
    bool SelectionIsOurs() const;

    GameBoardLetterBoxDetector* detector = nullptr;
    std::vector<std::string> typed;
    std::vector<std::vector<Engine::Ref<LetterBox::LetterBoxUi>>> runs;
    std::size_t current = 0;
};

}  // namespace GameSystem::UI::Board

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums/PointSystemType.h"
#include "core/enums/PuzzleGenerationType.h"
#include "core/models/Word.h"
#include "engine/core/Math.h"
#include "engine/services/Haptics.h"
#include "game/letterbox/LetterBoxTheme.h"

namespace Engine {
class Node;
}

namespace GameSystem::UI::Board {

// Everything the board, its cells, the swipe and the validator ask of the rest of the game, in
// one place. The defaults talk to the real services (data manager, remote configuration, content
// area, audio, haptics, preferences) when they are there and do nothing otherwise; parts of the
// game that are not on the board (footer, dictionary master, brain ranks, theme manager, dialog
// queue) plug themselves in with Install. Tests install fakes the same way.
struct BoardServices {
    // ---- player data ----
    std::function<int()> getCurrentLevelId;
    std::function<int()> getComboCount;
    std::function<void()> incrementComboCount;
    std::function<void()> resetComboSystem;
    std::function<void(const std::string&)> saveWrittenWordToPreferences;
    std::function<void()> resetWrittenWordsOfPreferences;
    // Points for a found word in the combo variant (combo count x 100).
    std::function<void()> increasePoints;
    // The comma-separated words found in the current normal level ("lastLevelFoundWords").
    std::function<std::string()> getLastLevelFoundWords;

    // ---- experiments and mechanic ----
    std::function<Core::Enums::PointSystemType()> getPointSystemType;
    std::function<Core::Enums::PuzzleGenerationType()> getPuzzleGenerationType;
    std::function<bool()> isFallingWordsMechanics;
    std::function<bool()> isUserSegmentBFeedback;

    // ---- screens ----
    std::function<bool()> isDialogOpen;
    std::function<bool()> isSecondScreenOpen;
    std::function<void()> instantiateLightTutorialCanvas;

    // ---- word slots (content area) ----
    std::function<void(const std::vector<Core::Models::Word>&)> generateSlots;
    // The found word's letter pictures fly into its slot; finishAction runs when the last has landed.
    std::function<void(std::vector<Engine::Node*> letterImages, int wordId, std::function<void()> finishAction)>
        greetCorrectLetterTextList;
    std::function<void(int wordId, int letterIndex)> flashSlotForHint;
    // The combo badge over a found word, created under parent at a world position.
    std::function<void(Engine::Node* parent, Engine::Vec2 worldPosition, int comboCount)> showComboIndicator;

    // ---- footer ----
    std::function<void()> shakeAnyPowerUpToRemind;
    // Copies of an extra word's letter pictures fly to the dictionary button.
    std::function<void(std::vector<Engine::Node*> letterCopies)> greetSelectedTextList;
    // The reveal effect flying from the reveal button; may return null.
    std::function<Engine::Node*(Engine::Node* parent)> getRevealParticleClone;

    // ---- brain ranks and the dictionary master ----
    std::function<void(int wordCount)> wordsFound;
    std::function<bool(const std::string&)> isAddedBefore;
    std::function<bool(const std::string&)> doesDictionaryContainTheWord;
    std::function<void(const std::string&)> addToExtraWords;

    // ---- looks ----
    std::function<LetterBox::LetterBoxTheme()> currentLetterBoxTheme;
    std::function<Engine::Color()> getRevealPowerUpColor;
    // Picture of the falling-words path mark with bars towards the given neighbours.
    std::function<std::string(bool top, bool right, bool bottom, bool left)> getFallingWordsTouchSprite;

    // ---- sound and touch feedback ----
    std::function<void(std::string_view name)> playSound;
    std::function<void(int count)> playBlob;
    std::function<void(int comboCount)> playCombo;
    std::function<void(Engine::HapticPulse pulse)> vibrate;

    // The services in use.
    static const BoardServices& Current();
    // The real-service defaults.
    static BoardServices Defaults();
    // Takes services; every member left empty falls back to its default, so a caller sets only
    // what it provides.
    static void Install(BoardServices services);
    // Back to the defaults.
    static void Reset();
};

}  // namespace GameSystem::UI::Board

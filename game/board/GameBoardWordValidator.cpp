/*
 * Judges a finished selection of cells and sends it down one of three paths: a level word, an
 * extra dictionary word or a miss. CheckSelectedList drives it: it spells the cells, looks for an
 * unsolved level word with that text and marks it solved, then settles combo and letter ownership
 * before handing the cells to the board for removal. Selections that match no level word get their
 * feedback here, and their cells are not handed on. The word list and cells belong to GameBoardUI,
 * while sounds, points and saved words go through BoardServices.
 */
#include "game/board/GameBoardWordValidator.h"

#include <sstream>

#include "core/data/Constants.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "core/utils/VokarinUtils.h"
#include "engine/core/Printer.h"
#include "engine/scene/Runtime.h"
#include "engine/text/Utf8.h"
#include "game/board/BoardServices.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::UI::Board {

using LetterBox::LetterBoxUi;

namespace {

bool IsCombo() {
    return BoardServices::Current().getPointSystemType() == Core::Enums::PointSystemType::Combo;
}

}  // namespace

// Returns the matched word's id, or -1 for no match. It is more than a query: a match is marked
// solved at once, so asking twice about a word that occurs once in the level fails the second
// time.
int GameBoardWordValidator::IsSelectedWordValid(const std::string& selectedText,
                                                const std::vector<LetterBoxUi*>& selectedList) {
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board) return -1;
    const auto culture = Core::Localization::LanguageManager::GetCultureInfo();
    const std::string text = culture.ToUpper(selectedText);
    const bool fallingWords = BoardServices::Current().isFallingWordsMechanics();
    // -2 means that no cell has been read yet; the first cell replaces it and the others must
    // agree with it.
    int sharedWordId = -2;
    if (fallingWords) {
        // Only a word's own cells spell it under this mechanic.
        for (const LetterBoxUi* cell : selectedList) {
            if (sharedWordId == -2)
                sharedWordId = cell->GetWordId();
            else if (cell->GetWordId() != sharedWordId)
                return -1;
        }
    }
    // Without the falling words mechanic the last unsolved word with this text wins. With it, the
    // word whose id the cells carry is kept once reached: for equal texts with ids 2, 4 and 7 and
    // cells of word 4, match goes from 2 to 4 and 7 is skipped.
    Core::Models::Word* match = nullptr;
    for (Core::Models::Word& word : board->allWords) {
        if (word.isSolved || culture.ToUpper(word.word) != text) continue;
        // With the cells' own word among equal texts, that one is meant.
        if (fallingWords && match && match->id == sharedWordId) continue;
        match = &word;
    }
    if (!match) return -1;
    match->isSolved = true;
    return match->id;
}

// Compares the text exactly as spelled, without the upper-casing that IsSelectedWordValid applies.
bool GameBoardWordValidator::IsAlreadyFound(const std::string& selectedText) {
    for (const std::string& word :
         Core::Utils::VokarinUtils::SplitWords(BoardServices::Current().getLastLevelFoundWords()))
        if (word == selectedText) return true;
    return false;
}

bool GameBoardWordValidator::ShouldGoToDictionaryMaster(const std::string& selectedText) {
    const BoardServices& services = BoardServices::Current();
    if (services.getCurrentLevelId() <= 1) return false;
    // Counts code points, not bytes, so an accented letter stored in two bytes doesn't make a
    // two-letter word pass.
    if (Engine::Utf8::CodePointCount(selectedText) < 3) return false;
    // An extra word that was added before is refused here, so HandleIncorrectSelection treats it
    // as a miss.
    if (services.isAddedBefore(selectedText)) return false;
    return services.doesDictionaryContainTheWord(selectedText);
}

void GameBoardWordValidator::CheckSelectedList(const std::vector<LetterBoxUi*>& selectedList) {
    if (selectedList.empty()) return;
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board) return;
    const BoardServices& services = BoardServices::Current();
    const std::string text = GameBoardUI::GetSelectedWord(selectedList);
    const int solvedWordId = IsSelectedWordValid(text, selectedList);
    // Tests for below zero because 0 is a valid id: GenerateWords numbers words from their index.
    if (solvedWordId < 0) {
        HandleIncorrectSelection(selectedList, text);
        if (auto* holder = Core::Logic::LevelDataHolder::Instance()) holder->IncreaseWrongAttempt();
        return;
    }

    Engine::Printer::Print("CORRECT: " + text, Engine::Color::Hex(0x3DD68C));
    // Asked before the word is saved below, so the answer can't be affected by this very find.
    const bool alreadyFound = IsAlreadyFound(text);
    auto* gm = Core::Logic::GameManager::Instance();
    const bool normalPuzzle = gm && gm->GetGameType() == Core::Enums::GameType::NormalPuzzle;
    if (!alreadyFound && normalPuzzle && IsCombo()) {
        services.vibrate(Engine::HapticPulse::Medium);
        services.saveWrittenWordToPreferences(text);
        // The sound gets the count as it stood before this word; the increment follows.
        services.playCombo(services.getComboCount());
        services.incrementComboCount();
        services.increasePoints();
    }
    // Must come before the board removes the cells, while both cells of a swap are still in
    // letterBoxList. The board also expects the word to be marked solved by now, which
    // IsSelectedWordValid has done.
    SwitchLetterDataIfNecessary(solvedWordId, selectedList);
    board->AnimateAndDestroyCorrectLetterBoxes(selectedList, solvedWordId, alreadyFound);
    if (gm) gm->SendStepLogIfNecessary();
}

void GameBoardWordValidator::HandleIncorrectSelection(const std::vector<LetterBoxUi*>& selectedList,
                                                      const std::string& selectedText) {
    const BoardServices& services = BoardServices::Current();
    // A single cell just returns to its normal look, with no sound, vibration or combo reset.
    if (selectedList.size() == 1) {
        for (LetterBoxUi* cell : selectedList) cell->SetDefaultSprites();
        return;
    }
    if (ShouldGoToDictionaryMaster(selectedText)) {
        if (auto* holder = Core::Logic::LevelDataHolder::Instance()) holder->IncreaseExtraWordCount();
        services.addToExtraWords(selectedText);
        std::vector<Engine::Node*> copies;
        copies.reserve(selectedList.size());
        for (LetterBoxUi* cell : selectedList) copies.push_back(cell->CreateLetterImageCopy(cell->GetNode()));
        services.greetSelectedTextList(std::move(copies));
        // A find, not a miss: its own colour, tick and sound, and no shake.
        services.playSound("ExtraWord");
        for (LetterBoxUi* cell : selectedList) cell->StartExtraWordAnimation();
        services.vibrate(Engine::HapticPulse::Light);
        return;
    } else {
        services.resetComboSystem();
        services.playSound("WrongAttempt");
        for (LetterBoxUi* cell : selectedList) cell->StartIncorrectAnimation();
    }
    services.vibrate(IsCombo() ? Engine::HapticPulse::Failure : Engine::HapticPulse::Light);
}

// Equal letters can be swiped from another word's cells. Each such cell trades its letter data
// with the cell that holds the same position in the solved word, so the other word keeps a cell
// for its letter. For example, if position 1 of solved word 5 was swiped on a cell of word 8, that
// cell trades with the one holding word 5, letter 1.
void GameBoardWordValidator::SwitchLetterDataIfNecessary(int solvedWordId,
                                                         const std::vector<LetterBoxUi*>& selectedList) {
    // Not needed here, since IsSelectedWordValid has already turned down selections that mix cells
    // of different words.
    if (BoardServices::Current().isFallingWordsMechanics()) return;
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board) return;
    for (std::size_t i = 0; i < selectedList.size(); ++i) {
        LetterBoxUi* selected = selectedList[i];
        if (selected->GetWordId() == solvedWordId) continue;
        Engine::Printer::Print("SWITCHER FOR W:" + std::to_string(solvedWordId));
        for (LetterBoxUi* other : board->letterBoxList) {
            if (other == selected || other->GetWordId() != solvedWordId || other->GetLetterId() != static_cast<int>(i))
                continue;
            // Copied by value, because the next line overwrites the selected cell's data before it
            // is handed to the other cell.
            const Core::Models::Letter mine = selected->GetLetterData();
            selected->SetLetterData(other->GetLetterData());
            other->SetLetterData(mine);
        }
    }
}

// Debug builds only: F2 solves the first available word through the same path as a real selection,
// and only while the game is in the Playing state.
void GameBoardWordValidator::Update(float) {
    if constexpr (!Core::Data::Constants::IsDebug) return;
    if (!Engine::Runtime::Current()->GetInput().KeyPressed(Engine::Key::F2)) return;
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board || board->availableWords.empty()) return;
    auto* gm = Core::Logic::GameManager::Instance();
    if (!gm || gm->gameState != Core::Enums::GameState::Playing) return;
    CheckSelectedList(board->availableWords.front().letterBoxes);
}

}  // namespace GameSystem::UI::Board

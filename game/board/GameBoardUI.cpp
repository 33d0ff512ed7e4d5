/*
 * Keeps the cells and words of the running level and changes them as the level starts, words are
 * hinted or revealed, and the level is left. InitializeBoard clears what the last level left and
 * starts a generator; ShowPuzzleAfterLevelIsLoaded then trims the board and checks it for
 * swipeable words, and LevelStarted plays the opening. ShuffleIfNecessary refreshes
 * availableWords, on which hints, reveal and the tutorial rely. Its entries hold plain cell
 * pointers, so it has to run again after cells have left. Hint progress lives in each word's
 * hintsUsed, which must agree with the cells marked on the board.
 */
#include "game/board/GameBoardUI.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "core/utils/VokarinUtils.h"
#include "engine/core/Printer.h"
#include "engine/core/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/storage/Preferences.h"
#include "game/board/BoardServices.h"
#include "game/board/FallingWordsLevelBoardGenerator.h"
#include "game/board/GameBoardGenerator.h"
#include "game/board/GameBoardLetterBoxDetector.h"
#include "game/board/GameBoardUIShared.h"
#include "game/board/GameBoardWordValidator.h"
#include "game/board/KeyboardWordSelector.h"
#include "game/board/PuzzleGenerationLoading.h"
#include "game/board/availability/AvailableWordChecker.h"
#include "game/board/availability/FallingWordsAvailableWordChecker.h"
#include "game/board/generation/GameBoardGenerationCore.h"
#include "game/letterbox/LetterBoxAnimator.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::UI::Board {

using Core::Enums::GameState;
using Core::Enums::GameType;
using Core::Models::AvailableWord;
using Core::Models::Word;
using Engine::Node;
using Engine::Vec2;
using LetterBox::LetterBoxUi;

using namespace BoardUIShared;

// What follows a found word (cells leaving and falling, the level's finish) is in
// GameBoardFoundWords.cpp.

GameBoardUI* GameBoardUI::Instance() {
    return Engine::SingleInstance<GameBoardUI>::Instance();
}

GameBoardUI* GameBoardUI::Create(Node* boardArea) {
    Node* node = boardArea->CreateChild("GameBoard");
    // Both anchors and the pivot sit in the lower left corner, so sizeDelta is the board's size
    // and anchoredPosition its offset from that corner. ResizeBoard counts on this.
    node->SetAnchors({0, 0}, {0, 0});
    node->pivot = {0, 0};
    node->anchoredPosition = {0, 0};
    node->sizeDelta = boardArea->Size();
    // The siblings are added before GameBoardUI because its Awake looks up the two generators and
    // the detector on this node.
    node->AddComponent<GameBoardGenerator>();
    node->AddComponent<FallingWords::FallingWordsLevelBoardGenerator>();
    node->AddComponent<GameBoardLetterBoxDetector>();
    node->AddComponent<KeyboardWordSelector>();
    node->AddComponent<GameBoardWordValidator>();
    auto* board = node->AddComponent<GameBoardUI>();
    // Beside the board, not in it: the board destroys its children at every level start.
    if (!PuzzleGenerationLoading::Instance()) PuzzleGenerationLoading::Create(boardArea);
    return board;
}

void GameBoardUI::Awake() {
    // A second board stops here: it gets no generator and no subscriptions, so it does not react
    // to level events.
    if (!Engine::SingleInstance<GameBoardUI>::Claim(this)) return;
    generator = GetComponent<GameBoardGenerator>();
    detector = GetComponent<GameBoardLetterBoxDetector>();
    fallingWordsGenerator = GetComponent<FallingWords::FallingWordsLevelBoardGenerator>();
    Subscribe();
}

void GameBoardUI::Start() {
    // Tries again in case the hub did not exist during Awake. A board that failed to claim the
    // instance must stay unsubscribed.
    if (Instance() == this) Subscribe();
}

void GameBoardUI::Subscribe() {
    if (subscribed) return;
    auto* hub = Core::Logic::GameEventPublisher::Instance();
    // The flag stays false without a hub, so a later call can still subscribe.
    if (!hub) return;
    hub->NotifyOnLevelWillStartObservers.Subscribe(this, &GameBoardUI::InitializeBoard);
    hub->NotifyOnLevelStartedObservers.Subscribe(this, &GameBoardUI::LevelStarted);
    hub->NotifyOnLevelQuitObservers.Subscribe(this, &GameBoardUI::CleanEverything);
    subscribed = true;
}

void GameBoardUI::OnDestroy() {
    if (!subscribed) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelWillStartObservers.Unsubscribe(this, &GameBoardUI::InitializeBoard);
        hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &GameBoardUI::LevelStarted);
        hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &GameBoardUI::CleanEverything);
    }
    subscribed = false;
}

// ---------------------------------------------------------------- level start

void GameBoardUI::InitializeBoard(const Core::Models::Level& level) {
    const BoardServices& services = BoardServices::Current();
    currentLevel = level;
    // Whatever the last level left running belongs to it.
    if (generator) generator->StopAll();
    // These routines work on the cells in letterBoxList and must end before the cells are
    // destroyed below.
    openingSequence.Stop();
    finishSequence.Stop();
    StopCountDowns();
    trimTween.Kill();

    allWords = GenerateWords(level.words);
    // Has to come before the slots and the generator, as both are given allWords: words solved
    // earlier must already be marked, and the generator lays out the unsolved ones only.
    if (IsCombo()) SetSolvedWords();
    services.generateSlots(allWords);

    DestroyAllChildren();
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->SelectedWordChanged("");
    // The nodes have just been destroyed, so neither list may keep pointers to their cells.
    letterBoxList.clear();
    availableWords.clear();
    // The last level's trim shrank the node to its grid. The generator measures the node's area,
    // so it needs the full parent size again.
    SetDefaultBoardSize();

    if (IsFallingWords()) {
        // This generator hands its cells over at once, so the puzzle can be shown straight away.
        // The other one searches over several frames, and the board may still be empty when this
        // method returns.
        if (fallingWordsGenerator) letterBoxList = fallingWordsGenerator->GenerateBoard(level);
        ShowPuzzleAfterLevelIsLoaded(level);
        return;
    }
    auto* gm = Manager();
    const bool normal = gm && gm->GetGameType() == GameType::NormalPuzzle;
    const int specialLevelNumber = GameBoardGenerationCore::SpecialLevelNumberFor(level.levelId, normal);
    if (generator) generator->GenerateBoard(GetNode(), allWords, specialLevelNumber, level);
}

void GameBoardUI::SetSolvedWords() {
    const BoardServices& services = BoardServices::Current();
    // A daily puzzle never stores its words; a list left from a normal level is not its own.
    auto* gm = Manager();
    if (gm && gm->GetGameType() != GameType::NormalPuzzle) return;
    // Level 8 is the first whose stored words are restored.
    if (services.getCurrentLevelId() <= 7) return;
    const std::vector<std::string> found = Core::Utils::VokarinUtils::SplitWords(services.getLastLevelFoundWords());
    // Words are matched by their text, so every entry with a stored text is marked, whatever its
    // id.
    for (Word& word : allWords)
        if (std::find(found.begin(), found.end(), word.word) != found.end()) word.isSolved = true;
}

void GameBoardUI::ShowPuzzleAfterLevelIsLoaded(const Core::Models::Level& level) {
    if (!currentLevel) currentLevel = level;
    // Trimming comes first, while the cells are still in the places the generator gave them; the
    // next step may already start a shuffle.
    TrimBoard(false);
    // This also fills availableWords for the new level, even when no shuffle is needed.
    ShuffleIfNecessary();
    auto* gm = Manager();
    if (gm) gm->ShowReviewDialogIfNecessary();
    ReportLevelStart(level);
    // Cleared after the report, which reads the flag for its fromNotification value. The next
    // level then counts as opened normally.
    if (gm) gm->isOpenedFromNotification = false;
    if (level.levelId == 1 && gm && gm->GetGameType() == GameType::NormalPuzzle)
        InitializeLightTutorialTimeCounterIfNecessary();
    StartPowerUpReminderTimeCounter();
}

void GameBoardUI::ReportLevelStart(const Core::Models::Level& level) {
    auto* gm = Manager();
    Core::Analytics::AnalyticsSink::Instance().Report(
        "levelStart", {{"language", Core::Localization::LanguageManager::GetLanguageString()},
                       {"gameType", static_cast<int64_t>(gm ? static_cast<int>(gm->GetGameType()) : 0)},
                       {"levelId", static_cast<int64_t>(level.levelId)},
                       {"fromNotification", gm && gm->isOpenedFromNotification}});
}

void GameBoardUI::LevelStarted(const Core::Models::Level&) {
    // A repeated event restarts the opening instead of running two of them side by side.
    openingSequence.Stop();
    openingSequence = StartRoutine(ShowUpLettersAnimated());
}

Engine::Routine GameBoardUI::ShowUpLettersAnimated() {
    // The cell list is read after the wait, not before it. InitializeBoard and CleanEverything
    // stop this routine, so it does not wake up to cells of a level that was left.
    co_await Engine::Wait(OpeningDelay);
    BoardServices::Current().playSound("BoardOpening");
    // Each cell waits for its row: the board builds up from the bottom.
    for (LetterBoxUi* box : letterBoxList) box->ShowUpAnimated();
}

void GameBoardUI::CleanEverything() {
    for (auto it = letterBoxList.rbegin(); it != letterBoxList.rend(); ++it) (*it)->GetNode()->Destroy();
    letterBoxList.clear();
    availableWords.clear();
    StopCountDowns();
    openingSequence.Stop();
    finishSequence.Stop();
    if (generator) generator->StopAll();
    // Takes whatever hangs under the board without being in letterBoxList.
    DestroyAllChildren();
}

void GameBoardUI::DestroyAllChildren() {
    Node* node = GetNode();
    // The index loop needs Destroy to leave the child in the list for now; if it were removed at
    // once, the rest would move up and every second child would be skipped.
    for (std::size_t i = 0; i < node->ChildCount(); ++i) node->Child(i)->Destroy();
}

// ---------------------------------------------------------------- availability and shuffle

bool GameBoardUI::ShuffleIfNecessary() {
    auto* gm = Manager();
    if ((gm && gm->gameState == GameState::End) || IsGameFinished() || letterBoxList.empty()) {
        // Nothing is left to swipe; the old list would point at cells that are gone.
        availableWords.clear();
        return false;
    }
    std::vector<AvailableWord> next =
        IsFallingWords() ? FallingWords::FallingWordsAvailableWordChecker::GetAvailableWords(allWords, letterBoxList)
                         : AvailableWordChecker::GetAvailableWords(allWords, letterBoxList);
    // The old list is kept for one more step, because hint marks are moved by comparing it with
    // the new one.
    const std::vector<AvailableWord> previous = std::move(availableWords);
    DisableFlashingOfUnavailableWords(previous, next);
    availableWords = std::move(next);
    // A falling-words board is not shuffled even when no word can be swiped, and the result is
    // false then.
    if (!availableWords.empty() || IsFallingWords()) return false;
    if (generator) generator->ShuffleBoard(GetNode());
    // True means a shuffle was needed and asked for. ShuffleBoard may still decline, for example
    // while another one is running.
    return true;
}

void GameBoardUI::FadeOutAllLetterBoxesForShuffle() {
    for (LetterBoxUi* box : letterBoxList) box->SetGroupAlpha(ShuffleFadeAlpha);
}

void GameBoardUI::FadeInAllLetterBoxesForShuffle() {
    for (LetterBoxUi* box : letterBoxList) box->SetGroupAlpha(1.0f);
}

// ---------------------------------------------------------------- layout

void GameBoardUI::TrimBoard(bool animated) {
    if (letterBoxList.empty()) return;
    int maxRow = 0;
    int maxColumn = 0;
    for (const LetterBoxUi* box : letterBoxList) {
        // Rows and columns count from 0, so cells in rows 0 to 3 and columns 0 to 4 make a board
        // of 4 by 5. Empty rows below or columns to the left still count.
        maxRow = std::max(maxRow, box->GetRow() + 1);
        maxColumn = std::max(maxColumn, box->GetColumn() + 1);
    }
    ResizeBoard(animated, maxRow, maxColumn);
}

void GameBoardUI::ResizeBoard(bool animated, int maxRow, int maxColumn) {
    if (letterBoxList.empty()) return;
    Node* node = GetNode();
    // The first cell's size stands for the whole board, so the cells must share one size.
    const float e = letterBoxList.front()->GetBoxSize();
    const Vec2 parentSize = node->Parent() ? node->Parent()->Size() : node->Size();
    node->sizeDelta = {e * static_cast<float>(maxColumn), e * static_cast<float>(maxRow)};
    // A board laid out anew stands a little above the footer, by a share of the room above it, so
    // a low board does not sit pressed onto the footer under a wide empty band. The lift stays for
    // the level: the cells keep falling onto the same floor.
    if (!animated) boardLift = std::clamp((parentSize.y - e * static_cast<float>(maxRow)) * LiftShare, 0.0f, MaxLift);
    // Half of the spare width goes to the left: a parent 600 wide with four columns of 100 gives x
    // = 100.
    const Vec2 target{(parentSize.x - e * static_cast<float>(maxColumn)) * 0.5f, IsFallingWords() ? 0.0f : boardLift};
    if (!animated) {
        // A slide still running would move the node away from the place set here.
        trimTween.Kill();
        targetAnchoredPosition = target;
        node->anchoredPosition = target;
        return;
    }
    // Falling-words boards keep their place; their gaps are part of the puzzle.
    if (IsFallingWords()) return;
    trimTween.Kill();
    // Holds the final place from the start of the slide, while anchoredPosition is still on its
    // way there.
    targetAnchoredPosition = target;
    trimTween = Engine::TweenAnchorPos(node, target, TrimDuration).SetEase(Engine::Ease::InOutQuad);
}

void GameBoardUI::SetDefaultBoardSize() {
    Node* node = GetNode();
    // A running trim would otherwise keep pulling the node away from the corner.
    trimTween.Kill();
    if (Node* parent = node->Parent()) node->sizeDelta = parent->Size();
    node->anchoredPosition = {0, 0};
    targetAnchoredPosition = {0, 0};
}

void GameBoardUI::CalculateLetterBoxWorldWidth(LetterBoxUi* box) {
    Node* node = box->GetNode();
    Node* parent = node->Parent();
    // Without a parent there is nothing to measure through, and the last width stays in force.
    if (!parent) return;
    // Measured through the board, so the cell's own (creation) scale does not shrink it.
    const Engine::Affine toCanvas = parent->CanvasMatrix();
    const Vec2 origin = node->LocalPosition();
    const float x0 = toCanvas.Apply(origin).x / Engine::kCanvasUnitsPerWorldUnit;
    const float x1 = toCanvas.Apply(origin + Vec2{box->GetBoxSize(), 0.0f}).x / Engine::kCanvasUnitsPerWorldUnit;
    // Stores half the cell's width: edges at 1.0 and 2.2 give 0.6. The detector uses it as the
    // distance from a cell's centre to its edge when a swipe goes back.
    letterBoxWorldWidth = 0.5f * std::fabs(x1 - x0);
}

// ---------------------------------------------------------------- queries

std::vector<Word> GameBoardUI::GetUnsolvedWords() const {
    // Returns copies, so changing them does not touch the board's own word records.
    std::vector<Word> unsolved;
    for (const Word& word : allWords)
        if (!word.isSolved) unsolved.push_back(word);
    return unsolved;
}

int GameBoardUI::GetRowCount() const {
    int rows = 0;
    for (const LetterBoxUi* box : letterBoxList) rows = std::max(rows, box->GetRow());
    // This is the highest occupied row index, not a count: rows 0 to 3 give 3. An empty board and
    // a board with a single row both give 0.
    return rows;
}

std::string GameBoardUI::GetSelectedWord(const std::vector<LetterBoxUi*>& selectedList) {
    std::string text;
    for (const LetterBoxUi* box : selectedList) text += box->GetLetter();
    return text;
}

std::vector<Word> GameBoardUI::GenerateWords(const std::vector<std::string>& wordList) {
    return Word::FromLevelWords(wordList, Core::Localization::LanguageManager::GetCultureInfo());
}

// The pointer leads into allWords and is invalid once InitializeBoard has rebuilt that list. An
// unknown id gives null.
Word* GameBoardUI::FindWord(int wordId) {
    for (Word& word : allWords)
        if (word.id == wordId) return &word;
    return nullptr;
}

bool GameBoardUI::IsOnBoard(const LetterBoxUi* box) const {
    return Contains(letterBoxList, box);
}

// ---------------------------------------------------------------- tutorials

std::vector<LetterBoxUi*> GameBoardUI::GetAvailableLetterBoxListForTutorial() {
    std::vector<LetterBoxUi*> target;
    // With no swipeable word the target stays empty, and then every cell is dimmed and
    // untouchable. RevertBackToNormalLetterBoxUi undoes this.
    if (!availableWords.empty()) target = availableWords.front().letterBoxes;
    for (LetterBoxUi* box : letterBoxList) {
        const bool shown = Contains(target, box);
        if (shown)
            box->SetAsTouchable();
        else
            box->SetAsUntouchable();
        box->SetLetterAlpha(shown ? 1.0f : TutorialDimmedLetterAlpha);
    }
    return target;
}

void GameBoardUI::RevertBackToNormalLetterBoxUi() {
    for (LetterBoxUi* box : letterBoxList) {
        box->SetAsTouchable();
        box->SetLetterAlpha(1.0f);
    }
}

bool GameBoardUI::IsTutorialFinished() {
    // More than a query: once the game is finished it also gives the remaining cells their white
    // letters and touch back.
    if (!IsGameFinished()) return false;
    for (LetterBoxUi* box : letterBoxList) {
        box->SetLetterColor(Engine::Color::White());
        box->SetAsTouchable();
    }
    return true;
}

bool GameBoardUI::IsLastWordOnTutorial() const {
    return std::count_if(allWords.begin(), allWords.end(), [](const Word& w) { return !w.isSolved; }) == 1;
}

// ---------------------------------------------------------------- hints and reveal

const AvailableWord* GameBoardUI::GetAvailableWord() const {
    if (availableWords.empty()) return nullptr;
    // A word with hints already used is preferred, so that hints finish one word before starting
    // another. Counts of 0, 2 and 1 pick the second entry; if all are 0 the last entry stays, and
    // on a tie the earlier one wins. The pointer is valid until availableWords is refreshed.
    const AvailableWord* target = &availableWords.back();
    int best = 0;
    for (const AvailableWord& entry : availableWords) {
        auto it = std::find_if(allWords.begin(), allWords.end(), [&](const Word& w) { return w.id == entry.wordId; });
        if (it != allWords.end() && it->hintsUsed > best) {
            target = &entry;
            best = it->hintsUsed;
        }
    }
    return target;
}

bool GameBoardUI::UseHintPowerUpIfAvailable() {
    const AvailableWord* target = GetAvailableWord();
    if (!target) return false;
    Word* word = FindWord(target->wordId);
    if (!word) return false;
    // hintsUsed is also the index of the next letter, so it must stay below the number of cells.
    if (word->hintsUsed >= static_cast<int>(target->letterBoxes.size())) return false;
    // With two hints used this marks the cell at index 2, the third letter, and the count becomes
    // 3.
    target->letterBoxes[static_cast<std::size_t>(word->hintsUsed)]->FlashForHint();
    ++word->hintsUsed;
    // For a word of five letters the fifth hint gets here, and the word counts as solved without a
    // swipe.
    if (word->hintsUsed == word->Length()) {
        word->isSolved = true;
        // The solve recomputes availableWords; keep the cells.
        WordSolvedByHints(word->id, target->letterBoxes);
    }
    return true;
}

void GameBoardUI::WordSolvedByHints(int wordId, std::vector<LetterBoxUi*> letterBoxes) {
    const BoardServices& services = BoardServices::Current();
    // The text is read first, before the cells' letter data may be switched below.
    const std::string text = GetSelectedWord(letterBoxes);
    Engine::Printer::Print("CORRECT BY HINTS: " + text, Engine::Color::Hex(0x3DD68C));
    bool alreadyFound = false;
    if (IsCombo()) {
        alreadyFound = GameBoardWordValidator::IsAlreadyFound(text);
        // In combo play a word found before is not stored, counted or rewarded a second time.
        if (!alreadyFound) {
            services.saveWrittenWordToPreferences(text);
            services.incrementComboCount();
            services.increasePoints();
        }
    }
    GameBoardWordValidator::SwitchLetterDataIfNecessary(wordId, letterBoxes);
    // The list is moved away here, so nothing after this call may use it.
    AnimateAndDestroyCorrectLetterBoxes(std::move(letterBoxes), wordId, alreadyFound);
}

bool GameBoardUI::RevealNextWord(Vec2 revealButtonPosition) {
    Word* target = nullptr;
    for (Word& word : allWords) {
        // Takes the first word in level order that is unsolved, not yet revealed and swipeable
        // now. Words out of reach are passed over but stay candidates for a later reveal.
        if (word.isSolved || word.isRevealed) continue;
        const bool swipeable = std::any_of(availableWords.begin(), availableWords.end(),
                                           [&](const AvailableWord& a) { return a.wordId == word.id; });
        if (!swipeable) continue;
        target = &word;
        break;
    }
    if (!target) return false;
    // The effect hangs beside the board, not under it, so clearing the board's children does not
    // cut it off.
    Node* effect = BoardServices::Current().getRevealParticleClone(GetNode()->Parent());
    std::vector<LetterBoxUi*> cells;
    for (LetterBoxUi* box : letterBoxList)
        if (box->GetWordId() == target->id) cells.push_back(box);
    // The cells are found by the word id they carry, not by the available entry's path. If there
    // are none, the effect is removed again, as it has nothing to point at.
    if (!cells.empty()) {
        if (effect) effect->SetWorldPosition(revealButtonPosition);
        for (LetterBoxUi* cell : cells) cell->EnableRevealPowerUp();
    } else if (effect) {
        effect->Destroy();
    }
    target->isRevealed = true;
    return true;
}

void GameBoardUI::BoardStateChanged() {
    const BoardServices& services = BoardServices::Current();
    // Letters already paid for stay visible in the slots; the board starts hinting afresh.
    for (Word& word : allWords) {
        if (word.hintsUsed <= 0) continue;
        // Three used hints light up slot letters 0, 1 and 2. This has to happen before the count
        // is set to zero.
        for (int i = 0; i < word.hintsUsed; ++i) services.flashSlotForHint(word.id, i);
        word.hintsUsed = 0;
    }
    // The marks go together with the counts, or the next hint would start at the first letter of a
    // word with cells still marked.
    for (LetterBoxUi* box : letterBoxList) box->ResetHint();
}

void GameBoardUI::DisableFlashingOfUnavailableWords(const std::vector<AvailableWord>& oldList,
                                                    const std::vector<AvailableWord>& newList) {
    std::vector<int> lost;
    for (const AvailableWord& q : oldList) {
        // Entries are matched by word id, since a word can still be available through other cells
        // than before.
        auto r =
            std::find_if(newList.begin(), newList.end(), [&](const AvailableWord& a) { return a.wordId == q.wordId; });
        if (r != newList.end()) {
            // Cells that are no longer on the word's path lose their mark. Old entries may hold
            // cells that have left, so the board is asked before anything is called on them.
            for (LetterBoxUi* cell : q.letterBoxes)
                if (IsOnBoard(cell) && !Contains(r->letterBoxes, cell)) cell->ResetHint();
            Word* word = FindWord(q.wordId);
            if (word && !word->isSolved) {
                // The marks move to the start of the new path: two used hints mark its cells 0 and
                // 1. The smaller value keeps the index inside a path that is shorter than the hint
                // count.
                const int marked = std::min(word->hintsUsed, static_cast<int>(r->letterBoxes.size()));
                for (int i = 0; i < marked; ++i) r->letterBoxes[static_cast<std::size_t>(i)]->FlashForHint();
            }
        } else {
            // Cells that already left the board need no look change.
            for (LetterBoxUi* cell : q.letterBoxes)
                if (IsOnBoard(cell)) cell->ResetHint();
            lost.push_back(q.wordId);
        }
    }
    // A word that can no longer be swiped has just lost its marks, so its count goes back to zero
    // and its next hint begins at the first letter. A solved word keeps its count.
    for (int wordId : lost)
        if (Word* word = FindWord(wordId); word && !word->isSolved) word->hintsUsed = 0;
}

// ---------------------------------------------------------------- idle timers

void GameBoardUI::StartPowerUpReminderTimeCounter() {
    // Starting again resets the wait, so two reminders cannot run at the same time.
    powerUpReminderTimeCounter.Stop();
    powerUpReminderTimeCounter = StartRoutine(PowerUpReminderCountDown());
}

Engine::Routine GameBoardUI::PowerUpReminderCountDown() {
    co_await Engine::Wait(static_cast<float>(Core::Data::Constants::PowerUpReminderCountDownTime));
    // One reminder per start; another needs a new call to StartPowerUpReminderTimeCounter.
    BoardServices::Current().shakeAnyPowerUpToRemind();
}

void GameBoardUI::InitializeLightTutorialTimeCounterIfNecessary() {
    // The mark is kept in the preferences, so a tutorial seen once does not come back in a later
    // session.
    if (Engine::Preferences::Instance().GetInt(Core::Data::PrefKeys::IsLightTutorialSeen, 0) == 1) return;
    lightTutorialTimeCounter.Stop();
    lightTutorialTimeCounter = StartRoutine(LightTutorialCountDown());
}

Engine::Routine GameBoardUI::LightTutorialCountDown() {
    co_await Engine::Wait(static_cast<float>(Core::Data::Constants::LightTutorialCountDownTime));
    BoardServices::Current().instantiateLightTutorialCanvas();
    // Written only after the wait has passed and the tutorial is up. Leaving the level earlier
    // stops the routine and keeps the tutorial for the next time.
    Engine::Preferences::Instance().SetInt(Core::Data::PrefKeys::IsLightTutorialSeen, 1);
    lightTutorialTimeCounter = {};
}

void GameBoardUI::StopCountDowns() {
    lightTutorialTimeCounter.Stop();
    powerUpReminderTimeCounter.Stop();
}

}  // namespace GameSystem::UI::Board

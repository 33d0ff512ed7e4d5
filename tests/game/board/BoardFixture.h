/*
 * Gives board tests their setup, their input and their view of the result. SetUp installs the fake
 * services before it builds the hub, the manager and the board, so the board finds the FakeGame
 * behind its services from the start. The fake answers from plain fields a test may change and
 * appends requests to one log, whose order shows the sequence of events. Place or StartLevel fills
 * the board, the pointer helpers act on it one frame per event, and Picture, At, CellsOfWord and
 * Selected read it back.
 */
#pragma once

// A live board in a fresh engine: the event hub, the game manager and the level statistics, a
// board area of 1000 x 900 canvas units with the board tree in it, and fake game services that
// record what the board asks of the rest of the game. Boards are either laid by hand from a
// picture (Place) or started as a level through the events (StartLevel).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "engine/scene/Image.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Utf8.h"
#include "game/board/BoardServices.h"
#include "game/board/GameBoardGenerator.h"
#include "game/board/GameBoardLetterBoxDetector.h"
#include "game/board/GameBoardUI.h"
#include "game/board/availability/AvailableWordChecker.h"
#include "game/letterbox/LetterBoxUi.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/RuntimeFixture.h"

namespace BoardTesting {

using GameSystem::UI::Board::BoardServices;
using GameSystem::UI::Board::GameBoardUI;
using GameSystem::UI::LetterBox::LetterBoxUi;

// What the rest of the game would have been asked, and the answers it gives.
struct FakeGame {
    // In call order: "sound:<name>", "greet:<wordId>:<letters>", "slotHint:<wordId>:<index>",
    // "resetWrittenWords", "saveWord:<word>", "combo++", "comboReset", "points", "extra:<word>",
    // "remind", "wordsFound:<n>", "comboBadge", "lightTutorial", "blob:<n>".
    std::vector<std::string> log;
    // The fake stores these callbacks and does not run them. A test that needs what follows the
    // greeting has to call the stored function itself. Entry i belongs to entry i of
    // greetedImages.
    std::vector<std::function<void()>> finishActions;
    std::vector<std::vector<Engine::Node*>> greetedImages;
    Core::Enums::PointSystemType pointSystem = Core::Enums::PointSystemType::None;
    Core::Enums::PuzzleGenerationType generation = Core::Enums::PuzzleGenerationType::A;
    bool fallingWords = false;
    bool dialogOpen = false;
    // The fields from here on are read through the lambdas at each call, so a test may change them
    // after Install and the next request sees the new value.
    int currentLevelId = 5;
    int comboCount = 0;
    std::string foundWords;
    std::set<std::string> dictionary;
    std::set<std::string> extraWords;

    // Compares whole entries, so "greet:0" does not match "greet:0:kar".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
    bool Has(const std::string& entry) const { return Count(entry) > 0; }
    // Position of the first entry, or -1.
    int IndexOf(const std::string& entry) const {
        // Comparing two of these positions tells which request came first; check for -1 before
        // that, since a missing entry would otherwise count as the earliest.
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? -1 : static_cast<int>(it - log.begin());
    }

    // The lambdas capture this object by pointer, so it must stay alive and in place for as long
    // as the services are installed. The fixture keeps it as a member and resets the services in
    // TearDown.
    void Install() {
        BoardServices s;
        s.getCurrentLevelId = [this] { return currentLevelId; };
        s.getComboCount = [this] { return comboCount; };
        s.incrementComboCount = [this] {
            ++comboCount;
            log.push_back("combo++");
        };
        s.resetComboSystem = [this] {
            comboCount = 0;
            log.push_back("comboReset");
        };
        s.saveWrittenWordToPreferences = [this](const std::string& word) {
            // Words are joined by commas with none in front: KAR and then SU give "KAR,SU", which
            // getLastLevelFoundWords hands back.
            foundWords += (foundWords.empty() ? "" : ",") + word;
            log.push_back("saveWord:" + word);
        };
        s.resetWrittenWordsOfPreferences = [this] {
            foundWords.clear();
            log.push_back("resetWrittenWords");
        };
        s.increasePoints = [this] { log.push_back("points"); };
        s.getLastLevelFoundWords = [this] { return foundWords; };
        s.getPointSystemType = [this] { return pointSystem; };
        s.getPuzzleGenerationType = [this] { return generation; };
        s.isFallingWordsMechanics = [this] { return fallingWords; };
        s.isUserSegmentBFeedback = [] { return false; };
        s.isDialogOpen = [this] { return dialogOpen; };
        s.isSecondScreenOpen = [] { return false; };
        s.instantiateLightTutorialCanvas = [this] { log.push_back("lightTutorial"); };
        s.generateSlots = [](const std::vector<Core::Models::Word>&) {};
        s.greetCorrectLetterTextList = [this](std::vector<Engine::Node*> images, int wordId,
                                              std::function<void()> finish) {
            std::string letters;
            // Drops the first 26 characters of each sprite name and joins the rest, so the three
            // letters of KAR with word id 0 are logged as "greet:0:kar". Each node must carry an
            // Image, and substr throws if its sprite name is shorter than 26 bytes.
            for (Engine::Node* image : images) letters += image->GetComponent<Engine::Image>()->GetSprite().substr(26);
            log.push_back("greet:" + std::to_string(wordId) + ":" + letters);
            greetedImages.push_back(images);
            finishActions.push_back(std::move(finish));
        };
        s.flashSlotForHint = [this](int wordId, int index) {
            log.push_back("slotHint:" + std::to_string(wordId) + ":" + std::to_string(index));
        };
        s.showComboIndicator = [this](Engine::Node*, Engine::Vec2, int) { log.push_back("comboBadge"); };
        s.shakeAnyPowerUpToRemind = [this] { log.push_back("remind"); };
        s.greetSelectedTextList = [this](std::vector<Engine::Node*> copies) {
            log.push_back("extraLetters:" + std::to_string(copies.size()));
        };
        s.wordsFound = [this](int n) { log.push_back("wordsFound:" + std::to_string(n)); };
        // Reads the set that addToExtraWords fills, so a word added once is reported as added
        // before from then on. A test can also fill the set up front.
        s.isAddedBefore = [this](const std::string& w) { return extraWords.count(w) > 0; };
        s.doesDictionaryContainTheWord = [this](const std::string& w) { return dictionary.count(w) > 0; };
        s.addToExtraWords = [this](const std::string& w) {
            extraWords.insert(w);
            log.push_back("extra:" + w);
        };
        s.playSound = [this](std::string_view name) { log.push_back("sound:" + std::string(name)); };
        s.playBlob = [this](int n) { log.push_back("blob:" + std::to_string(n)); };
        s.playCombo = [this](int n) { log.push_back("comboSound:" + std::to_string(n)); };
        s.vibrate = [](Engine::HapticPulse) {};
        BoardServices::Install(std::move(s));
    }
};

class BoardFixture : public TestSupport::RuntimeFixture {
protected:
    static constexpr float kCell = 150.0f;

    void SetUp() override {
        RuntimeFixture::SetUp();
        // The memory preferences go in before the language changes and before the components
        // exist, so what those steps read or store does not reach the preferences installed
        // earlier. Those are kept for TearDown.
        previousPrefs = Engine::Preferences::Install(prefs);
        Core::Localization::LanguageManager::ChangeLanguage(Core::Enums::GameLanguage::Turkish);
        fake.Install();
        Engine::Node* services = runtime->PersistentRoot()->CreateChild("Services");
        hub = services->AddComponent<Core::Logic::GameEventPublisher>();
        gm = services->AddComponent<Core::Logic::GameManager>();
        holder = services->AddComponent<Core::Logic::LevelDataHolder>();
        area = Scene()->CreateChild("BoardArea");
        // Expected board positions follow from these sizes: three columns of 150 units leave (1000
        // - 450) / 2 = 275 units on the left.
        area->anchoredPosition = {0, -330};
        area->sizeDelta = {1000, 900};
        board = GameBoardUI::Create(area);
        // The observers below only record. Solved words and shuffles go into the fake's log, so
        // their order relative to sounds, greetings and points can be checked; the other
        // notifications go into vectors of their own.
        hub->NotifyOnSelectedWordChangedObservers.Subscribe(
            this, [this](const std::string& word) { selectedWords.push_back(word); });
        hub->NotifyOnPlayerStartedOrStoppedTouchingObservers.Subscribe(
            this, [this](bool touching) { touches.push_back(touching); });
        hub->NotifyOnWordSolvedObservers.Subscribe(this, [this] { fake.log.push_back("WordSolved"); });
        hub->NotifyOnBoardShuffledObservers.Subscribe(this, [this] { fake.log.push_back("BoardShuffled"); });
        hub->NotifyOnLevelFinishedObservers.Subscribe(
            this, [this](const Core::Models::Level& level) { finishedLevels.push_back(level.levelId); });
        // The frame passes before the type and state are set, so nothing the new components do in
        // it can replace the values a test begins with.
        Step();
        gm->gameType = Core::Enums::GameType::NormalPuzzle;
        gm->gameState = Core::Enums::GameState::Playing;
    }

    void TearDown() override {
        // The base teardown comes first, while the fake services and the memory preferences are
        // still installed, so code that runs during it still finds them. The earlier preferences
        // return last.
        RuntimeFixture::TearDown();
        BoardServices::Reset();
        Core::Localization::LanguageManager::ResetForTests();
        Engine::Preferences::Install(previousPrefs);
    }

    // ---- boards laid by hand ----

    // Lays cells of kCell units from a picture given top row first: tokens separated by blanks,
    // "." for an empty cell, else a letter, its word id and optionally ".letterId" ("K0", "K0.2").
    // Without a letter id the cells of a word are numbered in picture order (rows from the top).
    std::vector<LetterBoxUi*> Place(const std::vector<std::string>& words, const std::vector<std::string>& picture) {
        // Cells of an earlier layout are destroyed at once, and the list is cleared straight after
        // because its pointers no longer lead to live cells. This lets a test call Place more than
        // once.
        for (LetterBoxUi* old : board->letterBoxList) runtime->DestroyImmediate(old->GetNode());
        board->letterBoxList.clear();
        // The number in a token is an index into this list: with {"KAR", "SU"}, "S1" is a cell of
        // SU.
        board->allWords = GameBoardUI::GenerateWords(words);
        std::map<int, int> nextLetterId;
        std::vector<LetterBoxUi*> cells;
        const int height = static_cast<int>(picture.size());
        for (int line = 0; line < height; ++line) {
            std::vector<std::string> tokens = Tokens(picture[static_cast<size_t>(line)]);
            for (int column = 0; column < static_cast<int>(tokens.size()); ++column) {
                const std::string& token = tokens[static_cast<size_t>(column)];
                if (token == ".") continue;
                // A letter may take several bytes, as Ç does in UTF-8. The token is therefore
                // split into characters first, and the letter's byte length then marks where the
                // numbers begin.
                std::vector<std::string> characters = Engine::Utf8::SplitCharacters(token);
                const std::string letter = characters.front();
                const std::string rest = token.substr(letter.size());
                const size_t dot = rest.find('.');
                // Without a dot the position is npos and substr takes the whole rest: "0" gives
                // word 0, and "0.2" gives word 0 as well, with letter id 2 read below. stoi throws
                // if the word id is left out.
                const int wordId = std::stoi(rest.substr(0, dot));
                // The map starts each word at 0. An explicit id does not advance the counter, so
                // mixing both forms within one word can give two cells the same letter id. A
                // column read from the top as C0, B0, A0 numbers C as 0, B as 1 and A as 2.
                const int letterId =
                    dot == std::string::npos ? nextLetterId[wordId]++ : std::stoi(rest.substr(dot + 1));
                LetterBoxUi* box = LetterBoxUi::Create(board->GetNode(), kCell);
                box->Initialize(Core::Models::Letter(letter, wordId, letterId));
                box->SetBoardIndex({height - 1 - line, column});
                box->SnapToBoardIndex();
                box->ShowUp();
                cells.push_back(box);
            }
        }
        board->SetLetterBoxList(cells);
        board->TrimBoard(false);
        // An empty picture is allowed, but it has no first cell to measure.
        if (!cells.empty()) board->CalculateLetterBoxWorldWidth(cells.front());
        board->availableWords =
            GameSystem::UI::Board::AvailableWordChecker::GetAvailableWords(board->allWords, board->letterBoxList);
        Step();  // the touch areas are known once they have been drawn
        return cells;
    }

    static std::vector<std::string> Tokens(const std::string& line) {
        std::vector<std::string> tokens;
        std::string token;
        // The added blank ends the last token, which would otherwise be dropped. Several blanks in
        // a row make no empty tokens, so pictures may be padded to line up.
        for (char c : line + " ") {
            if (c == ' ') {
                if (!token.empty()) tokens.push_back(token);
                token.clear();
            } else {
                token += c;
            }
        }
        return tokens;
    }

    // The board now as a picture in Place's format (letter and word id), top row first.
    std::vector<std::string> Picture() const {
        // Starting at -1 makes an empty board give no lines at all. The picture reaches only as
        // far as the highest row and rightmost column in use, so columns emptied at the right
        // vanish while gaps further left show as ".".
        int top = -1;
        int right = -1;
        for (const LetterBoxUi* box : board->letterBoxList) {
            top = std::max(top, box->GetRow());
            right = std::max(right, box->GetColumn());
        }
        std::vector<std::string> lines;
        for (int row = top; row >= 0; --row) {
            std::string line;
            for (int column = 0; column <= right; ++column) {
                std::string token = ".";
                // Letter ids are left out, so two cells with the same letter and word look alike.
                // If two cells claim one place, the later one in the list is shown.
                for (const LetterBoxUi* box : board->letterBoxList)
                    if (box->GetRow() == row && box->GetColumn() == column)
                        token = box->GetLetter() + std::to_string(box->GetWordId());
                line += (column ? " " : "") + token;
            }
            lines.push_back(line);
        }
        return lines;
    }

    // Looks the cell up by its current index, so the same arguments can give another cell after a
    // collapse. Keep the pointer from before the move to follow one cell. Returns null for an
    // empty place, which CenterOf does not check.
    LetterBoxUi* At(int row, int column) const {
        for (LetterBoxUi* box : board->letterBoxList)
            if (box->GetRow() == row && box->GetColumn() == column) return box;
        return nullptr;
    }

    std::vector<LetterBoxUi*> CellsOfWord(int wordId) const {
        std::vector<LetterBoxUi*> cells;
        for (LetterBoxUi* box : board->letterBoxList)
            if (box->GetWordId() == wordId) cells.push_back(box);
        // The list is not kept in letter order, so the cells are sorted to read as the word does.
        // An unknown word id gives an empty result.
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->GetLetterId() < b->GetLetterId(); });
        return cells;
    }

    // ---- the real pointer path ----

    Engine::Vec2 ScreenOf(Engine::Vec2 world) const { return runtime->GetCamera().WorldToScreen(world); }
    Engine::Vec2 CenterOf(int row, int column) const { return At(row, column)->GetCenterPosition(); }
    void Press(Engine::Vec2 world, bool touch = false) {
        // Remembered in world units, because Release lifts the pointer at the last position and
        // DragSmoothly starts from it.
        pointer = world;
        runtime->GetInput().QueuePointerDown(ScreenOf(world), touch);
        Step();
    }
    // Jumps to the point in a single frame, however far away it is.
    void Drag(Engine::Vec2 world) {
        pointer = world;
        runtime->GetInput().QueuePointerMove(ScreenOf(world));
        Step();
    }
    // Moves in small steps, one frame each, like a finger.
    void DragSmoothly(Engine::Vec2 world, int steps = 8) {
        // Copied first because Drag overwrites pointer at each step. With 8 steps the fractions
        // run 1/8, 2/8 and so on to 8/8, so the last move lands on the target itself.
        const Engine::Vec2 from = pointer;
        for (int i = 1; i <= steps; ++i) Drag(Engine::Vec2::Lerp(from, world, static_cast<float>(i) / steps));
    }
    void Release() {
        runtime->GetInput().QueuePointerUp(ScreenOf(pointer));
        Step();
    }
    // Takes ten frames: one for the press, eight for the moves and one for the release.
    void Swipe(Engine::Vec2 from, Engine::Vec2 to) {
        Press(from);
        DragSmoothly(to);
        Release();
    }

    std::string Selected() const {
        std::string text;
        // Joins the letters in the order of the detector's selection, so a word swiped backwards
        // reads backwards.
        for (const LetterBoxUi* box : board->Detector()->SelectedList()) text += box->GetLetter();
        return text;
    }

    // ---- levels through the events ----

    void StartLevel(const Core::Models::Level& level) {
        // The manager is filled in before the event goes out, so observers of LevelWillStart that
        // ask it for the current level get this one. The state stays Animating until EnterPlay.
        gm->currentLevel = level;
        gm->gameType = Core::Enums::GameType::NormalPuzzle;
        gm->gameState = Core::Enums::GameState::Animating;
        hub->LevelWillStart(level);
    }
    // The game screen opens: LevelStarted, then play.
    void EnterPlay() { gm->ShowGameCanvas(); }

    std::shared_ptr<Engine::MemoryPreferences> prefs = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<Engine::IPreferences> previousPrefs;
    FakeGame fake;
    // Plain pointers to what SetUp creates in the runtime; they are null before it has run and
    // must not be used after TearDown.
    Core::Logic::GameEventPublisher* hub = nullptr;
    Core::Logic::GameManager* gm = nullptr;
    Core::Logic::LevelDataHolder* holder = nullptr;
    Engine::Node* area = nullptr;
    GameBoardUI* board = nullptr;
    std::vector<std::string> selectedWords;
    std::vector<bool> touches;
    std::vector<int> finishedLevels;
    Engine::Vec2 pointer;
};

}  // namespace BoardTesting

/*
 * Collects the game's state into one JSON object for scripts, tests and the state dump on the
 * command line. GameStateJson asks the singletons for screen, level, board, record and dialogs,
 * and puts in a default where one does not exist, so the top-level keys are the same with or
 * without a running game. The scene tree is needed just for the tappable buttons and the measured
 * texts, which stay empty arrays when the runtime is null. The keys come out in the order they are
 * assigned, because the JSON type is the ordered one.
 */
#include "app/GameStateDump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/TextSizeProbe.h"
#include "core/data/DataManager.h"
#include "core/data/StateDump.h"
#include "core/localization/LanguageManager.h"
#include "core/logic/GameManager.h"
#include "core/stats/PlayerStatistics.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/board/GameBoardLetterBoxDetector.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "ui/CanvasManager.h"
#include "ui/dialogs/DialogController.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

const char* ScreenName(Core::Enums::ScreenType s) {
    switch (s) {
        case Core::Enums::ScreenType::None:
            return "None";
        case Core::Enums::ScreenType::Menu:
            return "Menu";
        case Core::Enums::ScreenType::Preview:
            return "Preview";
        case Core::Enums::ScreenType::Game:
            return "Game";
        case Core::Enums::ScreenType::Finish:
            return "Finish";
        case Core::Enums::ScreenType::ThemeStore:
            return "ThemeStore";
        case Core::Enums::ScreenType::DailyPuzzleMap:
            return "DailyPuzzleMap";
    }
    // The switch has no default, so a value outside the named screens ends up here and reads as no
    // screen.
    return "None";
}

// Walks the tree depth first, parent before children. An inactive node ends the walk for its whole
// subtree, which is why ActiveSelf is enough: inactive ancestors have already stopped the
// recursion.
void CollectButtons(Engine::Node* node, Engine::Runtime& runtime, Json& out) {
    if (!node->ActiveSelf()) return;
    if (auto* button = node->GetComponent<Engine::Button>();
        button && button->IsActiveAndEnabled() && button->IsInteractable()) {
        // Asks what a tap at the node's position would hit. A label or icon inside the button
        // still counts as the button, while a dialog lying over it returns an unrelated node and
        // the button is left out.
        Engine::Node* top = runtime.Events().RaycastTop(node->CanvasPosition());
        if (top && (top == node || top->IsChildOf(node))) out.push_back(node->Name());
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectButtons(node->Child(i), runtime, out);
}

}  // namespace

std::string GameStateJson(Engine::Runtime* runtime) {
    Json j;
    auto* screens = Core::Ui::CanvasManager::Instance();
    j["screen"] = ScreenName(screens ? screens->currentScreen : Core::Enums::ScreenType::None);
    auto* gm = Core::Logic::GameManager::Instance();
    // Both enums are written as numbers, so reordering their enumerators changes what readers of
    // the dump see.
    j["gameState"] = static_cast<int>(gm ? gm->gameState : Core::Enums::GameState::Start);
    j["gameType"] = static_cast<int>(gm ? gm->gameType : Core::Enums::GameType::None);
    j["language"] =
        Core::Localization::LanguageManager::PeekLanguage() == Core::Enums::GameLanguage::English ? "en" : "tr";

    auto* board = GameSystem::UI::Board::GameBoardUI::Instance();
    // No level gives null for "level"; a level without a board gives a level object whose "words"
    // is an empty array.
    if (gm && gm->currentLevel) {
        Json level;
        level["levelId"] = gm->currentLevel->levelId;
        level["topic"] = gm->currentLevel->topic;
        Json words = Json::array();
        if (board) {
            for (const auto& w : board->allWords)
                words.push_back({{"id", w.id},
                                 {"word", w.word},
                                 {"isSolved", w.isSolved},
                                 {"hintsUsed", w.hintsUsed},
                                 {"isRevealed", w.isRevealed}});
        }
        level["words"] = std::move(words);
        j["level"] = std::move(level);
    } else {
        j["level"] = nullptr;
    }

    Json cells = Json::array();
    Json available = Json::array();
    if (board) {
        for (auto* box : board->letterBoxList) {
            // Skipped entries leave no gap in the output, so identify a cell by its row and column
            // and not by its position in the array.
            if (!box) continue;
            Engine::Vec2 centre = box->GetCenterPosition();
            cells.push_back({{"row", box->GetRow()},
                             {"column", box->GetColumn()},
                             {"letter", box->GetLetter()},
                             {"wordId", box->GetWordId()},
                             {"letterId", box->GetLetterId()},
                             {"hint", box->hintApplied},
                             {"x", centre.x},
                             {"y", centre.y},
                             {"face", box->CurrentMainSprite()},
                             {"mark", box->CurrentMark()}});
        }
        for (const auto& word : board->availableWords) {
            Json path = Json::array();
            // Two integers become an inner array: a box at row 2, column 5 is written as [2, 5],
            // in swipe-path order as the word stores its boxes.
            for (auto* box : word.letterBoxes)
                if (box) path.push_back({box->GetRow(), box->GetColumn()});
            available.push_back({{"wordId", word.wordId}, {"cells", std::move(path)}});
        }
    }
    j["board"] = std::move(cells);
    j["letterBoxWorldWidth"] = board ? board->letterBoxWorldWidth : 0.0f;
    j["selection"] = board && board->Detector()
                         ? GameSystem::UI::Board::GameBoardUI::GetSelectedWord(board->Detector()->SelectedList())
                         : std::string();
    j["availableWords"] = std::move(available);

    // The stored record as the data manager keeps it (or as saved, when no game runs).
    Json stored = Json::parse(Core::Data::DumpState(), nullptr, false);
    if (auto* data = Core::Data::DataManager::Instance()) stored = Json::parse(data->DumpState(), nullptr, false);
    // Parsing runs with exceptions off: unreadable text yields a discarded value, for which
    // is_object() is false. This key and the three below then become null instead of ending the
    // dump.
    j["player"] = stored.is_object() && stored.contains("player") ? stored["player"] : Json();
    j["playerSource"] = stored.is_object() && stored.contains("playerSource") ? stored["playerSource"] : Json();
    j["preferences"] = stored.is_object() && stored.contains("preferences") ? stored["preferences"] : Json();
    j["themes"] = stored.is_object() && stored.contains("themes") ? stored["themes"] : Json();

    j["statistics"] = Core::Stats::PlayerStatistics::Read().ToJson();

    auto* dialogs = Core::Ui::DialogController::Instance();
    j["dialogs"] = {{"open", dialogs && dialogs->IsDialogOpen()},
                    {"queued", dialogs ? static_cast<int>(dialogs->dialogQueue.size()) : 0}};
    Json buttons = Json::array();
    if (runtime) CollectButtons(runtime->Root(), *runtime, buttons);
    j["buttons"] = std::move(buttons);
    Json texts = Json::array();
    // Sizes are rounded to one decimal, so 23.46 is written as 23.5.
    if (runtime)
        for (const TextOnScreen& t : MeasureTexts(*runtime))
            texts.push_back({{"path", t.path}, {"text", t.text}, {"px", std::round(t.pixels * 10.0f) / 10.0f}});
    j["texts"] = std::move(texts);
    // Indents by two spaces. With the library's default error handling this throws when a string
    // is not valid UTF-8.
    return j.dump(2);
}

}  // namespace App

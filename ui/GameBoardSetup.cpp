/*
 * Connects the board to the rest of the game through a table of callbacks, then builds the board
 * and the footer. Create fills a BoardServices value with lambdas, installs it and only then
 * creates GameBoardUI, so the board needs no direct knowledge of the dialogs, screens, dictionary,
 * footer or content area. Most lambdas look up their target's Instance() at the moment of the call
 * and capture nothing, so a target may appear later than the board or be replaced. When a target
 * is absent, a query answers false or null and most commands do nothing.
 */
#include "ui/GameBoardSetup.h"

#include "core/data/DataManager.h"
#include "core/dictionary/DictionaryMaster.h"
#include "game/board/BoardServices.h"
#include "game/board/GameBoardUI.h"
#include "ui/CanvasManager.h"
#include "ui/GameContentUI.h"
#include "ui/dialogs/DialogController.h"
#include "ui/footer/FooterKeyShortcuts.h"
#include "ui/footer/GameFooterUI.h"

namespace GameBoardSetup {

void Create(Core::Ui::CanvasManager* screens) {
    // Without a board area nothing is installed or created, so the footer is not made either.
    if (!screens || !screens->boardArea) return;
    GameSystem::UI::Board::BoardServices services;
    // Swipes wait while a dialog is up or another screen covers the game.
    services.isDialogOpen = [] {
        auto* dialogs = Core::Ui::DialogController::Instance();
        return dialogs && dialogs->IsDialogOpen();
    };
    services.isSecondScreenOpen = [] {
        // With no CanvasManager the answer is false, so swipes are not held back.
        auto* canvases = Core::Ui::CanvasManager::Instance();
        return canvases && canvases->currentScreen != Core::Enums::ScreenType::Game;
    };
    // Swipes that spell no level word are looked up in the extra-word dictionary.
    services.isAddedBefore = [](const std::string& word) {
        auto* dictionary = Core::Logic::DictionaryMaster::Instance();
        return dictionary && dictionary->IsAddedBefore(word);
    };
    services.doesDictionaryContainTheWord = [](const std::string& word) {
        auto* dictionary = Core::Logic::DictionaryMaster::Instance();
        return dictionary && dictionary->DoesDictionaryContainTheWord(word);
    };
    services.addToExtraWords = [](const std::string& word) {
        if (auto* dictionary = Core::Logic::DictionaryMaster::Instance()) dictionary->AddToExtraWords(word);
    };
    // The footer reminds an idle player, catches extra words' letters and launches the reveal effect.
    using GameSystem::UI::Footer::GameFooterUI;
    services.shakeAnyPowerUpToRemind = [] {
        if (auto* footer = GameFooterUI::Instance()) footer->ShakeAnyPowerUpToRemind();
    };
    // The copies are handed over for good. With no footer to take them they are destroyed here,
    // since they would otherwise stay in the scene; null entries are skipped.
    services.greetSelectedTextList = [](std::vector<Engine::Node*> copies) {
        if (auto* footer = GameFooterUI::Instance()) {
            footer->GreetSelectedTextList(std::move(copies));
            return;
        }
        for (Engine::Node* copy : copies)
            if (copy) copy->Destroy();
    };
    // The node argument is ignored, and the result is null when there is no footer.
    services.getRevealParticleClone = [](Engine::Node*) -> Engine::Node* {
        auto* footer = GameFooterUI::Instance();
        return footer ? footer->GetRevealParticleClone() : nullptr;
    };
    // Found words fly into the word slots of the content area.
    services.generateSlots = [](const std::vector<Core::Models::Word>& words) {
        if (auto* content = GameContentUI::Instance()) content->GenerateSlots(words);
    };
    services.greetCorrectLetterTextList = [](std::vector<Engine::Node*> images, int wordId,
                                             std::function<void()> finish) {
        if (auto* content = GameContentUI::Instance()) {
            content->GreetCorrectLetterTextList(std::move(images), wordId, std::move(finish));
            return;
        }
        // The board's default takes over when no content area exists, so the letter images and the
        // finish callback are still passed on and not dropped.
        GameSystem::UI::Board::BoardServices::Defaults().greetCorrectLetterTextList(std::move(images), wordId,
                                                                                    std::move(finish));
    };
    services.flashSlotForHint = [](int wordId, int letterIndex) {
        if (auto* content = GameContentUI::Instance()) content->FlashSlotForHint(wordId, letterIndex);
    };
    // A finished level's words climb the brain ranks.
    services.wordsFound = [](int count) {
        auto* data = Core::Data::DataManager::Instance();
        if (data && data->brainSystem) data->brainSystem->WordsFound(count);
    };
    // A player idle on level 1 gets the light tutorial.
    services.instantiateLightTutorialCanvas = [] {
        if (auto* canvases = Core::Ui::CanvasManager::Instance()) canvases->InstantiateLightTutorialCanvas();
    };
    // The table is moved away here, so every callback must be set above this line. Installing
    // before the board is created means the callbacks are already in place while it is being
    // built.
    GameSystem::UI::Board::BoardServices::Install(std::move(services));
    GameSystem::UI::Board::GameBoardUI::Create(screens->boardArea);
    // The footer is optional: the footer callbacks above check for it on each call.
    if (screens->footerArea) {
        GameFooterUI::Create(screens->footerArea);
        screens->footerArea->AddComponent<GameSystem::UI::Footer::FooterKeyShortcuts>();
    }
}

}  // namespace GameBoardSetup

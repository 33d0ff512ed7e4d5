// The first level's guide on the real screens and board: which word it lights and names, that
// only that word can be swiped, the dark lifting for the last word, and the overlay leaving with
// the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/localization/StringService.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "tests/ui/UiFixture.h"
#include "ui/GameBoardSetup.h"
#include "ui/tutorial/TutorialFingerAnimator.h"
#include "ui/tutorial/TutorialManager.h"

namespace {

using Core::Enums::StringKeys;
using Core::Localization::StringService;
using Core::Ui::TutorialFingerAnimator;
using Core::Ui::TutorialManager;
using GameSystem::UI::Board::GameBoardUI;
using GameSystem::UI::LetterBox::LetterBoxUi;

class TutorialTest : public UiTests::UiFixture {
protected:
    // A new player: the game opens level 0 by itself, and with it the guide.
    void StartFirstLevel(Core::Enums::GameLanguage language) {
        if (language != Core::Localization::LanguageManager::GetLanguage()) {
            Core::Localization::LanguageManager::ChangeLanguage(language);
            data->LoadLevels();
        }
        BuildScreens(0);
        GameBoardSetup::Create(screens);
        WaitForGame();
        ASSERT_EQ(screens->currentScreen, Core::Enums::ScreenType::Game);
    }

    std::vector<LetterBoxUi*> Lit() const {
        std::vector<LetterBoxUi*> lit;
        for (LetterBoxUi* box : GameBoardUI::Instance()->letterBoxList)
            if (box->IsTouchable()) lit.push_back(box);
        std::sort(lit.begin(), lit.end(),
                  [](const LetterBoxUi* a, const LetterBoxUi* b) { return a->GetLetterId() < b->GetLetterId(); });
        return lit;
    }
    static std::string Word(const std::vector<LetterBoxUi*>& boxes) {
        std::string word;
        for (const LetterBoxUi* box : boxes) word += box->GetLetter();
        return word;
    }

    int SolvedWords() const {
        int n = 0;
        for (const auto& word : GameBoardUI::Instance()->allWords) n += word.isSolved;
        return n;
    }
};

TEST_F(TutorialTest, LightsAndNamesEachWordOfTheFirstLevelInTurn) {
    struct Case {
        Core::Enums::GameLanguage language;
        const char* first;
        const char* second;
        const char* last;
    };
    for (const Case& c : {Case{Core::Enums::GameLanguage::Turkish, "KOLTUK", "SEHPA", "YATAK"},
                          Case{Core::Enums::GameLanguage::English, "APPLE", "PEACH", "MANGO"}}) {
        SCOPED_TRACE(c.first);
        StartFirstLevel(c.language);
        TutorialManager* tutorial = TutorialManager::Instance();
        ASSERT_NE(tutorial, nullptr);
        Engine::Ref<Engine::Node> overlay(tutorial->GetNode());
        StepSeconds(2.0f);
        EXPECT_FLOAT_EQ(tutorial->group->alpha, 1.0f);

        // First word: lit, the only one that takes a swipe, named in the bubble and traced.
        std::vector<LetterBoxUi*> lit = Lit();
        EXPECT_EQ(Word(lit), c.first);
        EXPECT_EQ(tutorial->messageBubbleText->text, StringService::Get(StringKeys::PARMAGINLA_X_CIZ, c.first));
        EXPECT_FLOAT_EQ(tutorial->messageBubbleFadeGroup->alpha, 1.0f);
        EXPECT_TRUE(tutorial->fingerAnimator->IsLooping());
        EXPECT_GT(tutorial->darkLayerImage->color.a, 0.5f);
        for (LetterBoxUi* box : GameBoardUI::Instance()->letterBoxList)
            EXPECT_EQ(box->IsTouchable(), std::find(lit.begin(), lit.end(), box) != lit.end()) << box->GetLetter();

        SwipeCells(lit);
        EXPECT_EQ(SolvedWords(), 1);
        // The bubble goes with the found word and comes back for the next one.
        EXPECT_FLOAT_EQ(tutorial->messageBubbleFadeGroup->alpha, 0.0f);
        StepSeconds(2.0f);
        lit = Lit();
        EXPECT_EQ(Word(lit), c.second);
        EXPECT_EQ(tutorial->messageBubbleText->text, StringService::Get(StringKeys::TERSTEN_X_CIZ, c.second));
        EXPECT_FLOAT_EQ(tutorial->messageBubbleFadeGroup->alpha, 1.0f);

        // The second word lies backwards: swiped from its first letter, right to left.
        SwipeCells(lit);
        EXPECT_EQ(SolvedWords(), 2);
        StepSeconds(2.0f);
        lit = Lit();
        EXPECT_EQ(Word(lit), c.last);
        EXPECT_FLOAT_EQ(tutorial->messageBubbleFadeGroup->alpha, 0.0f) << "no bubble for the last word";
        EXPECT_FLOAT_EQ(tutorial->darkLayerImage->color.a, 0.0f);
        EXPECT_TRUE(tutorial->fingerAnimator->IsLooping());

        SwipeCells(lit);
        StepSeconds(1.0f);
        EXPECT_FALSE(overlay) << "the overlay leaves with the finished level";
        for (const auto& word : GameBoardUI::Instance()->allWords) EXPECT_TRUE(word.isSolved);

        // Back to a clean game for the other language.
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialTest, OneGuideAtATimeAndLeavingTheLevelRemovesIt) {
    StartFirstLevel(Core::Enums::GameLanguage::Turkish);
    TutorialManager* tutorial = TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    Engine::Ref<Engine::Node> overlay(tutorial->GetNode());
    StepSeconds(2.0f);

    // A second overlay made while this one runs takes itself away.
    Engine::Ref<Engine::Node> second(TutorialManager::CreateTemplate(Scene()));
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(TutorialManager::Instance(), tutorial);

    hub->LevelQuited();
    Step();
    EXPECT_FALSE(overlay) << "gone at once, fingers and all";
    EXPECT_EQ(TutorialManager::Instance(), nullptr);
}

// The hand starts over until stopped, and stops for good once a letter it traces is gone.
TEST_F(TutorialTest, FingerLoopEndsWhenItsLetterIsGone) {
    StartFirstLevel(Core::Enums::GameLanguage::Turkish);
    StepSeconds(2.0f);
    TutorialFingerAnimator* finger = TutorialManager::Instance()->fingerAnimator;
    ASSERT_TRUE(finger->IsLooping());
    StepSeconds(3.0f);
    EXPECT_TRUE(finger->IsLooping()) << "one pass is about 2 s; it goes round again";
    finger->startPosition.Get()->Destroy();
    StepSeconds(2.5f);
    EXPECT_FALSE(finger->IsLooping());
}

}  // namespace

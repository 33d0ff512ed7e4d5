// The help for a player idle on level 1, on the real screens and board: it comes after 20 s
// without a found word and only once, points at the topic first, then lights one word, and goes
// as soon as any word is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/Constants.h"
#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Text.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "tests/support/LetterInk.h"
#include "tests/ui/UiFixture.h"
#include "ui/GameBoardSetup.h"
#include "ui/GameContentUI.h"
#include "ui/tutorial/LightTutorialManager.h"
#include "ui/tutorial/TutorialFingerAnimator.h"

namespace {

using Core::Enums::StringKeys;
using Core::Ui::LightTutorialManager;
using GameSystem::UI::Board::GameBoardUI;
using GameSystem::UI::LetterBox::LetterBoxUi;

class LightTutorialTest : public UiTests::UiFixture {
protected:
    void StartLevelOne() {
        BuildScreens(1);
        GameBoardSetup::Create(screens);
        SettleScreens();
        PlayIntoGame();
    }
    // Steps until the idle help shows up, or 25 s have passed.
    LightTutorialManager* WaitForHelp() {
        for (int i = 0; i < 50 * 25 && !LightTutorialManager::Instance(); ++i) Step();
        return LightTutorialManager::Instance();
    }
    Engine::Node* Title() const { return GameContentUI::Instance()->topicText->GetNode(); }

    std::vector<LetterBoxUi*> Touchable() const {
        std::vector<LetterBoxUi*> out;
        for (LetterBoxUi* box : GameBoardUI::Instance()->letterBoxList)
            if (box->IsTouchable()) out.push_back(box);
        std::sort(out.begin(), out.end(),
                  [](const LetterBoxUi* a, const LetterBoxUi* b) { return a->GetLetterId() < b->GetLetterId(); });
        return out;
    }
};

TEST_F(LightTutorialTest, TopicFirstThenOneWordAndGoneWithTheFirstFoundWord) {
    StartLevelOne();
    // The 20 s count from the moment the board is shown, under the topic screen's fade.
    StepSeconds(Core::Data::Constants::LightTutorialCountDownTime - 5.0f);
    EXPECT_EQ(LightTutorialManager::Instance(), nullptr) << "not before 20 s without a word";
    LightTutorialManager* help = WaitForHelp();
    ASSERT_NE(help, nullptr);
    Engine::Ref<Engine::Node> overlay(help->GetNode());
    EXPECT_EQ(Engine::Preferences::Instance().GetInt("isLightTutorialSeen", 0), 1);

    // The topic: its title drawn above the dark, the bubble under it, the next button ready.
    StepSeconds(0.5f);
    EXPECT_TRUE(Title()->HasSortingOverride());
    EXPECT_EQ(Title()->SortingOrder(), LightTutorialManager::kTitleOrder);
    EXPECT_FLOAT_EQ(help->group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(help->topicMessageBubbleFadeGroup->alpha, 1.0f);
    EXPECT_LT(help->topicMessageBubble->CanvasPosition().y, Title()->CanvasPosition().y);
    EXPECT_EQ(Touchable().size(), GameBoardUI::Instance()->letterBoxList.size()) << "nothing is locked yet";

    // Next, tapped twice: only the first counts.
    Tap(help->nextButton->GetNode());
    EXPECT_FALSE(help->nextButton->IsInteractable());
    EXPECT_FALSE(Title()->HasSortingOverride());
    help->NextButtonTapped();
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(help->topicMessageBubbleFadeGroup->alpha, 0.0f);

    // One word lit, traced and named; the rest of the board waits.
    std::vector<LetterBoxUi*> lit = Touchable();
    ASSERT_FALSE(lit.empty());
    EXPECT_LT(lit.size(), GameBoardUI::Instance()->letterBoxList.size());
    std::string word;
    for (const LetterBoxUi* box : lit) word += box->GetLetter();
    EXPECT_EQ(help->boardMessageBubbleText->text,
              Core::Localization::StringService::Get(StringKeys::PARMAGINLA_X_CIZ, word));
    EXPECT_FLOAT_EQ(help->boardMessageBubbleCanvasGroup->alpha, 1.0f);
    EXPECT_TRUE(help->fingerAnimator->IsLooping());
    // The bubble leaves every letter of the word it names in view.
    for (const char* part : {"Body", "Tail"}) {
        const Engine::Rect drawn = TestSupport::CanvasBounds(help->boardMessageBubble->Find(part));
        for (const LetterBoxUi* box : lit) {
            const Engine::Vec2 c = box->GetNode()->CanvasPosition();
            const float e = box->GetBoxSize();
            const Engine::Rect both = Engine::Rect::Intersect(drawn, {c.x - e * 0.5f, c.y - e * 0.5f, e, e});
            EXPECT_FALSE(both.w > 0.0f && both.h > 0.0f) << part << " over " << box->GetLetter();
        }
    }

    SwipeCells(lit);
    EXPECT_TRUE(help->IsFinishing());
    EXPECT_EQ(Touchable().size(), GameBoardUI::Instance()->letterBoxList.size()) << "every cell takes swipes again";
    StepSeconds(0.5f);
    EXPECT_FALSE(overlay);

    // Once per player: level 1 played again and left idle brings nothing.
    PressBack();
    SettleScreens();
    PlayIntoGame();
    ASSERT_EQ(gm->currentLevel->levelId, 1);
    StepSeconds(Core::Data::Constants::LightTutorialCountDownTime + 2.0f);
    EXPECT_EQ(LightTutorialManager::Instance(), nullptr);
}

TEST_F(LightTutorialTest, AWordFoundUnderTheTopicBubbleOrLeavingTheLevelEndsIt) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "word found");
        StartLevelOne();
        LightTutorialManager* help = WaitForHelp();
        ASSERT_NE(help, nullptr);
        Engine::Ref<Engine::Node> overlay(help->GetNode());
        StepSeconds(0.5f);
        if (quit) {
            hub->LevelQuited();
            Step();
            EXPECT_FALSE(overlay) << "gone at once";
        } else {
            // The player finds a word on their own while the topic bubble still shows.
            const auto& available = GameBoardUI::Instance()->availableWords;
            ASSERT_FALSE(available.empty());
            std::vector<LetterBoxUi*> cells = available.front().letterBoxes;
            SwipeCells(cells);
            EXPECT_FLOAT_EQ(help->topicMessageBubbleFadeGroup->alpha, 0.0f);
            StepSeconds(0.5f);
            EXPECT_FALSE(overlay);
        }
        EXPECT_FALSE(Title()->HasSortingOverride());
        TearDown();
        SetUp();
    }
}

}  // namespace

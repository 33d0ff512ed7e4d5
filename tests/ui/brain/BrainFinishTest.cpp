#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/data/BrainSystem.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/scene/FadeGroup.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/ui/UiFixture.h"
#include "ui/FinishCanvasManager.h"
#include "ui/GameBoardSetup.h"
#include "ui/brain/BrainArt.h"
#include "ui/brain/BrainSystemProgressUi.h"
#include "ui/brain/NewBrainMapNodeUi.h"
#include "ui/brain/NewBrainMapUi.h"

namespace {

using Core::Enums::BrainAnimationType;
using Core::Ui::BrainSystemProgressUi;
using Core::Ui::NewBrainMapUi;

// Keeps the callbacks a brain view makes, in order.
struct RecordingListener : Core::Interfaces::IBrainAnimationCallback {
    std::vector<std::string> calls;
    void BrainAnimationStarted(BrainAnimationType t) override {
        calls.push_back("started:" + std::to_string(static_cast<int>(t)));
    }
    void BrainAnimationCompleted(BrainAnimationType t) override {
        calls.push_back("completed:" + std::to_string(static_cast<int>(t)));
    }
};

class BrainFinishTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The audio manager as the scene has it, with its named sounds but no synthesis.
        Engine::Node* node = Engine::Node::Create("AudioManager", Scene());
        node->SetActive(false);
        node->AddComponent<Core::Audio::AudioManager>()->synthesizeSounds = false;
        node->SetActive(true);
        hub->NotifyOnBrainStartedFlyingObservers.Subscribe(
            this, [this](float) { ++flying; }, 30);
        hub->NotifyOnBrainClaimedObservers.Subscribe(
            this, [this](bool, bool) { ++claimed; }, 31);
        BuildScreens(5);
        // The board and its word slots, so the words really fly into the brain.
        GameBoardSetup::Create(screens);
        SettleScreens();
        PlayIntoGame();
        view = BrainSystemProgressUi::Instance();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(Core::Data::BrainSystem::IsBrainSystemAvailable());
        audio->ClearRecords();
        haptics->Reset();
    }

    Core::Data::BrainSystem& Brains() { return *data->brainSystem; }

    // Clip names played so far that start with prefix.
    std::vector<std::string> Played(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& clip : audio->PlayedClips())
            if (clip.name.rfind(prefix, 0) == 0) names.push_back(clip.name);
        return names;
    }
    bool StepUntil(const std::function<bool()>& done, float limit = 15.0f) {
        for (float t = 0; t < limit && !done(); t += Engine::Time::kFixedStep) Step();
        return done();
    }
    int DialogsWaiting() const {
        return static_cast<int>(dialogs->dialogQueue.size()) + (dialogs->IsDialogOpen() ? 1 : 0);
    }
    NewBrainMapUi* OpenMap() {
        if (!StepUntil([this] { return dialogs->IsDialogOpen(); })) return nullptr;
        Step();
        return dialogs->CurrentDialog() ? dialogs->CurrentDialog()->GetComponent<NewBrainMapUi>() : nullptr;
    }
    float Shown(int rank, float progress) {
        return Core::Ui::BrainArt::ShownFill(*Core::Ui::BrainArt::FillOffsetsFor(rank), progress);
    }

    BrainSystemProgressUi* view = nullptr;
    RecordingListener listener;
    int flying = 0;
    int claimed = 0;
};

// A checkpoint of six words: the fill takes 0.6 s, six pops sound Pop2, Pop3, Pop1 in turn, each
// with a pulse; the brain goes back to its place, the map never opens.
TEST_F(BrainFinishTest, SixWordCheckpointFillsInSixTenthsWithPopsInTurn) {
    view->InitializeCheckpoint(&listener, false, 1, 0.2f, 0.5f);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"started:2"});
    EXPECT_EQ(view->PercentageShown(), "% 20");
    EXPECT_EQ(view->RankShown(), Core::Localization::StringService::Get(Core::Enums::StringKeys::SEVIYE_X, 1));
    EXPECT_TRUE(Played("BrainAppearance").empty()) << "it sounds 0.2 s in";
    StepSeconds(0.25f);
    EXPECT_EQ(Played("BrainAppearance").size(), 1u);

    // The words arrive 0.1 s apart, as the slots fly.
    for (int i = 0; i < 6; ++i) {
        hub->WordSlotReached(6);
        StepSeconds(i < 5 ? 0.1f : 0.04f);
    }
    EXPECT_EQ(Played("BrainCheckpointPop"),
              (std::vector<std::string>{"BrainCheckpointPop2", "BrainCheckpointPop3", "BrainCheckpointPop1",
                                        "BrainCheckpointPop2", "BrainCheckpointPop3", "BrainCheckpointPop1"}));
    EXPECT_EQ(haptics->Count(Core::Audio::AudioManager::PulseFor(Core::Audio::HapticType::MediumImpact)), 6);
    EXPECT_LT(view->MaskFill(), Shown(1, 0.5f) - 1e-3f) << "0.54 s after the first word the fill still climbs";
    StepSeconds(0.1f);
    EXPECT_NEAR(view->MaskFill(), Shown(1, 0.5f), 1e-4f);
    StepSeconds(0.5f);
    EXPECT_EQ(view->PercentageShown(), "% 50");

    ASSERT_TRUE(StepUntil([this] { return listener.calls.size() == 2; }));
    EXPECT_EQ(listener.calls.back(), "completed:2");
    EXPECT_EQ(flying, 1);
    EXPECT_NEAR(view->BrainGroup()->localScale.x, BrainSystemProgressUi::kDialogBrainContainerScale, 1e-4f);
    EXPECT_EQ(DialogsWaiting(), 0) << "a checkpoint opens no map";
}

// An unlock with four words: the fourth word does not pop the brain, and 0.4 s after the first
// word the brain map opens.
TEST_F(BrainFinishTest, UnlockSkipsTheLastPopAndOpensTheMapWhenTheFillEnds) {
    view->InitializeCheckpoint(&listener, true, 1, 0.8f, 1.0f);
    StepSeconds(2.0f);
    for (int i = 0; i < 3; ++i) {
        hub->WordSlotReached(4);
        Step();
        EXPECT_GT(view->BrainGroup()->localScale.x, 1.0f) << "word " << i + 1 << " pops";
        StepSeconds(0.1f - Engine::Time::kFixedStep);
    }
    hub->WordSlotReached(4);
    Step();
    EXPECT_FLOAT_EQ(view->BrainGroup()->localScale.x, 1.0f);
    StepSeconds(0.04f);
    EXPECT_FLOAT_EQ(view->BrainGroup()->localScale.x, 1.0f) << "the last word of an unlock does not pop";
    EXPECT_EQ(Played("BrainCheckpointPop").size(), 4u);
    EXPECT_EQ(DialogsWaiting(), 0) << "0.36 s after the first word";
    StepSeconds(0.06f);
    EXPECT_EQ(DialogsWaiting(), 1) << "0.4 s after the first word the map is on its way";
    EXPECT_EQ(flying, 0);
}

// The map opened for rank 3: green bars under it, orange at it, grey above, none at the top; the
// rank is granted as the celebration starts, whose counter climbs 60 -> 100 over 2.1 s.
TEST_F(BrainFinishTest, RankThreeMapColoursItsBarsAndCountsSixtyToAHundred) {
    data->IncreaseWordCount(100);
    data->SetIncreasedBrainRank(2);
    gm->gameState = Core::Enums::GameState::End;  // as at a level's finish
    Engine::Node* copy = Engine::Node::Create("BrainCopy", Scene());
    copy->AddComponent<Engine::FadeGroup>();
    dialogs->OpenNewBrainMapDialog(FinishCanvasManager::Instance(), copy);
    NewBrainMapUi* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Brains().GetCurrentBrainRank(), 3) << "granted as the celebration starts";
    EXPECT_TRUE(map->IsGuardUp());
    EXPECT_TRUE(NewBrainMapUi::TakesBackKey()) << "the back key is the map's";
    EXPECT_EQ(claimed, 0) << "and does not cut the celebration short";
    for (int i = 1; i <= 19; ++i) {
        SCOPED_TRACE(i);
        const auto* node = map->Node(i);
        ASSERT_NE(node, nullptr);
        if (i == 19) {
            EXPECT_FALSE(node->HasBar());
            continue;
        }
        EXPECT_TRUE(node->HasBar());
        EXPECT_EQ(node->BarSprite(), i < 3    ? NewBrainMapUi::kBarGreenSprite
                                     : i == 3 ? NewBrainMapUi::kBarOrangeSprite
                                              : NewBrainMapUi::kBarGraySprite);
        EXPECT_EQ(node->BrainSprite(), Core::Ui::BrainArt::GetBrainImage(i, i > 3));
    }
    auto* node = map->Node(3);
    EXPECT_EQ(node->CounterValue(), 60);

    ASSERT_TRUE(StepUntil([this] { return !Played("BrainCounter").empty(); }));
    EXPECT_EQ(Played("Brain"), (std::vector<std::string>{"BrainBreak", "BrainVictory", "BrainCounter"}));
    EXPECT_EQ(node->CounterValue(), 60);
    StepSeconds(1.05f);
    EXPECT_NEAR(node->CounterValue(), 80, 2);
    EXPECT_FALSE(map->IsContinueShown());
    StepSeconds(1.1f);
    EXPECT_EQ(node->CounterValue(), 100);
    ASSERT_TRUE(StepUntil([map] { return map->IsContinueShown(); }, 1.0f));
    EXPECT_FALSE(map->IsGuardUp());

    Tap(map->continueButton);
    EXPECT_EQ(claimed, 1);
    Tap(map->continueButton);
    EXPECT_EQ(claimed, 1) << "a second tap changes nothing";
    EXPECT_TRUE(StepUntil([this] { return !dialogs->IsDialogOpen(); }, 2.0f));
}

// A record left with its words counted to the first rank but the rank never granted (the game was
// left before the map opened): the next finished level plays the unlock and grants it.
TEST_F(BrainFinishTest, AStuckRecordPlaysTheUnlockAtTheNextFinishedLevel) {
    data->IncreaseWordCount(20);
    ASSERT_EQ(Brains().GetCurrentBrainRank(), 0);
    ASSERT_EQ(Brains().ShouldMakeAnimation(), BrainAnimationType::BrainUnlock);
    gm->LevelFinished();
    EXPECT_EQ(FinishCanvasManager::Instance()->BrainAnimationOfThisFinish(), BrainAnimationType::BrainUnlock);
    Step();
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->PercentageShown(), "% 100");

    NewBrainMapUi* map = OpenMap();
    ASSERT_NE(map, nullptr) << view->NumberOfWordsThatHaveFlown() << " words flew in, " << DialogsWaiting()
                            << " dialogs";
    EXPECT_EQ(view->NumberOfWordsThatHaveFlown(), static_cast<int>(gm->currentLevel->words.size()))
        << "every slot flew in";
    EXPECT_EQ(Brains().GetCurrentBrainRank(), 1);
    EXPECT_EQ(data->GetPlayer().GetWordCount(), 20) << "nothing counted twice, nothing lost";
    EXPECT_EQ(map->Node(1)->CounterValue(), 0);
    ASSERT_TRUE(StepUntil([map] { return map->IsContinueShown(); }));
    EXPECT_EQ(map->Node(1)->CounterValue(), 20);
    Tap(map->continueButton);
    EXPECT_EQ(claimed, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(view->TitleShown(), Core::Ui::BrainArt::TitleText(true));
    EXPECT_EQ(view->PercentageShown(), "% 00");
    EXPECT_TRUE(StepUntil([] { return FinishCanvasManager::Instance()->IsNextLevelButtonShown(); }));
    EXPECT_EQ(Brains().ShouldMakeAnimation(), BrainAnimationType::None) << "the unlock is shown once";
}

// A level that passes a checkpoint: the words fly in, the brain settles on the finish panel and the
// finish goes on to the next-level button; the checkpoint is not shown again.
TEST_F(BrainFinishTest, ACheckpointFinishEndsWithTheNextLevelButton) {
    data->IncreaseWordCount(5);
    Brains().WordsFound(static_cast<int>(gm->currentLevel->words.size()));
    ASSERT_EQ(Brains().ShouldMakeAnimation(), BrainAnimationType::BrainCheckpoint);
    gm->LevelFinished();
    EXPECT_EQ(FinishCanvasManager::Instance()->BrainAnimationOfThisFinish(), BrainAnimationType::BrainCheckpoint);
    EXPECT_EQ(view->PercentageShown(), "% 25");
    ASSERT_TRUE(StepUntil([] { return FinishCanvasManager::Instance()->IsNextLevelButtonShown(); }));
    EXPECT_EQ(flying, 1);
    EXPECT_EQ(view->NumberOfWordsThatHaveFlown(), static_cast<int>(gm->currentLevel->words.size()));
    EXPECT_EQ(view->PercentageShown(), Core::Ui::BrainArt::PercentageText(Brains().GetEndPercentage()));
    EXPECT_EQ(DialogsWaiting(), 0);
    EXPECT_EQ(Brains().ShouldMakeAnimation(), BrainAnimationType::None) << "shown once";
}

// On screen the reached rank stands in its own colour, under the golden highlight, and the rank
// above it waits dark; a higher rank wears more (compare the kept frames).
TEST_F(BrainFinishTest, TheMapDrawsTheReachedRankInColour) {
    TestSupport::HeadlessScreen screen;
    std::string error;
    if (!screen.Open(*runtime, &error)) GTEST_SKIP() << "no headless SDL: " << error;
    for (int rank : {1, 19}) {
        SCOPED_TRACE(rank);
        data->IncreaseWordCount(Brains().GetBrainUnlockWordCountById(rank) - data->GetPlayer().GetWordCount());
        data->SetIncreasedBrainRank(rank - 1);
        Engine::Node* copy = Engine::Node::Create("BrainCopy", Scene());
        copy->AddComponent<Engine::FadeGroup>();
        dialogs->OpenNewBrainMapDialog(FinishCanvasManager::Instance(), copy);
        // Only the last frame needs drawing.
        screen.SetDrawing(false);
        NewBrainMapUi* map = OpenMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(StepUntil([map] { return map->IsContinueShown(); }));
        screen.SetDrawing(true);
        Step();
        ASSERT_TRUE(screen.Keep("brain_map_rank" + std::to_string(rank) + ".png"));
        Engine::PixelBuffer pixels;
        ASSERT_TRUE(screen.ReadPixels(pixels));
        // The left hemisphere, clear of the folds and the bar.
        const Engine::Color body = TestSupport::HeadlessScreen::At(pixels, {-150.0f, 0.0f});
        EXPECT_GT(std::max({body.r, body.g, body.b}) - std::min({body.r, body.g, body.b}), 0.25f)
            << "a coloured brain, not the dark one";
        Tap(map->continueButton);
        ASSERT_TRUE(StepUntil([this] { return !dialogs->IsDialogOpen() && dialogs->dialogQueue.empty(); }, 2.0f));
    }
}

}  // namespace

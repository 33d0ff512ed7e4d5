#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/data/Constants.h"
#include "core/data/PersistentDataPath.h"
#include "core/dictionary/DictionaryMaster.h"
#include "engine/scene/Node.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/ui/UiFixture.h"
#include "ui/GameBoardSetup.h"
#include "ui/footer/GameFooterUI.h"

// A whole turn of the economy as a player meets it, through real taps and swipes on the real
// screens: a hint bought with coins, an extra dictionary word swiped on the board, its letters
// counted toward the dictionary reward, and the reward claimed into the header's coin counter.
namespace {

using Core::Logic::DictionaryMaster;
using GameSystem::UI::Board::GameBoardUI;
using GameSystem::UI::Footer::GameFooterUI;
using GameSystem::UI::LetterBox::LetterBoxUi;

class EconomyScenarioTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Core::Data::PersistentDataPath::Set(folder.Path());
    }
    void TearDown() override {
        DictionaryMaster::SetWordListLoader({});
        UiFixture::TearDown();
        Core::Data::PersistentDataPath::Set({});
    }

    // A left-to-right run of three neighbouring cells whose letters spell no word of the level.
    std::vector<LetterBoxUi*> FindNonLevelRun(GameBoardUI* board) {
        std::set<std::string> levelWords;
        for (const auto& word : board->allWords) levelWords.insert(word.word);
        for (LetterBoxUi* first : board->letterBoxList) {
            std::vector<LetterBoxUi*> run{first};
            for (int step = 1; step < 3; ++step) {
                LetterBoxUi* next = nullptr;
                for (LetterBoxUi* box : board->letterBoxList)
                    if (box->GetRow() == first->GetRow() && box->GetColumn() == first->GetColumn() + step) next = box;
                if (!next) break;
                run.push_back(next);
            }
            if (run.size() < 3) continue;
            std::string text;
            for (LetterBoxUi* box : run) text += box->GetLetter();
            if (!levelWords.count(text)) return run;
        }
        return {};
    }

    Engine::Node* OpenDialogNamed(const std::string& name) {
        Engine::Node* dialog = dialogs->CurrentDialog();
        return dialog && dialog->Name().find(name) != std::string::npos ? dialog : nullptr;
    }

    Engine::Testing::TempFolder folder;
};

TEST_F(EconomyScenarioTest, BuyAHintSwipeAnExtraWordAndClaimTheDictionaryReward) {
    BuildScreens(8);  // past every unlock level: all five footer buttons
    GameBoardSetup::Create(screens);
    SettleScreens();
    PlayIntoGame();
    StepSeconds(1.5f);
    GameBoardUI* board = GameBoardUI::Instance();
    GameFooterUI* footer = GameFooterUI::Instance();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(footer, nullptr);
    ASSERT_TRUE(footer->hintButton->ActiveInHierarchy());

    // No free hints left: the hint costs 75 coins, and the header follows.
    while (data->GetHintCount() > 0) data->DecreaseHintCount();
    const int coinsBefore = data->GetCoins();
    ASSERT_GE(coinsBefore, Core::Data::Constants::CoinPriceForHint);
    Tap(footer->hintButton);
    EXPECT_EQ(data->GetCoins(), coinsBefore - Core::Data::Constants::CoinPriceForHint);
    EXPECT_EQ(data->GetHintCount(), 0);
    int hinted = 0;
    for (LetterBoxUi* box : board->letterBoxList) hinted += box->hintApplied ? 1 : 0;
    EXPECT_EQ(hinted, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(header->ShownCoins(), data->GetCoins());

    // The board holds a run that is no level word; the dictionary knows it.
    std::vector<LetterBoxUi*> run = FindNonLevelRun(board);
    ASSERT_EQ(run.size(), 3u) << "no three-cell run on this board";
    std::string upper;
    for (LetterBoxUi* box : run) upper += box->GetLetter();
    const std::string lower = DictionaryMaster::Normalise(upper);
    DictionaryMaster::SetWordListLoader([lower](const std::filesystem::path&) {
        Core::Logic::DictionaryWordListResult result;
        result.words = Core::Logic::DictionaryWords::FromText(lower + "\n");
        return result;
    });
    auto* master = Engine::Node::Create("DictionaryMaster", Scene())->AddComponent<DictionaryMaster>();
    Step();
    master->WaitForWordList();

    // Three letters short of the reward.
    data->AddFoundLetterCountToDictionaryCounter(Core::Data::Constants::FoundExtraLetterRewardLimit - 3);
    const int coinsBeforeReward = data->GetCoins();
    SwipeCells(run);
    EXPECT_TRUE(master->IsAddedBefore(upper));
    EXPECT_EQ(data->GetCurrentDictionaryPoints(), 0);
    EXPECT_EQ(audio->PlayCount("WhoopDictionaryMaster"), 1);

    // The reward dialog opens with the dictionary reward and, with no video ready, offers the
    // plain claim at once.
    Engine::Node* reward = nullptr;
    for (int i = 0; i < 100 && !reward; ++i) {
        Step();
        reward = OpenDialogNamed("RewardDialog");
    }
    ASSERT_NE(reward, nullptr);
    StepSeconds(0.8f);
    Engine::Node* claim = reward->FindDeep("ClaimButton");
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->ActiveInHierarchy());
    Tap(claim);
    const int paid = Core::Data::Constants::CoinRewardForDictionaryMaster();
    EXPECT_EQ(data->GetCoins(), coinsBeforeReward + paid);
    StepSeconds(1.5f);
    EXPECT_EQ(header->ShownCoins(), coinsBeforeReward + paid);

    // The first extra word ever also points the player at the dictionary button.
    Engine::Node* instruction = nullptr;
    for (int i = 0; i < 100 && !instruction; ++i) {
        Step();
        instruction = OpenDialogNamed("InstructionDialog");
    }
    EXPECT_NE(instruction, nullptr);

    // Swiped again, the word counts no more.
    if (instruction) {
        if (Engine::Node* done = instruction->FindDeep("DoneButton")) Tap(done);
        StepSeconds(1.0f);
    }
    std::vector<LetterBoxUi*> again = FindNonLevelRun(board);
    std::string againText;
    for (LetterBoxUi* box : again) againText += box->GetLetter();
    if (againText == upper) {
        SwipeCells(again);
        EXPECT_EQ(data->GetCurrentDictionaryPoints(), 0);
    }
}

}  // namespace

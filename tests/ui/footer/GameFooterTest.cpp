/*
 * Drives the real footer and board with a test's own stock and coins, and checks what a tap costs,
 * which dialogs it asks for and how the buttons look. StartLevel builds the screens, swaps the
 * dialogs for recorders, then creates the board and the footer and plays into the game. The
 * recorders write into the fixture's opened list through a global pointer that is valid between
 * SetUp and TearDown. The tests then call the footer's handlers directly or tap its nodes, move
 * the clock, and compare the player data, the sounds and that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/Constants.h"
#include "core/enums/PowerUpType.h"
#include "core/enums/RewardSource.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "engine/storage/Templates.h"
#include "game/board/GameBoardGenerator.h"
#include "game/board/GameBoardUI.h"
#include "game/board/PuzzleGenerationLoading.h"
#include "tests/ui/UiFixture.h"
#include "ui/GameBoardSetup.h"
#include "ui/dialogs/DialogArguments.h"
#include "ui/footer/FooterButtonShaker.h"
#include "ui/footer/FooterButtonUiHandler.h"
#include "ui/footer/FooterSprites.h"
#include "ui/footer/GameFooterUI.h"

namespace {

using Core::Data::Constants;
using Core::Enums::FooterButtonUiType;
using Core::Enums::PowerUpType;
using Core::Enums::RewardSource;
using Core::Enums::RewardType;
using Core::Ui::DialogController;
using GameSystem::UI::Board::GameBoardUI;
using GameSystem::UI::Footer::GameFooterUI;

// What the dialog controller was asked to open, caught by stand-in dialog templates.
struct OpenedDialog {
    // One entry per dialog that received its arguments. The reward and instruction recorders each
    // fill their own fields and leave plain defaults in the rest, so check the name before reading
    // the others.
    std::string name;
    Core::Data::RewardList rewards;
    RewardSource source = RewardSource::AdCoinReward;
    Engine::Node* target = nullptr;
    std::string message;
    PowerUpType type = PowerUpType::Dictionary;
};
// The templates create the recorders without a link to the test, so they reach the list through
// this pointer. It does not own the list and is null outside a running test.
std::vector<OpenedDialog>* openedDialogs = nullptr;

// Takes the place of the dialog's view: it keeps the arguments and shows nothing, so nothing has
// to be closed.
class RewardDialogRecorder : public Engine::Component, public Core::Ui::DialogArguments::IRewardDialog {
public:
    void SetArguments(const Core::Data::RewardList& rewards, RewardSource rewardSource) override {
        openedDialogs->push_back({"RewardDialog", rewards, rewardSource, nullptr, "", PowerUpType::Dictionary});
    }
};

class InstructionDialogRecorder : public Engine::Component, public Core::Ui::DialogArguments::IInstructionDialog {
public:
    // The last argument, which tells power-up bubbles from chest bubbles, is not recorded.
    void SetArguments(Engine::Node* target, const std::string& message, PowerUpType type, bool) override {
        openedDialogs->push_back({"InstructionDialog", {}, RewardSource::AdCoinReward, target, message, type});
    }
};

class GameFooterTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        openedDialogs = &opened;
    }
    void TearDown() override {
        openedDialogs = nullptr;
        UiFixture::TearDown();
    }

    // The game screen with board and footer, playing the level at levelIndex.
    void StartLevel(int levelIndex, FooterButtonUiType variant = FooterButtonUiType::B) {
        // The order matters: screens first, then the templates the footer's dialogs are looked up
        // by, then the board and the footer on the finished screens.
        BuildScreens(levelIndex);
        Engine::Templates::Register(DialogController::TemplatePath("RewardDialog"), [](Engine::Node* parent) {
            Engine::Node* n = Engine::Node::Create("RewardDialog", parent);
            n->AddComponent<RewardDialogRecorder>();
            return n;
        });
        Engine::Templates::Register(DialogController::TemplatePath("InstructionDialog"), [](Engine::Node* parent) {
            Engine::Node* n = Engine::Node::Create("InstructionDialog", parent);
            n->AddComponent<InstructionDialogRecorder>();
            return n;
        });
        GameBoardSetup::Create(screens);
        footer = GameFooterUI::Create(screens->footerArea);
        // Set before the screens settle, so the footer is laid out in the wanted look. The variant
        // is captured by value because the footer keeps the lambda after this function has
        // returned.
        footer->SetVariantSource([variant] { return variant; });
        SettleScreens();
        PlayIntoGame();
        StepSeconds(1.0f);
        board = GameBoardUI::Instance();
        ASSERT_NE(board, nullptr);
        // Hints and reveals need a word on the board to act on, so an empty board would make the
        // charging tests meaningless.
        ASSERT_FALSE(board->availableWords.empty());
    }

    // Reaches the count through the player data's own calls: from 3 to 0 takes three single
    // decreases, from 0 to 2 one addition of 2. Pass Hint, Shuffle or Reveal and nothing else: any
    // other type reads the reveal count but changes none, so the loop would not end if that count
    // were above the target.
    void SetStock(PowerUpType type, int count) {
        auto get = [&] {
            return type == PowerUpType::Hint      ? data->GetHintCount()
                   : type == PowerUpType::Shuffle ? data->GetShuffleCount()
                                                  : data->GetRevealCount();
        };
        while (get() > count) {
            if (type == PowerUpType::Hint) data->DecreaseHintCount();
            if (type == PowerUpType::Shuffle) data->DecreaseShuffleCount();
            if (type == PowerUpType::Reveal) data->DecreaseRevealCount();
        }
        if (get() < count) {
            if (type == PowerUpType::Hint) data->AddHintCount(count - get());
            if (type == PowerUpType::Shuffle) data->AddShuffleCount(count - get());
            if (type == PowerUpType::Reveal) data->AddRevealCount(count - get());
        }
    }
    int Stock(PowerUpType type) const {
        return type == PowerUpType::Hint      ? data->GetHintCount()
               : type == PowerUpType::Shuffle ? data->GetShuffleCount()
                                              : data->GetRevealCount();
    }
    // Spends whatever is there and then adds the wanted sum, so the result does not depend on what
    // the player started with.
    void SetCoins(int coins) {
        data->DecreaseCoins(data->GetCoins());
        data->AddCoins(coins);
    }
    // Calls the footer's handlers directly and so leaves out the touch path; types without a
    // branch here do nothing.
    void TapPowerUp(PowerUpType type) {
        if (type == PowerUpType::Hint) footer->HintButtonTapped();
        if (type == PowerUpType::Shuffle) footer->ShuffleButtonTapped();
        if (type == PowerUpType::Reveal) footer->RevealButtonTapped();
    }
    // Each matching name adds one, as the comparison converts to 0 or 1.
    int Opened(const std::string& name) const {
        int n = 0;
        for (auto& d : opened) n += d.name == name;
        return n;
    }

    // Grows over the whole test; Opened counts everything since the start or the last clear.
    std::vector<OpenedDialog> opened;
    GameFooterUI* footer = nullptr;
    GameBoardUI* board = nullptr;
};

// Prices follow from the cases: a hint costs 75, a reveal 200 and a shuffle 50, and in each case
// free stock goes before coins. One coin short (74 or 49) or a board without words must leave both
// untouched.
TEST_F(GameFooterTest, ChargesFreeStockFirstThenCoinsAndNothingWhenTheBoardHasNothingToDo) {
    StartLevel(9);
    struct Case {
        PowerUpType type;
        int stock;
        int coins;
        bool boardHasWords;
        int stockAfter;
        int coinsAfter;
        // Null has two meanings here: the tap is refused, or it is a shuffle, for which neither of
        // the two checked sounds may play even when it is paid.
        const char* sound;  // played on success
    } cases[] = {
        {PowerUpType::Hint, 2, 300, true, 1, 300, "HintSound"}, {PowerUpType::Hint, 0, 75, true, 0, 0, "HintSound"},
        {PowerUpType::Hint, 0, 74, true, 0, 74, nullptr},       {PowerUpType::Hint, 1, 300, false, 1, 300, nullptr},
        {PowerUpType::Hint, 0, 300, false, 0, 300, nullptr},    {PowerUpType::Reveal, 1, 300, true, 0, 300, "Reveal"},
        {PowerUpType::Reveal, 0, 200, true, 0, 0, "Reveal"},    {PowerUpType::Reveal, 0, 300, false, 0, 300, nullptr},
        {PowerUpType::Shuffle, 1, 300, true, 0, 300, nullptr},  {PowerUpType::Shuffle, 0, 50, true, 0, 0, nullptr},
        {PowerUpType::Shuffle, 0, 49, true, 0, 49, nullptr},
    };
    // The board announces a shuffle on the hub, so this counts shuffles that really happened and
    // not taps.
    int shuffles = 0;
    hub->NotifyOnBoardShuffledObservers.Subscribe(
        this, [&] { ++shuffles; }, 52);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power-up " << static_cast<int>(c.type) << ", stock " << c.stock
                                        << ", coins " << c.coins << (c.boardHasWords ? "" : ", nothing to do"));
        // Comes first because the case before may have cleared the word list. It may shuffle too,
        // so the shuffle baseline is read after it.
        board->ShuffleIfNecessary();
        if (!c.boardHasWords) board->availableWords.clear();
        SetStock(c.type, c.stock);
        SetCoins(c.coins);
        // Drops sounds from the case before and from the setup above, which lets the checks below
        // use absolute counts.
        audio->ClearRecords();
        const int haptics0 = haptics->Total();
        auto* stats = Core::Logic::LevelDataHolder::Instance();
        const int shuffles0 = shuffles;
        // Summed over the three power-ups, so a use booked under a wrong type still shows up as a
        // change.
        const int used0 = stats->GetHintUsedCount() + stats->GetShuffleUsedCount() + stats->GetRevealUsedCount();

        TapPowerUp(c.type);

        EXPECT_EQ(Stock(c.type), c.stockAfter);
        EXPECT_EQ(data->GetCoins(), c.coinsAfter);
        // Derived from the table: stock 0 with 75 coins ends at 0 coins and counts as paid, while
        // 74 stays at 74 and does not. Haptics, statistics and shuffles must all agree with it.
        const bool paid = c.stockAfter != c.stock || c.coinsAfter != c.coins;
        EXPECT_EQ(haptics->Total() > haptics0, paid);
        EXPECT_EQ(stats->GetHintUsedCount() + stats->GetShuffleUsedCount() + stats->GetRevealUsedCount(),
                  used0 + (paid ? 1 : 0));
        if (c.sound) {
            EXPECT_EQ(audio->PlayCount(c.sound), 1);
        }
        // The sum catches the wrong power-up's sound, which the check above would miss.
        EXPECT_EQ(audio->PlayCount("HintSound") + audio->PlayCount("Reveal"), c.sound ? 1 : 0);
        if (c.type == PowerUpType::Shuffle) {
            EXPECT_EQ(shuffles, shuffles0 + (paid ? 1 : 0));
            // Lets the shuffle play out, so that the next case starts on a resting board.
            StepSeconds(2.0f);
        }
    }
    // The listener captures a local by reference and must be gone before the test returns.
    hub->NotifyOnBoardShuffledObservers.Unsubscribe(this, 52);
}

// Builds the screens by hand and not with StartLevel, which would add a second to the clock and
// leave the footer's variant source replaced.
TEST_F(GameFooterTest, LevelTwoPointsAtTheHintAfterOneAndAHalfSecondsAndItsFirstUseIsFree) {
    BuildScreens(2);
    Engine::Templates::Register(DialogController::TemplatePath("InstructionDialog"), [](Engine::Node* parent) {
        Engine::Node* n = Engine::Node::Create("InstructionDialog", parent);
        n->AddComponent<InstructionDialogRecorder>();
        return n;
    });
    GameBoardSetup::Create(screens);
    footer = GameFooterUI::Create(screens->footerArea);
    SettleScreens();
    PlayIntoGame();
    ASSERT_EQ(gm->currentLevel->levelId, 2);
    EXPECT_TRUE(footer->hintButton->ActiveSelf());
    EXPECT_FALSE(footer->shuffleButton->ActiveSelf());
    EXPECT_FALSE(footer->rewardedVideoButton->ActiveSelf());

    // Longer than the delay, to show that the normal way into the level opens the bubble without
    // any call from the test.
    StepSeconds(2.0f);
    ASSERT_EQ(Opened("InstructionDialog"), 1);
    EXPECT_EQ(opened[0].type, PowerUpType::Hint);

    // Timed from the level start itself.
    opened.clear();
    // Starts the power-up setup again to get a known zero for the clock: nothing at 1.4 s, the
    // bubble by 1.6 s.
    footer->InitializePowerUps(*gm->currentLevel);
    StepSeconds(1.4f);
    EXPECT_EQ(Opened("InstructionDialog"), 0);
    StepSeconds(0.2f);
    ASSERT_EQ(Opened("InstructionDialog"), 1);
    EXPECT_EQ(opened[0].target, footer->hintButton);
    EXPECT_EQ(opened[0].type, PowerUpType::Hint);
    EXPECT_EQ(opened[0].message, "İpucu butonun kullanıma hazır");
    EXPECT_TRUE(footer->isHintInstructionOpen);
    // The badge shows no count while the free use is on offer; it comes back after the tap.
    EXPECT_FALSE(footer->hintUiHandler->IsShowingCount());

    std::vector<PowerUpType> tapped;
    hub->NotifyOnPowerUpButtonTappedObservers.Subscribe(
        this, [&](PowerUpType t) { tapped.push_back(t); }, 50);
    const int hints = data->GetHintCount();
    const int coins = data->GetCoins();
    Tap(footer->hintButton->Find("Border"));  // the real touch path finds the button
    // The free tap is announced and plays its sound like any other, but stock and coins stay as
    // they were.
    EXPECT_EQ(tapped, std::vector<PowerUpType>{PowerUpType::Hint});
    EXPECT_EQ(data->GetHintCount(), hints);
    EXPECT_EQ(data->GetCoins(), coins);
    EXPECT_FALSE(footer->isHintInstructionOpen);
    EXPECT_TRUE(footer->hintUiHandler->IsShowingCount());
    EXPECT_EQ(audio->PlayCount("HintSound"), 1);

    // The next tap is paid for again.
    footer->HintButtonTapped();
    // The free use went with the instruction flag, so this one comes out of the stock.
    EXPECT_EQ(data->GetHintCount(), hints - 1);
    hub->NotifyOnPowerUpButtonTappedObservers.Unsubscribe(this, 50);
}

TEST_F(GameFooterTest, NotEnoughCoinsOpensTheFreeCoinsBubbleOnceThenShakesTheHeaderCoins) {
    StartLevel(9);
    SetStock(PowerUpType::Shuffle, 0);
    // One coin below the shuffle price of 50.
    SetCoins(49);
    footer->ShuffleButtonTapped();
    EXPECT_EQ(audio->PlayCount("NotEnoughCoin"), 1);
    ASSERT_EQ(Opened("InstructionDialog"), 1);
    EXPECT_EQ(opened.back().type, PowerUpType::Rewarded);
    EXPECT_EQ(opened.back().target, footer->rewardedVideoButton);
    // The stored mark is what turns the second refusal into a shake of the header coins in place
    // of another bubble.
    EXPECT_EQ(Engine::Preferences::Instance().GetInt("isRewardedReminderDialogSeen"), 1);
    EXPECT_FALSE(header->IsShaking());

    // The total of opened dialogs stays at one while the sound plays again.
    footer->ShuffleButtonTapped();
    EXPECT_EQ(audio->PlayCount("NotEnoughCoin"), 2);
    EXPECT_EQ(Opened("InstructionDialog"), 1);
    EXPECT_TRUE(header->IsShaking());
    EXPECT_EQ(data->GetCoins(), 49);
    EXPECT_EQ(data->GetShuffleCount(), 0);
}

// Levels 0 and 1 unlock no button, so the footer's bar stays away until level 2 brings the first;
// the bar leaves again with the buttons when the level ends.
TEST_F(GameFooterTest, TheBarShowsOnlyWithAButtonOnIt) {
    StartLevel(1);
    EXPECT_FALSE(footer->background->ActiveSelf());
    // Moves the player's progress on first, so that loading the next level brings up level 2.
    data->LevelPassed();
    gm->LoadNextLevel(false);
    WaitForGame();
    StepSeconds(0.5f);
    ASSERT_TRUE(footer->hintButton->ActiveSelf());
    EXPECT_TRUE(footer->background->ActiveSelf());
    // The finished level takes its buttons away and the bar with them.
    footer->LevelFinished(*gm->currentLevel);
    EXPECT_FALSE(footer->background->ActiveSelf());
}

// On levels 2 to 4 the free-coins button is not there yet: no bubble may point at it.
TEST_F(GameFooterTest, BeforeTheFreeCoinsButtonExistsNotEnoughCoinsOnlyShakesTheHeader) {
    StartLevel(3);
    // Guards the premise: if the button were unlocked here, the case would be the same as the one
    // before it.
    ASSERT_FALSE(footer->rewardedVideoButton->ActiveSelf());
    SetStock(PowerUpType::Hint, 0);
    SetCoins(10);
    footer->HintButtonTapped();
    EXPECT_EQ(audio->PlayCount("NotEnoughCoin"), 1);
    EXPECT_EQ(Opened("InstructionDialog"), 0);
    EXPECT_TRUE(header->IsShaking());
    // The reminder has not been used up, so its bubble can still come once the button is there.
    EXPECT_EQ(Engine::Preferences::Instance().GetInt("isRewardedReminderDialogSeen"), 0);
}

// The order is hint, shuffle, then free coins, where coins must exceed the price. At 75 the hint
// (75) drops out but the shuffle (50) passes; at 50 neither does, which leaves the free-coins
// button.
TEST_F(GameFooterTest, ReminderShakesWhatThePlayerCanAffordElseTheFreeCoinsButton) {
    StartLevel(9);
    struct Case {
        int hints, shuffles, coins;
        PowerUpType expected;
    } cases[] = {
        {1, 0, 0, PowerUpType::Hint},
        {0, 0, 75, PowerUpType::Shuffle},  // 75 buys a hint but is not "more than" its price
        {0, 1, 0, PowerUpType::Shuffle},
        {0, 0, 50, PowerUpType::Rewarded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hints << " hints, " << c.shuffles << " shuffles, " << c.coins << " coins");
        SetStock(PowerUpType::Hint, c.hints);
        SetStock(PowerUpType::Shuffle, c.shuffles);
        SetCoins(c.coins);
        footer->ShakeAnyPowerUpToRemind();
        // Looks at three shakers, so it also shows that the other two stay still.
        for (PowerUpType t : {PowerUpType::Rewarded, PowerUpType::Hint, PowerUpType::Shuffle}) {
            EXPECT_EQ(footer->ShakerOf(t)->IsShaking(), t == c.expected) << static_cast<int>(t);
        }
        // Read before a frame has run, while the button is still at rest. The comparison after the
        // shake is exact: it must return to this x without drift.
        const Engine::Vec2 home = footer->ButtonOf(c.expected)->anchoredPosition;
        StepSeconds(0.5f);
        EXPECT_FALSE(footer->ShakerOf(c.expected)->IsShaking());
        EXPECT_EQ(footer->ButtonOf(c.expected)->anchoredPosition.x, home.x);
    }
    // Nothing to remind of once the level is over.
    gm->gameState = Core::Enums::GameState::End;
    footer->ShakeAnyPowerUpToRemind();
    EXPECT_FALSE(footer->ShakerOf(PowerUpType::Rewarded)->IsShaking());
}

TEST_F(GameFooterTest, BadgeShowsTheCountOrThePriceInEachLook) {
    for (FooterButtonUiType variant : {FooterButtonUiType::A, FooterButtonUiType::B}) {
        SCOPED_TRACE(static_cast<int>(variant));
        // Rebuilds the whole fixture for each look. The first round discards what the framework
        // has just set up, and the framework tears down the last one.
        TearDown();
        SetUp();
        StartLevel(9, variant);
        const bool circular = variant == FooterButtonUiType::A;
        auto* badge = footer->hintUiHandler;
        SetStock(PowerUpType::Hint, 3);  // PlayerDataIsChanged refreshes the badge
        EXPECT_TRUE(badge->IsShowingCount());
        EXPECT_EQ(badge->countText->GetText(), "3");
        EXPECT_FALSE(badge->IsShowingPrice());
        // The circular look has no badge background and recolours its border instead: red with
        // stock, brown with a price.
        EXPECT_EQ(badge->IsBadgeBackgroundShown(), !circular);
        if (circular) {
            EXPECT_EQ(footer->BorderOf(PowerUpType::Hint)->GetSprite(), "Sprites/Footer/CircleBorderRed");
        }

        SetStock(PowerUpType::Hint, 0);
        EXPECT_FALSE(badge->IsShowingCount());
        EXPECT_TRUE(badge->IsShowingPrice());
        // With no stock the badge changes from a count to the hint's price of 75.
        EXPECT_EQ(badge->priceText->GetText(), "75");
        EXPECT_FALSE(badge->IsBadgeBackgroundShown());
        if (circular) {
            EXPECT_EQ(footer->BorderOf(PowerUpType::Hint)->GetSprite(), "Sprites/Footer/CircleBorderBrown");
        }
        EXPECT_EQ(footer->shuffleUiHandler->IsShowingCount(), data->GetShuffleCount() > 0);

        // The dictionary button's anchor differs between the two looks, which shows that the
        // variant source was really used for the layout.
        const float x = footer->dictionaryButton->anchorMin.x;
        EXPECT_FLOAT_EQ(x, circular ? 0.15f : 0.125f);
        EXPECT_EQ(footer->rewardedFilmImage->GetNode()->ActiveSelf(), circular);
        EXPECT_EQ(footer->rewardedGoldImage->GetNode()->ActiveSelf(), !circular);
    }
}

TEST_F(GameFooterTest, ExtraWordLettersFlyIntoTheDictionaryAndTheFiftiethLetterOpensTheReward) {
    StartLevel(9);
    // Two letters short of the fifty that earn the reward, so the five below cross the limit in
    // the middle of a word.
    data->AddFoundLetterCountToDictionaryCounter(48);
    // The footer takes raw pointers and removes the copies itself. The references show afterwards
    // whether it did, without touching freed nodes.
    std::vector<Engine::Ref<Engine::Node>> copies;
    std::vector<Engine::Node*> raw;
    for (int i = 0; i < 5; ++i) {
        Engine::Node* copy = Engine::Node::Create("LetterCopy", board->GetNode());
        copies.emplace_back(copy);
        raw.push_back(copy);
    }
    footer->GreetSelectedTextList(raw);

    EXPECT_EQ(audio->PlayCount("WhoopDictionaryMaster"), 1);
    EXPECT_EQ(data->GetCurrentDictionaryPoints(), 3);  // 48 + 5 carries 3 over
    // 3 of 50 letters gives 0.06: the bar shows what was carried over, not a full dictionary.
    EXPECT_NEAR(footer->dictionaryFillImage->fillAmount, 0.06f, 1e-5f);
    ASSERT_EQ(Opened("RewardDialog"), 1);
    EXPECT_EQ(opened.back().source, RewardSource::DictionaryMasterReward);
    EXPECT_EQ(opened.back().rewards,
              (Core::Data::RewardList{{RewardType::Coin, Constants::CoinRewardForDictionaryMaster()}}));
    // The copies move from the board to the footer for their flight.
    EXPECT_EQ(copies[0]->Parent(), footer->GetNode());

    StepSeconds(0.6f);
    for (auto& copy : copies) EXPECT_FALSE(copy) << "a letter copy outlived its flight";
    StepSeconds(0.5f);
    // One sound per letter that arrives.
    EXPECT_EQ(audio->PlayCount("DictionaryMaster"), 5);
    // The button is back to its exact size after the letters' arrival.
    EXPECT_EQ(footer->dictionaryButton->localScale.x, 1.0f);
    // The first extra word ever also explains the dictionary, once.
    EXPECT_EQ(Opened("InstructionDialog"), 1);
    EXPECT_EQ(opened.back().type, PowerUpType::Dictionary);
    EXPECT_EQ(Engine::Preferences::Instance().GetInt("isDictionaryInstructionSeen"), 1);

    // A second word of one letter takes the counter from 3 to 4, with no new explanation and no
    // reward.
    footer->GreetSelectedTextList({Engine::Node::Create("LetterCopy", board->GetNode())});
    StepSeconds(1.2f);
    EXPECT_EQ(Opened("InstructionDialog"), 1);
    EXPECT_EQ(Opened("RewardDialog"), 1);
    EXPECT_EQ(data->GetCurrentDictionaryPoints(), 4);
}

TEST_F(GameFooterTest, WatchedVideoForCoinsOpensTheRewardNextFrameOtherSourcesGetNothingHere) {
    StartLevel(9);
    // Neither source belongs to the footer; the three frames give a wrongly set flag time to open
    // a dialog.
    footer->RewardedVideoFinished(RewardSource::NoTickets);
    footer->RewardedVideoFinished(RewardSource::DictionaryMasterReward);
    Step(3);
    EXPECT_EQ(Opened("RewardDialog"), 0);
    EXPECT_FALSE(footer->isRewardedVideoFinished);

    footer->RewardedVideoFinished(RewardSource::AdCoinReward);
    // The callback merely raises the flag. The next frame lowers it and opens the dialog, so a
    // single Step separates the two.
    EXPECT_TRUE(footer->isRewardedVideoFinished);
    EXPECT_EQ(Opened("RewardDialog"), 0);
    Step();
    EXPECT_FALSE(footer->isRewardedVideoFinished);
    ASSERT_EQ(Opened("RewardDialog"), 1);
    EXPECT_EQ(opened.back().source, RewardSource::AdCoinReward);
    EXPECT_EQ(opened.back().rewards,
              (Core::Data::RewardList{{RewardType::Coin, Constants::CoinRewardForRewardedAd()}}));
    // A watched video also records a time for the interstitial ads.
    EXPECT_FALSE(Engine::Preferences::Instance().GetString("interstitialLastShownTimeSpan").empty());
}

TEST_F(GameFooterTest, ButtonsHideWhenTheLevelEndsAndTapsWaitForTheShuffleSearch) {
    StartLevel(9);
    Engine::Node* reveal = footer->GetRevealParticleClone();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->Parent(), footer->GetNode());
    // The effect deletes itself, so its end is seen through a reference and not the raw pointer.
    Engine::Ref<Engine::Node> effect(reveal);
    StepSeconds(1.5f);
    EXPECT_FALSE(effect) << "the reveal effect removes itself";

    // While the shuffle search overlay shows, a tap does nothing at all.
    auto* loading = GameSystem::UI::Board::PuzzleGenerationLoading::Instance();
    ASSERT_NE(loading, nullptr);
    loading->Show();
    std::vector<PowerUpType> tapped;
    hub->NotifyOnPowerUpButtonTappedObservers.Subscribe(
        this, [&](PowerUpType t) { tapped.push_back(t); }, 51);
    const int hints = data->GetHintCount();
    footer->HintButtonTapped();
    footer->DictionaryButtonTapped();
    // The handlers return before they announce the tap, so listeners hear nothing either.
    EXPECT_TRUE(tapped.empty());
    EXPECT_EQ(data->GetHintCount(), hints);
    // No sound has played since the test began, so zero is an absolute count here.
    EXPECT_EQ(audio->PlayCount("HintSound") + audio->PlayCount("ButtonClick"), 0);
    hub->NotifyOnPowerUpButtonTappedObservers.Unsubscribe(this, 51);
    // Taken down again before quitting, so the last check is about the end of the level and not
    // the overlay.
    loading->Hide(false);

    hub->LevelQuited();
    for (PowerUpType t :
         {PowerUpType::Dictionary, PowerUpType::Rewarded, PowerUpType::Hint, PowerUpType::Shuffle, PowerUpType::Reveal})
        EXPECT_FALSE(footer->IsShown(t));
}

}  // namespace

// Coins flying into the header: how many fly, when they are credited, where they go and what
// follows.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "tests/ui/UiFixture.h"
#include "ui/rewards/CoinIconUi.h"
#include "ui/rewards/CoinsReceivedAnimator.h"

namespace {

using Core::Ui::CoinIconUi;
using Core::Ui::CoinsReceivedAnimator;
using Engine::Vec2;

// Flies coins from a departure node to the header's coin counter, then steps the clock and looks
// at which icons are alive, where they are and what has been credited. SetUp builds the screens,
// puts the animator on the header's node and places the departure. Some tests start the animator
// directly, others go through the header, which also has to work after the animator has been
// destroyed. Time matters throughout: each check belongs to a moment counted from the call that
// started the flight.
class CoinsReceivedAnimatorTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BuildScreens(5);
        SettleScreens();
        animator = CoinsReceivedAnimator::Create(header->GetNode(), header);
        departure = Engine::Node::Create("Departure", Scene());
        departure->anchoredPosition = {-200, -400};
        Step();
    }
    void TearDown() override { UiFixture::TearDown(); }
    // Searches the icon layer anew on every call, so landed coins drop out of the result. The
    // pointers are raw and outlive their icons only as dangling ones; hold a Ref to follow a coin
    // past its landing.
    std::vector<CoinIconUi*> Icons() const { return animator->iconLayer->GetComponentsInChildren<CoinIconUi>(); }

    CoinsReceivedAnimator* animator = nullptr;
    Engine::Node* departure = nullptr;
};

TEST_F(CoinsReceivedAnimatorTest, MoreCoinsFlyForBiggerAmounts) {
    // The amounts sit on both sides of each step: 99 gives 6 and 100 gives 8, 3999 gives 12 and
    // 4000 gives 15. The last pair shows that the count stays at 15 beyond that.
    const std::pair<int, int> cases[] = {{1, 6},     {99, 6},    {100, 8},   {899, 8},   {900, 10},  {950, 10},
                                         {1999, 10}, {2000, 12}, {3999, 12}, {4000, 15}, {25000, 15}};
    for (auto [coins, icons] : cases) EXPECT_EQ(CoinsReceivedAnimator::IconCountFor(coins), icons) << coins;

    // The real flight puts that many in the air.
    for (auto [coins, icons] : {std::pair{950, 10}, std::pair{99, 6}}) {
        animator->AnimateCoins(departure, coins, nullptr);
        EXPECT_EQ(Icons().size(), static_cast<size_t>(icons)) << coins;
        // Two seconds end the flight, so the six icons of the second amount are not counted
        // together with the ten of the first.
        StepSeconds(2.0f);
        EXPECT_TRUE(Icons().empty());
    }
}

TEST_F(CoinsReceivedAnimatorTest, CoinsAreCreditedAtOnceAndTheActionFollowsAfterThreeQuarters) {
    const int before = data->GetCoins();
    int actions = 0;
    // The header's own call goes through the animator.
    header->AnimateReceivedCoins(departure, 120, [&actions] { ++actions; });
    // No frame has run since the call, so the balance cannot be waiting for a coin to land.
    EXPECT_EQ(data->GetCoins(), before + 120);
    EXPECT_EQ(Icons().size(), 8u);
    // The two waits bracket 0.75 s: the action has not run at 0.7 s and has run by 0.8 s.
    StepSeconds(0.7f);
    EXPECT_EQ(actions, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(actions, 1);

    StepSeconds(1.5f);
    EXPECT_TRUE(Icons().empty());
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(data->GetCoins(), before + 120);
    // One chime for the stream, a tick of the motor per coin.
    EXPECT_EQ(audio->PlayCount("CoinEarn"), 1);
    EXPECT_EQ(haptics->Count(Engine::HapticPulse::Selection), 8);
}

TEST_F(CoinsReceivedAnimatorTest, EachCoinHopsNearItsStartAndLandsOnTheCounter) {
    const Vec2 start = departure->WorldPosition();
    const Vec2 target = header->coinPicture->WorldPosition();
    animator->AnimateCoins(departure, 10, nullptr);
    std::vector<CoinIconUi*> icons = Icons();
    ASSERT_EQ(icons.size(), 6u);
    for (CoinIconUi* icon : icons) {
        EXPECT_EQ(icon->GetNode()->SortingLayer(), Engine::DrawLayer::Dialogs);
        EXPECT_EQ(icon->GetNode()->SortingOrder(), 60);
    }
    // The icons are as tall as 1.25 pills of the header's coin counter.
    const float pill = header->coinContainerRect->FindDeep("Pill")->Size().y;
    EXPECT_NEAR(icons[0]->GetNode()->Size().y, 1.25f * pill, 0.01f);

    StepSeconds(0.1f);
    for (CoinIconUi* icon : icons) {
        const Vec2 p = icon->GetNode()->WorldPosition();
        EXPECT_LE(std::abs(p.x - start.x), 0.3f + 1e-3f);
        EXPECT_LE(std::abs(p.y - start.y), 0.3f + 1e-3f);
    }
    // Coin 0 leaves at once: it is on the counter 0.7 s after the start.
    Engine::Ref<Engine::Node> first(icons[0]->GetNode());
    // 0.1 + 0.58 puts this at 0.68 s, where the icon still exists and is almost on the counter.
    // The next 0.05 s takes it past 0.7 s, and the Ref turns empty with the destroyed node.
    StepSeconds(0.58f);
    ASSERT_TRUE(first);
    EXPECT_LT((first->WorldPosition() - target).Length(), 0.05f);
    StepSeconds(0.05f);
    EXPECT_FALSE(first);
}

TEST_F(CoinsReceivedAnimatorTest, WithoutTheAnimatorTheHeaderStillCreditsTheCoins) {
    animator->GetNode()->Destroy();
    Step();
    EXPECT_EQ(CoinsReceivedAnimator::Instance(), nullptr);
    const int before = data->GetCoins();
    bool ran = false;
    // With nothing to fly, the header runs the action inside the call; no frame is stepped before
    // the checks.
    header->AnimateReceivedCoins(departure, 40, [&ran] { ran = true; });
    EXPECT_EQ(data->GetCoins(), before + 40);
    EXPECT_TRUE(ran);
}

}  // namespace

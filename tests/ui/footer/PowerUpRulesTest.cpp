/*
 * Checks the rules behind the footer's power-up buttons through direct calls, with no scene or
 * wallet. The charger tests cover how a use is paid for, when a power-up counts as affordable for
 * a reminder, and which reminder is picked. The layout tests cover which buttons a level shows,
 * which one it teaches, and which button variants have a layout of their own. The reminder choice
 * takes a random source, so its test seeds one to get repeatable draws.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/enums/PowerUpType.h"
#include "engine/core/Random.h"
#include "ui/footer/FooterLayout.h"
#include "ui/footer/PowerUpCharger.h"

namespace {

using Core::Enums::PowerUpType;
using GameSystem::UI::Footer::FooterLayout;
using GameSystem::UI::Footer::PowerUpCharger;
using Payment = PowerUpCharger::Payment;
using Target = PowerUpCharger::ReminderTarget;

TEST(PowerUpChargerTest, PaysWithTheBubbleThenTheFreeStockThenCoins) {
    struct Case {
        bool instruction;
        // May be negative: the row with -1 expects the same treatment as an empty stock, so the
        // choice falls through to coins.
        int freeCount;
        int coins;
        int price;
        Payment expected;
    } cases[] = {
        {true, 0, 0, 75, Payment::Instruction},  // the bubble's use is free even when broke
        {true, 3, 500, 75, Payment::Instruction},    {false, 1, 0, 75, Payment::FreeCount},
        {false, 0, 75, 75, Payment::Coins},  // exactly the price buys it
        {false, 0, 74, 75, Payment::NotEnoughCoins}, {false, -1, 49, 50, Payment::NotEnoughCoins},
        {false, 0, 200, 200, Payment::Coins},        {false, 0, 199, 200, Payment::NotEnoughCoins},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PowerUpCharger::Decide(c.instruction, c.freeCount, c.coins, c.price), c.expected)
            << "free " << c.freeCount << ", coins " << c.coins << ", price " << c.price;
}

// Having exactly the price is enough to buy but not to be reminded: 75 coins at a price of 75
// gives false, 76 gives true. A free use replaces the coins, and a false first argument rules the
// reminder out even with 5 free uses and 1000 coins.
TEST(PowerUpChargerTest, ReminderWantsStrictlyMoreCoinsThanThePrice) {
    EXPECT_FALSE(PowerUpCharger::IsAffordableForReminder(true, 0, 75, 75));
    EXPECT_TRUE(PowerUpCharger::IsAffordableForReminder(true, 0, 76, 75));
    EXPECT_TRUE(PowerUpCharger::IsAffordableForReminder(true, 1, 0, 75));
    EXPECT_FALSE(PowerUpCharger::IsAffordableForReminder(false, 5, 1000, 75));
}

TEST(PowerUpChargerTest, ReminderTargetPicksTheAffordableOneAndFallsBackToFreeCoins) {
    Engine::Random random;
    random.Seed(7);
    // The third argument is true here as well, yet the affordable power-up wins; the rewarded
    // target is expected only once both power-ups are out.
    EXPECT_EQ(PowerUpCharger::ChooseReminderTarget(true, false, true, random), Target::Hint);
    EXPECT_EQ(PowerUpCharger::ChooseReminderTarget(false, true, true, random), Target::SecondPowerUp);
    EXPECT_EQ(PowerUpCharger::ChooseReminderTarget(false, false, true, random), Target::Rewarded);
    EXPECT_EQ(PowerUpCharger::ChooseReminderTarget(false, false, false, random), Target::Nothing);

    // Both affordable: either one, about evenly, and the same sequence for the same seed.
    auto draw = [](int seed) {
        Engine::Random r;
        r.Seed(seed);
        int hints = 0;
        // The comparison adds 1 for a hint and 0 otherwise. An even choice over 400 draws averages
        // 200 with a standard deviation of 10, so the limits of 150 and 250 lie five deviations
        // out and still catch a lopsided choice.
        for (int i = 0; i < 400; ++i)
            hints += PowerUpCharger::ChooseReminderTarget(true, true, false, r) == Target::Hint;
        return hints;
    };
    const int hints = draw(12345);
    EXPECT_GT(hints, 150);
    EXPECT_LT(hints, 250);
    EXPECT_EQ(draw(12345), hints);
}

TEST(FooterLayoutTest, ButtonsUnlockByLevelMechanicAndDailyPuzzle) {
    // Shown order: dictionary, rewarded, hint, shuffle, reveal.
    struct Case {
        int levelId;
        bool daily;
        bool falling;
        std::array<bool, 5> shown;
        // The power-up the level introduces, or nullopt. Level 7 teaches shuffle, or reveal when
        // falling is set, and reveal then takes shuffle's place among the buttons. The daily rows
        // expect no lesson, even at level 2, and do not wait for level 7 to show their last
        // button.
        std::optional<PowerUpType> instruction;
    } cases[] = {
        {1, false, false, {false, false, false, false, false}, std::nullopt},
        {2, false, false, {true, false, true, false, false}, PowerUpType::Hint},
        {5, false, false, {true, true, true, false, false}, std::nullopt},
        {6, false, false, {true, true, true, false, false}, std::nullopt},
        {7, false, false, {true, true, true, true, false}, PowerUpType::Shuffle},
        {7, false, true, {true, true, true, false, true}, PowerUpType::Reveal},
        {30, false, true, {true, true, true, false, true}, std::nullopt},
        {0, true, false, {true, true, true, true, false}, std::nullopt},
        {2, true, true, {true, true, true, false, true}, std::nullopt},
    };
    for (const Case& c : cases) {
        const FooterLayout::Visibility v = FooterLayout::ForLevel(c.levelId, c.daily, c.falling);
        EXPECT_EQ(v.shown, c.shown) << "level " << c.levelId << (c.daily ? " daily" : "")
                                    << (c.falling ? " falling" : "");
        EXPECT_EQ(v.instruction, c.instruction) << "level " << c.levelId;
    }
}

TEST(FooterLayoutTest, VariantsOutsideTheTableKeepTheBuiltLayout) {
    // Zero is cast to the enum on purpose, as a value without a row in the table; the answer must
    // be an empty optional, not some default layout.
    EXPECT_FALSE(FooterLayout::ForVariant(static_cast<Core::Enums::FooterButtonUiType>(0)).has_value());
    auto c = FooterLayout::ForVariant(Core::Enums::FooterButtonUiType::C);
    ASSERT_TRUE(c.has_value());
    EXPECT_FLOAT_EQ(c->anchorX[FooterLayout::Index(PowerUpType::Rewarded)], 0.815f);
    EXPECT_FALSE(c->IsCircular());
    EXPECT_TRUE(FooterLayout::ForVariant(Core::Enums::FooterButtonUiType::A)->IsCircular());
}

}  // namespace

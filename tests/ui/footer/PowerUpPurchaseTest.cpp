/*
 * Runs one purchase table against the hint, shuffle and reveal offers, using an in-memory wallet.
 * The rows pair the three ways to pay with a use that works and one that has nothing to do, plus a
 * player who cannot pay. The wallet's callbacks change the same fields that are read after the
 * purchase, so a wrong or missing charge shows up there.
 */
#include <gtest/gtest.h>

#include "ui/footer/PowerUpPurchase.h"

namespace {

using Core::Enums::PowerUpType;
using GameSystem::UI::Footer::PowerUpPurchase;
using GameSystem::UI::Footer::PowerUpWallet;
using GameSystem::UI::Footer::PurchaseResult;

struct FakeWallet {
    int free = 0;
    int coins = 0;
    PowerUpWallet Wallet() {
        // The callbacks capture this, so the FakeWallet must outlive the returned wallet and must
        // not move while a purchase runs.
        return {[this] { return free; }, [this] { return coins; }, [this] { --free; }, [this](int c) { coins -= c; }};
    }
};

// The one rule, run for every power-up the footer sells: what is charged, and whether the use ran.
TEST(PowerUpPurchaseTest, EveryPowerUpPaysTheSameWayAndNothingToDoCostsNothing) {
    struct Case {
        bool instruction;
        int free;
        int coinsOverPrice;  // the player's coins, relative to the power-up's price
        // What the use callback returns. When it is false, the expected free count and coins are
        // unchanged although the callback has run.
        bool useDoesSomething;
        PurchaseResult expected;
        int freeAfter;
        bool paidCoins;
        bool used;
    } cases[] = {
        {true, 0, -1, true, PurchaseResult::InstructionUse, 0, false,
         true},  // the bubble's use is free even when broke
        {true, 0, -1, false, PurchaseResult::NothingToDo, 0, false, true},
        {false, 2, 0, true, PurchaseResult::FreeUse, 1, false, true},
        {false, 2, 0, false, PurchaseResult::NothingToDo, 2, false, true},
        {false, 0, 0, true, PurchaseResult::CoinUse, 0, true, true},  // exactly the price buys it
        {false, 0, 0, false, PurchaseResult::NothingToDo, 0, false, true},
        {false, 0, -1, true, PurchaseResult::NotEnoughCoins, 0, false, false},  // not even tried
    };
    for (PowerUpType type : {PowerUpType::Hint, PowerUpType::Shuffle, PowerUpType::Reveal}) {
        const auto offer = PowerUpPurchase::OfferFor(type);
        ASSERT_TRUE(offer) << static_cast<int>(type);
        ASSERT_GT(offer->price, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "power-up " << static_cast<int>(type) << ", bubble " << c.instruction << ", free " << c.free
                         << ", coins price" << c.coinsOverPrice << (c.useDoesSomething ? "" : ", nothing to do"));
            FakeWallet wallet{c.free, offer->price + c.coinsOverPrice};
            bool used = false;
            const PurchaseResult result = PowerUpPurchase::Buy(*offer, c.instruction, wallet.Wallet(), [&] {
                used = true;
                return c.useDoesSomething;
            });
            EXPECT_EQ(result, c.expected);
            EXPECT_EQ(used, c.used);
            EXPECT_EQ(wallet.free, c.freeAfter);
            // At a price of 75, coinsOverPrice -1 starts the player with 74 coins, which must
            // remain; 0 starts with 75, and the paid row ends at 0.
            const int coinsBefore = offer->price + c.coinsOverPrice;
            EXPECT_EQ(wallet.coins, c.paidCoins ? coinsBefore - offer->price : coinsBefore);
        }
    }
}

}  // namespace

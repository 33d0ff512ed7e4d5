#pragma once

#include <functional>
#include <optional>

#include "core/enums/PowerUpType.h"

namespace GameSystem::UI::Footer {

// What the footer sells, one row per power-up: the price once the free stock is used up, the sound
// of a use and the first-play action reported for its tap.
struct PowerUpOffer {
    Core::Enums::PowerUpType type;
    int price;
    const char* sound;  // null: the use makes its own sound
    const char* ftueAction;
};

// The player's side of a purchase, handed in so the rule can be checked without a save.
struct PowerUpWallet {
    std::function<int()> freeCount;
    std::function<int()> coins;
    std::function<void()> spendFree;
    std::function<void(int)> spendCoins;
};

enum class PurchaseResult {
    InstructionUse,  // the bubble's promised free use
    FreeUse,         // one from the free stock
    CoinUse,         // paid with coins
    NothingToDo,     // the power-up found nothing to do: nothing is charged, a bubble stays open
    NotEnoughCoins,  // nothing is tried, nothing is bought
};

// The one payment rule of every power-up: the open bubble's free use, then the free stock, then
// coins; the use runs before anything is charged, and a use that does nothing costs nothing.
class PowerUpPurchase {
public:
    static std::optional<PowerUpOffer> OfferFor(Core::Enums::PowerUpType type);
    static PurchaseResult Buy(const PowerUpOffer& offer, bool instructionOpen, const PowerUpWallet& wallet,
                              const std::function<bool()>& use);
};

}  // namespace GameSystem::UI::Footer

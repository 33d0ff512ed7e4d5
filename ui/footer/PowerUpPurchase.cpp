/*
 * Looks up what a power-up costs and runs one purchase: decide the payment, try the use, then
 * charge. The wallet's functions are the only way it touches the player's stock.
 */
#include "ui/footer/PowerUpPurchase.h"

#include <array>

#include "core/data/Constants.h"
#include "ui/footer/PowerUpCharger.h"

namespace GameSystem::UI::Footer {

namespace {

using Core::Data::Constants;
using Core::Enums::PowerUpType;

// A shuffle sounds from the board itself, as its look depends on the shuffle variant.
constexpr std::array<PowerUpOffer, 3> kOffers = {{
    {PowerUpType::Hint, Constants::CoinPriceForHint, "HintSound", "hintButtonTapped"},
    {PowerUpType::Shuffle, Constants::CoinPriceForShuffle, nullptr, "shuffleButtonTapped"},
    {PowerUpType::Reveal, Constants::CoinPriceForReveal, "Reveal", "revealButtonTapped"},
}};

}  // namespace

// Returns a copy of the row, or nullopt for a type that has none, such as Dictionary or Rewarded.
std::optional<PowerUpOffer> PowerUpPurchase::OfferFor(PowerUpType type) {
    for (const PowerUpOffer& offer : kOffers)
        if (offer.type == type) return offer;
    return std::nullopt;
}

PurchaseResult PowerUpPurchase::Buy(const PowerUpOffer& offer, bool instructionOpen, const PowerUpWallet& wallet,
                                    const std::function<bool()>& use) {
    using Payment = PowerUpCharger::Payment;
    // Both wallet getters are called even when a bubble is open, so neither may be empty. The
    // payment is settled before the use runs, so whatever the use changes cannot alter it.
    const Payment payment = PowerUpCharger::Decide(instructionOpen, wallet.freeCount(), wallet.coins(), offer.price);
    if (payment == Payment::NotEnoughCoins) return PurchaseResult::NotEnoughCoins;
    // A false here returns before the switch, which holds the only charges.
    if (!use()) return PurchaseResult::NothingToDo;
    switch (payment) {
        case Payment::Instruction:
            return PurchaseResult::InstructionUse;
        case Payment::FreeCount:
            wallet.spendFree();
            return PurchaseResult::FreeUse;
        case Payment::Coins:
            wallet.spendCoins(offer.price);
            return PurchaseResult::CoinUse;
        case Payment::NotEnoughCoins:
            break;
    }
    return PurchaseResult::NotEnoughCoins;
}

}  // namespace GameSystem::UI::Footer

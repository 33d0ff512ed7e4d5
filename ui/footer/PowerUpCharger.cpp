/*
 * Pure decisions on plain numbers: nothing is charged here, the caller acts on the answer.
 */
#include "ui/footer/PowerUpCharger.h"

#include "engine/core/Random.h"

namespace GameSystem::UI::Footer {

// The first match wins. Without free stock, 100 coins at a price of 100 give Coins, 99 give
// NotEnoughCoins.
PowerUpCharger::Payment PowerUpCharger::Decide(bool instructionOpen, int freeCount, int coins, int price) {
    if (instructionOpen) return Payment::Instruction;
    if (freeCount > 0) return Payment::FreeCount;
    if (coins < price) return Payment::NotEnoughCoins;
    return Payment::Coins;
}

// With no free stock, 100 coins at a price of 100 give false, although Decide would sell.
bool PowerUpCharger::IsAffordableForReminder(bool buttonShown, int freeCount, int coins, int price) {
    return buttonShown && (freeCount > 0 || coins > price);
}

PowerUpCharger::ReminderTarget PowerUpCharger::ChooseReminderTarget(bool hintAffordable, bool secondAffordable,
                                                                    bool rewardedShown, Engine::Random& random) {
    // Range yields 0 or 1 here; random is drawn from only in this case.
    if (hintAffordable && secondAffordable)
        return random.Range(0, 2) == 0 ? ReminderTarget::Hint : ReminderTarget::SecondPowerUp;
    if (secondAffordable) return ReminderTarget::SecondPowerUp;
    if (hintAffordable) return ReminderTarget::Hint;
    return rewardedShown ? ReminderTarget::Rewarded : ReminderTarget::Nothing;
}

}  // namespace GameSystem::UI::Footer

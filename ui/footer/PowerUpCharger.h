#pragma once

#include <string>

namespace Engine {
class Random;
}

namespace GameSystem::UI::Footer {

// How a tap on a power-up button is paid for. Kept free of the scene so the money rules can be
// checked on their own: a free first use while its instruction bubble is up, then the free stock,
// then coins, and a polite refusal when the coins do not reach the price.
class PowerUpCharger {
public:
    enum class Payment {
        Instruction,     // the bubble's promised free use: nothing is charged
        FreeCount,       // one from the player's free stock
        Coins,           // the price in coins
        NotEnoughCoins,  // nothing is bought
    };

    static Payment Decide(bool instructionOpen, int freeCount, int coins, int price);

    // The reminder only nudges towards a power-up the player can comfortably pay for, so it asks
    // for strictly more coins than the price, while buying is allowed at exactly the price.
    static bool IsAffordableForReminder(bool buttonShown, int freeCount, int coins, int price);

    enum class ReminderTarget { Nothing, Hint, SecondPowerUp, Rewarded };

    // secondAffordable: shuffle, or reveal under the falling-words mechanic. Both affordable is
    // an even draw from random.
    static ReminderTarget ChooseReminderTarget(bool hintAffordable, bool secondAffordable, bool rewardedShown,
                                               Engine::Random& random);

    // The price as the badge shows it.
    static std::string PriceText(int price) { return std::to_string(price); }
};

}  // namespace GameSystem::UI::Footer

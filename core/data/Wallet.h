#pragma once

#include <functional>

#include "core/data/PlayerStore.h"

namespace Core::Data {

// The ticket companion on the data manager's object, as far as the data manager needs it.
class ITicketSystemCompanion {
public:
    virtual ~ITicketSystemCompanion() = default;
    // A ticket was just spent: keep the refill start if none is kept and start the count-down.
    virtual void TicketConsumed() = 0;
};

// What the player holds and spends.
enum class Stock { Coins, Hints, Shuffles, Reveals, Tickets };

// Every change to the player's coins, power-up stocks and tickets, one table for all of them: the
// record changes the amount by the stock's rule (StockRules.h), then the record is saved under the
// stock's tag, then the "shown values changed" notice goes out.
class Wallet {
public:
    Wallet(PlayerStore& store, std::function<void()> shownValuesChanged)
        : store(store), shownValuesChanged(std::move(shownValuesChanged)) {}

    int Count(Stock stock) const;
    // notify false saves without the notice (a ticket refill the ticket system shows itself).
    void Add(Stock stock, int amount, bool notify = true);
    // Coins: amount is spent only when the balance holds it (the save and notice happen anyway).
    // Power-ups and tickets: amount is taken off one at a time.
    void Decrease(Stock stock, int amount);

    bool IsTicketsFull() const;
    // One ticket off; tickets hears of it before the save, so the refill start is kept with it.
    void ConsumeTicket(ITicketSystemCompanion* tickets);

private:
    PlayerStore& store;
    std::function<void()> shownValuesChanged;
};

}  // namespace Core::Data

#include "core/data/Wallet.h"

#include <array>
#include <string_view>

#include "core/data/Constants.h"
#include "core/data/SaveSources.h"

namespace Core::Data {

namespace {

// One row per stock, in the order of Stock. The record moves the amount by the stock's StockRule.
struct StockRow {
    Stock stock;
    int (Player::*count)() const;
    void (*add)(Player&, int);
    void (*decrease)(Player&, int);
    std::string_view increased;
    std::string_view decreased;
};

constexpr std::array<StockRow, 5> kStocks{{
    {Stock::Coins, &Player::GetCoins, [](Player& p, int n) { p.AddCoins(n); },
     [](Player& p, int n) { p.CoinsSpent(n); }, SaveSource::CoinIncreased, SaveSource::CoinDecreased},
    {Stock::Hints, &Player::GetHintCount, [](Player& p, int n) { p.AddHintCount(n); },
     [](Player& p, int n) {
         for (int i = 0; i < n; ++i) p.DecreaseHintCount();
     },
     SaveSource::HintIncreased, SaveSource::HintDecreased},
    {Stock::Shuffles, &Player::GetShuffleCount, [](Player& p, int n) { p.AddShuffleCount(n); },
     [](Player& p, int n) {
         for (int i = 0; i < n; ++i) p.DecreaseShuffleCount();
     },
     SaveSource::ShuffleIncreased, SaveSource::ShuffleDecreased},
    {Stock::Reveals, &Player::GetRevealCount, [](Player& p, int n) { p.AddRevealCount(n); },
     [](Player& p, int n) {
         for (int i = 0; i < n; ++i) p.DecreaseRevealCount();
     },
     SaveSource::RevealIncreased, SaveSource::RevealDecreased},
    {Stock::Tickets, &Player::GetTickets, [](Player& p, int n) { p.IncreaseTickets(n); },
     [](Player& p, int n) {
         for (int i = 0; i < n; ++i) p.ConsumeTicket();
     },
     SaveSource::TicketsIncreased, SaveSource::TicketsDecreased},
}};

constexpr bool RowsInStockOrder() {
    for (size_t i = 0; i < kStocks.size(); ++i)
        if (static_cast<size_t>(kStocks[i].stock) != i) return false;
    return true;
}
static_assert(RowsInStockOrder(), "kStocks is indexed by Stock");

const StockRow& Row(Stock stock) {
    return kStocks[static_cast<size_t>(stock)];
}

}  // namespace

int Wallet::Count(Stock stock) const {
    return (store.Record().*Row(stock).count)();
}

void Wallet::Add(Stock stock, int amount, bool notify) {
    const StockRow& row = Row(stock);
    store.Change(row.increased, [&](Player& p) { row.add(p, amount); });
    if (notify) shownValuesChanged();
}

void Wallet::Decrease(Stock stock, int amount) {
    const StockRow& row = Row(stock);
    store.Change(row.decreased, [&](Player& p) { row.decrease(p, amount); });
    shownValuesChanged();
}

bool Wallet::IsTicketsFull() const {
    return store.Record().GetTickets() == Constants::MaxTicketsCount();
}

void Wallet::ConsumeTicket(ITicketSystemCompanion* tickets) {
    store.Change(Row(Stock::Tickets).decreased, [&](Player& p) {
        p.ConsumeTicket();
        if (tickets) tickets->TicketConsumed();
    });
    shownValuesChanged();
}

}  // namespace Core::Data

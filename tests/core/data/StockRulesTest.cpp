// How the amounts the player owns move: the stored range is never left by wrapping, coins and
// tickets never go below zero, coins are spent only when there are enough, tickets stop at the
// maximum without cutting a stock kept above it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/data/StockRules.h"

namespace {

using Core::Data::StockRule;
namespace StockRules = Core::Data::StockRules;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// Far outside 32 bits, with its low 32 bits all zero. Code that narrowed the amount before adding
// would turn 240 coins plus this into 240 instead of kMax.
constexpr int64_t kHuge = int64_t{1} << 50;

// The stock before the call, the amount applied and the stock expected after it. The rule is held
// by reference, so it must outlive the table.
struct Case {
    const char* what;
    const StockRule& rule;
    int32_t stock;
    int64_t amount;
    int32_t expected;
};

TEST(StockRulesTest, AdditionsSaturateAndKeepEachStocksFloorAndCap) {
    // Passed for each rule, but only tickets heed it: coins go from 240 to 300, well past 5.
    constexpr int32_t kTicketMax = 5;
    // Tickets show the cap from both sides: 3 + 4 would be 7 and stops at 5, while a stock of 8
    // stays 8 instead of dropping to 5.
    const Case cases[] = {
        {"coins add", StockRules::Coins, 240, 60, 300},
        {"coins stop at the top", StockRules::Coins, kMax - 1, 10, kMax},
        {"a huge reward pays the most there is", StockRules::Coins, 240, kHuge, kMax},
        {"a negative addition stops at zero", StockRules::Coins, 240, -1000, 0},
        {"power-ups stop at the top", StockRules::PowerUp, kMax, 1, kMax},
        {"power-ups have no floor", StockRules::PowerUp, 1, -3, -2},
        {"power-ups stop at the bottom", StockRules::PowerUp, kMin + 1, -kHuge, kMin},
        {"tickets stop at the maximum", StockRules::Tickets, 3, 4, kTicketMax},
        {"a huge refill stops at the maximum", StockRules::Tickets, 0, kHuge, kTicketMax},
        {"a stock above the maximum is not cut", StockRules::Tickets, 8, 1, 8},
        {"a negative refill takes nothing", StockRules::Tickets, 3, -2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StockRules::Added(c.rule, c.stock, c.amount, kTicketMax), c.expected);
    }
}

TEST(StockRulesTest, DecreasesNeverTakeWhatIsNotThere) {
    // Coins refuse a spend they cannot cover, so 99 - 100 leaves 99, whereas a negative addition
    // above is cut off at zero. Power-ups have no such check and go from 0 to -1, so callers must
    // make sure there is one to spend.
    const Case cases[] = {
        {"coins are spent", StockRules::Coins, 240, 100, 140},
        {"the whole balance can be spent", StockRules::Coins, 100, 100, 0},
        {"more than the balance spends nothing", StockRules::Coins, 99, 100, 99},
        {"a negative spend changes nothing", StockRules::Coins, 99, -5, 99},
        {"a ticket is spent", StockRules::Tickets, 2, 1, 1},
        {"no ticket, nothing spent", StockRules::Tickets, 0, 1, 0},
        {"a power-up is spent", StockRules::PowerUp, 2, 1, 1},
        {"power-ups are checked by the caller, not here", StockRules::PowerUp, 0, 1, -1},
        {"power-ups stop at the bottom", StockRules::PowerUp, kMin, 1, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StockRules::Decreased(c.rule, c.stock, c.amount), c.expected);
    }
}

}  // namespace

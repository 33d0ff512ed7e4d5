#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/utils/Saturating.h"

namespace Core::Data {

// How an amount the player owns moves. One rule per kind of stock, written once here: every sum
// stops at the ends of the stored 32-bit range instead of wrapping.
struct StockRule {
    // An addition never leaves the stock below zero, and a decrease larger than the stock (or
    // negative) changes nothing.
    bool neverBelowZero = false;
    // An addition stops at the maximum, yet never takes away: a stock above today's maximum (kept
    // from an older one) stays as it is.
    bool capped = false;
};

namespace StockRules {

inline constexpr StockRule Coins{.neverBelowZero = true};
// Hints, shuffles, reveals: no floor, because the footer checks the stock before it spends one.
inline constexpr StockRule PowerUp{};
inline constexpr StockRule Tickets{.neverBelowZero = true, .capped = true};

constexpr int32_t Added(const StockRule& rule, int32_t stock, int64_t amount,
                        int32_t maximum = std::numeric_limits<int32_t>::max()) {
    int32_t sum = Utils::SaturatingAdd(stock, amount);
    if (rule.capped) sum = std::max(std::min(sum, maximum), stock);
    if (rule.neverBelowZero) sum = std::max<int32_t>(sum, 0);
    return sum;
}

constexpr int32_t Decreased(const StockRule& rule, int32_t stock, int64_t amount) {
    if (!rule.neverBelowZero) return Utils::SaturatingAdd(stock, -amount);
    if (amount < 0 || stock < amount) return stock;
    return static_cast<int32_t>(stock - amount);
}

}  // namespace StockRules

}  // namespace Core::Data

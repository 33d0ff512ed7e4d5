#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Core::Utils {

// The one rule for amounts the player owns (coins, power-ups, tickets, counters): a sum or a
// product past the range of the stored 32-bit value stops at its end instead of wrapping, so a
// huge reward pays the most there is rather than nothing or a negative balance.
constexpr int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

constexpr int32_t SaturatingAdd(int32_t value, int64_t amount) {
    // Any amount past 2^40 saturates alike; held there, the 64-bit sum cannot overflow.
    constexpr int64_t kFar = int64_t{1} << 40;
    return ClampToInt32(static_cast<int64_t>(value) + std::clamp<int64_t>(amount, -kFar, kFar));
}

constexpr int32_t SaturatingMultiply(int32_t value, int32_t factor) {
    return ClampToInt32(static_cast<int64_t>(value) * factor);
}

}  // namespace Core::Utils

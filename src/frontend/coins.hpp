#pragma once
// Coin sums: a balance never overflows, it stops at the largest int (and
// never goes below 0).

#include <algorithm>
#include <cstdint>
#include <limits>

namespace frontend {

inline int AddCoins(int balance, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace frontend

#pragma once
// Coin arithmetic on the stored 32-bit counters. A counter that would pass the largest stored
// value stays at it instead of wrapping round to a negative balance.

#include <cstdint>
#include <limits>

namespace hh {

struct CoinCount {
  static int plus(int count, int amount) { return clamp(std::int64_t{count} + amount); }

 private:
  static int clamp(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
  }
};

}  // namespace hh

// Running sums of the player's balances saturate at the int range: a rich
// player's gold must never wrap round to a debt.
#pragma once
#include <cstdint>
#include <limits>

inline int32_t SaturatingAdd(int32_t a, int64_t b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

inline int32_t SaturatingMul(int32_t a, int64_t b) {
  long double product = static_cast<long double>(a) * static_cast<long double>(b);
  if (product > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (product < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(a * b);
}

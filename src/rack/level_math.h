#pragma once
// Whole-number helpers of the level tables.
#include <cstdint>

namespace rack {

// floor(a / b) for b > 0, also for negative a (level 0 and below never
// occur in play, but the tables stay well defined there).
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Raised to lo first, then capped at hi, so hi wins when hi < lo.
constexpr std::int64_t clamp_count(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

// The rack's fixed measures, in the rack frame.
inline constexpr double kRackHeight = 4.92;
inline constexpr double kRackWidth = 4.35;
inline constexpr double kDeviceGap = 0.08;
inline constexpr double kDeviceDepth = 0.23;

}  // namespace rack

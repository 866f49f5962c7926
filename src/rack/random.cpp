#include "src/rack/random.h"

void LevelRandom::seed(std::uint64_t value) {
  state_ = 0;
  inc_ = (value << 1u) | 1u;
  next_u32();
  state_ += 0x853c49e6748fea9bULL ^ value;
  next_u32();
}

std::uint32_t LevelRandom::next_u32() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int64_t LevelRandom::randi_range(std::int64_t lo, std::int64_t hi) {
  // A range of one value still takes its draw, so the number of draws
  // depends only on how many picks were made, never on their sizes.
  if (hi <= lo) {
    next_u32();
    return lo;
  }
  auto span = static_cast<std::uint64_t>(hi - lo) + 1u;
  if (span > 0xFFFFFFFFull) {
    std::uint64_t v = (static_cast<std::uint64_t>(next_u32()) << 32) | next_u32();
    return lo + static_cast<std::int64_t>(v % span);
  }
  // Rejection sampling keeps every value equally likely.
  auto bound = static_cast<std::uint32_t>(span);
  std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
  for (;;) {
    std::uint32_t r = next_u32();
    if (r >= threshold) return lo + static_cast<std::int64_t>(r % bound);
  }
}

double LevelRandom::randf_range(double lo, double hi) {
  // 32 bits over the closed interval [0, 1].
  double t = static_cast<double>(next_u32()) / 4294967295.0;
  return lo + (hi - lo) * t;
}

#pragma once
// The level generator's pseudo-random sequence: PCG32 with our own range
// mapping, so a seed gives the same draws on every compiler and library.
#include <cstdint>

class LevelRandom {
 public:
  void seed(std::uint64_t value);
  std::uint32_t next_u32();
  // Uniform whole number from lo to hi, both included (lo when hi <= lo).
  // Every call draws at least once.
  std::int64_t randi_range(std::int64_t lo, std::int64_t hi);
  // Uniform float from lo to hi, both included.
  double randf_range(double lo, double hi);

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bULL;
  std::uint64_t inc_ = 0xda3e39cb94b95bdbULL;
};

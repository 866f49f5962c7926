#pragma once
// Our own random numbers: the same seed paints the same picture on every
// machine and library version (std:: distributions promise no such thing).
#include <cstdint>

namespace paint {

inline uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
inline uint32_t hash2(int x, int y, uint32_t seed) {
  return hash32(uint32_t(x) * 0x9E3779B1u ^ hash32(uint32_t(y) + seed * 0x85EBCA77u));
}
inline uint32_t hash3(int x, int y, int z, uint32_t seed) { return hash2(x, int(hash2(y, z, seed)), seed); }
// [0,1)
inline float hash_unit(uint32_t h) { return float(h >> 8) * (1.f / 16777216.f); }

// SplitMix64.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x2545F4914F6CDD1Dull + 1) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float uniform() { return float(next() >> 40) * (1.f / 16777216.f); }
  float uniform(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo)); }  // [lo, hi)
  bool chance(float p) { return uniform() < p; }

 private:
  uint64_t state_;
};

}  // namespace paint

#pragma once
// Seeded gradient noise and the fractal sums built from it.
#include <cstdint>

namespace paint {

class Noise {
 public:
  explicit Noise(uint32_t seed) : seed_(seed) {}
  // Smooth gradient noise, roughly in [-1, 1].
  float gradient(float x, float y) const;
  // Fractal sum of gradient noise, normalised to roughly [-1, 1]; each octave is
  // rotated so the lattice never lines up into visible grid streaks.
  float fbm(float x, float y, int octaves, float gain = 0.5f, float lacunarity = 2.03f) const;
  // Sharp crests in [0, 1]: mountain ridges, dust lanes, lead-like veins.
  float ridged(float x, float y, int octaves, float gain = 0.5f, float lacunarity = 2.03f) const;
  // 1-D convenience: a line through the 2-D field.
  float fbm1(float x, int octaves, float gain = 0.5f) const { return fbm(x, 17.31f, octaves, gain); }

 private:
  uint32_t seed_;
};

}  // namespace paint

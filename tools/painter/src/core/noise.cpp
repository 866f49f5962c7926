/*
 * Computes repeatable gradient noise by hashing lattice corners to directions, and builds fractal
 * sums from it. fbm and ridged both call gradient once per octave, rotating, scaling and shifting
 * the point in between. The sole shared state is a constant direction table, so calls from several
 * threads do not disturb each other.
 */
#include "core/noise.hpp"

#include <array>
#include <cmath>

#include "core/rng.hpp"

namespace paint {
namespace {

struct Dirs {
  std::array<float, 64> v{};
  Dirs() {
    for (int i = 0; i < 32; ++i) {
      // The half step keeps directions off the axes: the first is at 5.625 degrees, not 0.
      float a = 6.2831853f * (float(i) + 0.5f) / 32.f;
      v[size_t(2 * i)] = std::cos(a);
      v[size_t(2 * i + 1)] = std::sin(a);
    }
  }
};
const Dirs& dirs() {
  static const Dirs d;
  return d;
}
// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
inline float fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

}  // namespace

float Noise::gradient(float x, float y) const {
  const auto& d = dirs().v;
  // floor, unlike truncation, also works left of zero: -0.25 lies in cell -1 at offset 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  auto corner = [&](int cx, int cy, float dx, float dy) {
    uint32_t h = (hash2(ix + cx, iy + cy, seed_) >> 7) & 31u;
    return d[2 * h] * dx + d[2 * h + 1] * dy;
  };
  float n00 = corner(0, 0, tx, ty), n10 = corner(1, 0, tx - 1.f, ty);
  float n01 = corner(0, 1, tx, ty - 1.f), n11 = corner(1, 1, tx - 1.f, ty - 1.f);
  float u = fade(tx), v = fade(ty);
  float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
  return 1.4142f * (a + (b - a) * v);
}

float Noise::fbm(float x, float y, int octaves, float gain, float lacunarity) const {
  float sum = 0.f, amp = 1.f, norm = 0.f;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * gradient(x, y);
    norm += amp;
    float nx = 0.8f * x - 0.6f * y, ny = 0.6f * x + 0.8f * y;
    // Gradient noise is zero at lattice points. Without the shift the origin would stay on one in
    // every octave and leave a flat spot.
    x = nx * lacunarity + 19.19f;
    y = ny * lacunarity + 7.73f;
    amp *= gain;
  }
  return sum / norm;
}

float Noise::ridged(float x, float y, int octaves, float gain, float lacunarity) const {
  float sum = 0.f, amp = 1.f, norm = 0.f, weight = 1.f;
  for (int o = 0; o < octaves; ++o) {
    float n = 1.f - std::fabs(gradient(x, y));
    n *= n;
    sum += amp * n * weight;
    norm += amp;
    weight = n < 1.f ? n : 1.f;
    // The previous octave's crest sets the weight, between 0.5 and 1, so detail gathers on ridges
    // and fades in valleys: n = 0.2 gives 0.6.
    weight = 0.5f + 0.5f * weight;
    float nx = 0.8f * x - 0.6f * y, ny = 0.6f * x + 0.8f * y;
    x = nx * lacunarity + 11.41f;
    y = ny * lacunarity + 3.17f;
    amp *= gain;
  }
  return sum / norm;
}

}  // namespace paint

/*
 * Paints a reflection into the rows below the waterline, so it must run once the scene above is
 * finished; paint_aurora calls it after the stars and before bloom. For a pixel dy below the
 * waterline it samples the canvas dy above it, shifted by noise that grows toward the bottom edge,
 * then blends the result with the deep colour. The work is split into bands of rows shared among
 * the canvas's threads.
 */
#include "core/water.hpp"

#include <algorithm>
#include <cmath>

#include "core/noise.hpp"

namespace paint {

void reflect_water(Canvas& c, const WaterStyle& s) {
  const Noise waves(s.seed);
  const int first = std::max(0, int(std::floor(s.waterline)));
  const float span = std::max(1.f, float(c.height) - s.waterline);
  const float H = float(c.height);
  // Rows below the waterline only read rows above it, so bands are independent.
  for_each_band(c.height - first, c.threads, [&](int b0, int b1) {
    for (int y = first + b0; y < first + b1; ++y) {
      float dy = float(y) + 0.5f - s.waterline;
      if (dy <= 0.f) continue;
      float near = clamp01(dy / span);
      float persp = H / dy;  // distance into the picture
      // At the horizon calm water has amp 0 and choppy water 0.3; both approach 1 at the bottom
      // edge.
      float amp = mixf(smoothstep(0.f, 0.08f, near) * 0.4f + 0.6f * near, 0.3f + 0.7f * near, s.choppy);
      float reflect = mixf(s.reflect_far, s.reflect_near, std::pow(near, 0.6f));
      for (int x = 0; x < c.width; ++x) {
        float wx = (float(x) - 0.5f * float(c.width)) / dy * 0.9f * s.wave_scale;
        float wz = persp * 3.f * s.wave_scale;
        float nh = waves.fbm(wx * 0.35f, wz, 3);
        float nv = waves.fbm(wx * 0.5f + 40.f, wz * 1.3f, 3);
        float sx = float(x) + 0.5f + nh * s.ripple_px * amp * 2.f;
        float sy = s.waterline - dy + nv * s.wave_px * amp * 2.f;
        Rgb acc;
        const int taps = s.streak_px > 0.f ? 5 : 1;
        for (int t = 0; t < taps; ++t) {
          float off = taps > 1 ? (float(t) / float(taps - 1) - 0.5f) * s.streak_px * (0.3f + near) : 0.f;
          // The cap holds the sampling point at least half a pixel above the waterline, so wobble
          // and smear cannot aim it at rows being rewritten.
          acc += c.sample(sx, std::min(sy + off, s.waterline - 0.5f));
        }
        acc = acc / float(taps);
        c.at(x, y) = lerp(s.deep, acc * s.tint, reflect);
      }
    }
  });
}

}  // namespace paint

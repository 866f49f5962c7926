// A flat graphic poster: bands of sky, a striped sun, layered hills, birds.
// Flat colours and no dither, so the PNG stays small.
#include <algorithm>
#include <cmath>

#include "core/noise.hpp"
#include "core/profile.hpp"
#include "core/rng.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
  float ex = px - (ax + dx * t), ey = py - (ay + dy * t);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

void paint_poster(Canvas& c, const PosterLook& L) {
  const float W = float(c.width), H = float(c.height);
  const Noise n(L.seed);
  Rng rng(L.seed);
  Profile hills[5];
  for (int i = 0; i < 5; ++i) {
    float base = 0.56f + 0.095f * float(i), amp = 0.07f + 0.02f * float(i);
    float freq = rng.uniform(0.9f, 1.8f), off = rng.uniform(0.f, 30.f);
    hills[i] = Profile(c.width, c.height, [&, base, amp, freq, off](float u) {
      // The furthest layer is a range of peaks, the rest are rolling hills.
      if (i == 0) return base - 0.02f - 0.09f * n.ridged(u * 2.2f + off, 3.f, 3, 0.45f);
      return base - amp * (0.5f + 0.5f * n.fbm(u * freq + off, float(i), 3, 0.4f));
    });
  }
  struct Bird {
    float x, y, span;
  };
  std::vector<Bird> birds;
  for (int i = 0; i < L.birds; ++i)
    birds.push_back({(L.sun_x + rng.uniform(-0.25f, 0.3f)) * W, (L.sun_y + rng.uniform(-0.2f, 0.02f)) * H,
                     H * rng.uniform(0.012f, 0.022f)});
  const float sx = L.sun_x * W, sy = L.sun_y * H, sr = L.sun_size * H;

  paint_pixels(c, 3, [&](float x, float y) {
    float v = y / H;
    int band = v < 0.16f ? 0 : (v < 0.3f ? 1 : (v < 0.42f ? 2 : 3));
    Rgb col = L.sky_bands[band];
    float d = std::sqrt((x - sx) * (x - sx) + (y - sy) * (y - sy));
    // Halo rings around the sun.
    for (int ring = 2; ring >= 1; --ring)
      if (d < sr * (1.f + 0.16f * float(ring))) col = lerp(col, L.sun_bottom, 0.14f);
    if (d < sr) {
      float t = (y - (sy - sr)) / (2.f * sr);
      Rgb sun = t < 0.5f ? L.sun_top : L.sun_bottom;
      // The lower half is cut by stripes that widen toward the bottom.
      bool cut = t > 0.5f && fract((t - 0.5f) * 10.f) < (t - 0.5f) * 1.8f + 0.08f;
      if (!cut) col = sun;
    }
    for (const Bird& b : birds) {
      float dl = segment_distance(x, y, b.x - b.span, b.y - b.span * 0.4f, b.x, b.y);
      float dr = segment_distance(x, y, b.x + b.span, b.y - b.span * 0.4f, b.x, b.y);
      if (std::min(dl, dr) < H * 0.0022f) col = L.hills[4];
    }
    for (int i = 0; i < 5; ++i)
      if (y >= hills[i].v_at(x) * H) col = L.hills[i];
    return col;
  });
}

}  // namespace paint

// Pine ridges in morning fog: each ridge paler than the one before, fog lying
// in the valleys, and rays of light fanning from a sun low in the haze.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/noise.hpp"
#include "core/profile.hpp"
#include "core/rng.hpp"
#include "core/sky.hpp"
#include "core/trees.hpp"
#include "scenes/scenes.hpp"

namespace paint {

void paint_forest(Canvas& c, const ForestLook& L) {
  const float W = float(c.width), H = float(c.height);
  const Noise n(L.seed), fog_n(L.seed * 3u + 7u);
  // Each ridge draws its frequency and offset from this one generator, so an extra draw changes
  // every later ridge.
  Rng rng(L.seed);
  const Sun sun{L.sun_x * W, L.sun_y * H, L.sun_size * H, L.sun_disc, L.sun_glow, 0.45f * H, false};

  struct Ridge {
    Profile ground;
    TreeLine trees;
    Rgb colour;
    float depth;
  };
  // Filled from far to near; the pixel loop relies on that order to paint near ridges over far
  // ones.
  std::vector<Ridge> ridges;
  for (int i = 0; i < L.layers; ++i) {
    // The max avoids 0 / 0 with a single layer, which then gets t = 0 and looks like the farthest
    // ridge.
    float t = float(i) / float(std::max(1, L.layers - 1));
    float base = mixf(0.42f, 0.95f, std::pow(t, 1.1f));
    float amp = mixf(0.06f, 0.12f, t), freq = rng.uniform(0.8f, 1.6f), off = rng.uniform(0.f, 50.f);
    Ridge r;
    r.depth = t;
    // The numbers are copied but i and n are held by reference, so this function is only good
    // while the loop runs.
    r.ground = Profile(c.width, c.height, [&, base, amp, freq, off](float u) {
      return base - amp * (0.5f + 0.5f * n.fbm(u * freq + off, float(i) * 3.f, 4));
    });
    TreeStyle ts;
    // Squaring t keeps trees small until the front: t = 0.5 gives 0.055 H, t = 1 gives 0.13 H.
    ts.height_px = H * mixf(0.03f, 0.13f, t * t);
    ts.spacing_px = ts.height_px * 0.22f;
    ts.density = 0.9f;
    ts.slender = 0.17f;
    // The trees stand on the ground profile, so it has to be built first.
    r.trees = TreeLine(r.ground, c.width, c.height, L.seed + 20u + uint32_t(i), ts);
    r.colour = mix_perceptual(L.fog, L.near, std::pow(t, 0.8f) * 0.92f + 0.08f);
    ridges.push_back(std::move(r));
  }

  paint_pixels(c, 1, [&](float x, float y) {
    float v = y / H;
    Rgb col = L.sky.at(clamp01(v / 0.6f)) + sun.halo(x, y);
    float disc = sun.disc_coverage(x, y);
    if (disc > 0.f) col = lerp(col, sun.disc_colour(x, y, n), disc * 0.8f);
    // Rays: light through the fog, broken into shafts by the trees upstream.
    float ang = std::atan2(y - sun.y, x - sun.x);
    // The noise depends on the angle alone, so each shaft is a straight line out of the sun. The
    // jump of atan2 lies level with the sun, where the last factor of rays is zero.
    float shafts = 0.5f + 0.5f * fog_n.fbm(ang * 9.f, 3.f, 4);
    float rays = L.rays * std::pow(shafts, 3.f) * std::exp(-sun.distance(x, y) / (H * 0.7f)) * smoothstep(0.f, H * 0.1f, y - sun.y);
    Rgb ray_light = sun.glow * rays;
    for (const Ridge& r : ridges) {
      float cov = std::max(r.ground.coverage(x, y), r.trees.coverage(x, y));
      if (cov <= 0.f) continue;
      // Trees rise above the ground line, so below is 0 for them and they take only about 6% of
      // the fog's strength; it is full 0.12 H further down.
      float below = std::max(0.f, r.ground.below_px(x, y)) / H;
      Rgb wood = r.colour * (1.f + 0.1f * n.fbm(x / H * 30.f, y / H * 30.f, 3) * r.depth);
      float fog = smoothstep(-0.02f, 0.12f, below) * (0.85f - 0.55f * r.depth) * (1.f - smoothstep(0.6f, 1.f, r.depth) * 0.8f);
      fog *= 0.7f + 0.3f * fog_n.fbm(x / H * 2.5f, y / H * 9.f, 3);
      wood = lerp(wood, L.fog + sun.halo(x, y) * 0.4f, fog);
      wood += sun.halo(x, y) * (0.25f * (1.f - r.depth));
      col = lerp(col, wood, cov);
      // A nearer ridge then covers this light along with the ridge it was added to, and the front
      // ridge, at depth 1, adds none.
      col += ray_light * (0.35f * (1.f - r.depth));  // air in front of this ridge
    }
    return col + ray_light * 0.35f;
  });
  bloom(c, 0.75f, H * 0.03f, 0.3f);
}

}  // namespace paint

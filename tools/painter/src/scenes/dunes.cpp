// Sand dunes under a low sun: each crest divides a lit face from a shadowed
// slip face, wind ripples run across the lit sand, far dunes fade into haze.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/noise.hpp"
#include "core/profile.hpp"
#include "core/rng.hpp"
#include "core/sky.hpp"
#include "core/stars.hpp"
#include "scenes/scenes.hpp"

namespace paint {

void paint_dunes(Canvas& c, const DunesLook& L) {
  const float W = float(c.width), H = float(c.height);
  const Noise n(L.seed), ripple_n(L.seed * 5u + 9u);
  Rng rng(L.seed);
  const float toward = L.sun_x >= 0.5f ? 1.f : -1.f;  // the side the light comes from
  const Sun sun{L.sun_x * W, L.sun_y * H, L.sun_size * H, L.sun_disc, L.sun_glow, 0.4f * H, false};

  struct Dune {
    Profile crest;
    float depth;
  };
  std::vector<Dune> dunes;
  for (int i = 0; i < L.layers; ++i) {
    float t = L.layers == 1 ? 1.f : float(i) / float(L.layers - 1);
    float base = mixf(L.horizon + 0.02f, 0.92f, std::pow(t, 0.8f));
    float amp = mixf(0.05f, 0.2f, t) * rng.uniform(0.8f, 1.2f);
    float freq = mixf(2.5f, 0.9f, t) * rng.uniform(0.8f, 1.2f), off = rng.uniform(0.f, 60.f);
    Dune d;
    d.depth = t;
    d.crest = Profile(c.width, c.height, [&, base, amp, freq, off](float u) {
      // Crests are sharp, troughs are round: a ridged shape over a gentle swell.
      float sharp = n.ridged(u * freq + off, float(i) * 5.f, 3, 0.35f);
      float swell = 0.5f + 0.5f * n.fbm(u * freq * 0.5f + off, 40.f, 3);
      return base - amp * (0.65f * sharp * sharp + 0.35f * swell);
    });
    dunes.push_back(std::move(d));
  }

  paint_pixels(c, 1, [&](float x, float y) {
    float v = y / H;
    Rgb col = L.sky.at(clamp01(v / L.horizon)) + sun.halo(x, y);
    float disc = sun.disc_coverage(x, y);
    if (disc > 0.f) col = lerp(col, sun.disc_colour(x, y, n), disc);
    for (const Dune& d : dunes) {
      float cov = d.crest.coverage(x, y);
      if (cov <= 0.f) continue;
      float below = std::max(0.f, d.crest.below_px(x, y));
      // The face under a crest leans the way the crest falls; sample the crest
      // a little further along so faces sweep down diagonally.
      // Deeper below the crest the surface follows the dune's broader shape.
      float s = d.crest.slope_over(x + toward * below * mixf(0.9f, 0.4f, L.soft), 1.f + below * 0.8f * L.soft);
      float facing = s * toward;
      float lit = smoothstep(-0.04f - 0.2f * L.soft, 0.08f + 0.3f * L.soft, facing);
      lit *= 0.6f + 0.4f * smoothstep(0.f, H * 0.15f, below + H * 0.02f);
      Rgb sand = mix_perceptual(L.shade, L.lit, lit);
      // Wind ripples: fine curved lines, only visible in the light.
      float rip = std::sin(x / H * 260.f + y / H * 900.f * (1.3f - d.depth) + 6.f * ripple_n.fbm(x / H * 8.f, y / H * 8.f, 3));
      sand *= 1.f + 0.08f * rip * lit * (0.3f + 0.7f * d.depth);
      sand *= 1.f + 0.06f * ripple_n.fbm(x / H * 40.f, y / H * 40.f, 3);
      // Bright rim along the crest where the sun skims it.
      sand += L.sun_glow * (0.6f * std::exp(-below / 2.f) * lit);
      float haze = std::pow(1.f - d.depth, 1.6f) * 0.75f;
      sand = lerp(sand, L.haze + sun.halo(x, y) * 0.4f, haze);
      col = lerp(col, sand, cov);
    }
    return col;
  });
  if (L.stars > 0) {
    StarStyle st;
    st.count = L.stars;
    scatter_stars(c, L.seed + 1u, st, [&](float x, float y) {
      float land = 0.f;
      for (const Dune& d : dunes) land = std::max(land, d.crest.coverage(x, y));
      return (1.f - land) * (1.f - smoothstep(0.2f, 0.9f, y / H / L.horizon));
    });
  }
  bloom(c, 0.7f, H * 0.02f, 0.35f);
}

}  // namespace paint

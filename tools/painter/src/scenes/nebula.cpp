// Emission nebula: domain-warped gas in two or three colours, threaded by
// dark dust, over a starfield. Optionally a galactic band over a landscape.
#include <algorithm>
#include <cmath>

#include "core/noise.hpp"
#include "core/profile.hpp"
#include "core/rng.hpp"
#include "core/stars.hpp"
#include "core/trees.hpp"
#include "scenes/scenes.hpp"

namespace paint {

// Paints warped gas, dims it with dust and lays an optional dark landscape over it, then adds a
// field of stars, a few bright ones and a final bloom. The same envelope and dust functions shape
// the gas and thin the star field, so stars fade in the lanes that darken the gas. The land mask
// keeps both kinds of star off the ridge. Bloom runs last so that the stars glow too.
void paint_nebula(Canvas& c, const NebulaLook& L) {
  const float W = float(c.width), H = float(c.height);
  const Noise n(L.seed), dust_n(L.seed * 13u + 5u);
  Rng rng(L.seed);
  const float ox = rng.uniform(0.f, 50.f), oy = rng.uniform(0.f, 50.f);
  // Both axes are measured in picture heights, so the horizontal focus is scaled by the aspect
  // ratio: 0.5 on a 1600 by 800 canvas becomes 1.0.
  const float fx = L.focus_x * W / H, fy = L.focus_y;
  const float ca = std::cos(L.band_angle), sa = std::sin(L.band_angle);

  auto envelope = [&](float u, float v) {
    float wob = 0.5f + 0.5f * n.fbm(u * 1.2f + 30.f, v * 1.2f, 3);
    if (L.band) {
      // Distance from the line through the focus at band_angle; the position along that line drops
      // out, so the band never ends inside the picture.
      float across = (u - fx) * sa - (v - fy) * ca;
      float w = L.spread * (0.6f + 0.8f * wob);
      return std::exp(-(across / w) * (across / w));
    }
    float dx = (u - fx) / L.spread, dy = (v - fy) / L.spread;
    return std::exp(-(dx * dx + dy * dy) * 1.3f) * (0.55f + 0.9f * wob);
  };
  auto dust = [&](float u, float v) {
    float px = u * 2.2f + ox, py = v * 2.2f + oy;
    float lanes = dust_n.ridged(px * 1.4f, py * 1.4f, 5);
    return smoothstep(0.45f, 0.85f, lanes) * L.dust * smoothstep(0.05f, 0.5f, envelope(u, v));
  };
  const Profile ground(c.width, c.height, [&](float u) {
    return L.horizon - 0.05f * (0.5f + 0.5f * n.fbm(u * 1.3f + 9.f, 4.f, 5)) - 0.03f * n.ridged(u * 3.f, 1.f, 4);
  });
  TreeLine pines;
  if (L.trees) {
    TreeStyle ts;
    ts.height_px = H * 0.05f;
    ts.spacing_px = ts.height_px * 0.5f;
    ts.density = 0.45f;
    pines = TreeLine(ground, c.width, c.height, L.seed + 8u, ts);
  }
  auto land = [&](float x, float y) {
    // Without a horizon neither ground nor pines are consulted, so trees has no effect then.
    if (L.horizon <= 0.f) return 0.f;
    return std::max(ground.coverage(x, y), L.trees ? pines.coverage(x, y) : 0.f);
  };

  paint_pixels(c, 1, [&](float x, float y) {
    float u = x / H, v = y / H;
    float px = u * 1.6f + ox, py = v * 1.6f + oy;
    // A gentle warp keeps the gas flowing without turning it into marble.
    float q1 = n.fbm(px, py, 5), q2 = n.fbm(px + 5.2f, py + 1.3f, 5);
    float f = n.fbm(px + 1.3f * q1, py + 1.3f * q2, 7, 0.55f);
    float env = envelope(u, v);
    float cloud = clamp01(0.5f + 0.9f * f);
    // Noise and envelope are summed before the threshold: a cloud of 0.5 gives 0.925 where env is
    // 1 but 0.375 where it is 0, barely past the 0.3 where gas begins.
    float dens = smoothstep(0.3f, 1.05f, cloud * 0.75f + env * 0.55f) * L.density;
    float wisps = n.ridged(px * 2.2f + q1, py * 2.2f + q2, 6);
    dens *= 0.45f + 0.75f * wisps * wisps;
    float hue = smoothstep(-0.35f, 0.35f, n.fbm(px * 0.6f + 20.f, py * 0.6f, 3) + 0.4f * q2);
    // The fourth power holds the core colour back to the thickest gas: at dens 0.5 its weight is
    // about 0.04, against 0.30 for the gas colour.
    Rgb gas = lerp(L.gas_a, L.gas_b, hue) * (std::pow(dens, 1.4f) * 0.8f) + L.core * (std::pow(dens, 4.f) * 0.7f);
    Rgb col = L.background * (1.f + 4.f * env) + gas;
    // Applied before the land is blended in, so dust darkens gas and background but not the ridge.
    col *= std::exp(-dust(u, v) * 2.8f);
    if (L.horizon > 0.f) {
      float cov = land(x, y);
      if (cov > 0.f) {
        float below = std::max(0.f, ground.below_px(x, y)) / H;
        Rgb land_col = Rgb{0.004f, 0.004f, 0.007f} + L.gas_b * (0.02f * std::exp(-below * 30.f));
        col = lerp(col + L.background * 3.f * (1.f - smoothstep(0.f, 0.1f, L.horizon - v)), land_col, cov);
      }
    }
    return col;
  });

  StarStyle st;
  st.count = L.stars;
  st.faint = 0.045f;
  scatter_stars(c, L.seed + 3u, st, [&](float x, float y) {
    // A galactic band is mostly stars: far more of them inside it than outside.
    float crowd = L.band ? 0.25f + 0.75f * envelope(x / H, y / H) : 1.f;
    return crowd * std::exp(-dust(x / H, y / H) * 2.5f) * (1.f - land(x, y));
  });
  // Young hot stars cluster where the gas is thickest.
  for (int i = 0; i < L.bright_stars; ++i) {
    float x = (L.focus_x + rng.uniform(-0.35f, 0.35f) * (L.band ? 1.3f : 0.8f)) * W;
    float y = (L.focus_y + rng.uniform(-0.35f, 0.35f)) * H;
    // A rejected position is skipped, not redrawn, so bright_stars is an upper limit.
    if (land(x, y) > 0.f || x < 0.f || y < 0.f || x >= W || y >= H) continue;
    Rgb tint = rng.chance(0.6f) ? Rgb{0.8f, 0.9f, 1.f} : Rgb{1.f, 0.85f, 0.7f};
    spiked_star(c, x, y, H * rng.uniform(0.0012f, 0.0022f), tint * rng.uniform(1.f, 2.5f));
  }
  bloom(c, 0.35f, H * 0.02f, 0.45f);
}

}  // namespace paint

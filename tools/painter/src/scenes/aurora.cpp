// Northern lights: curtains with a bright green foot and rays rising into
// magenta, over snow that picks up their colour.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/noise.hpp"
#include "core/profile.hpp"
#include "core/rng.hpp"
#include "core/stars.hpp"
#include "core/trees.hpp"
#include "core/water.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

struct Curtain {
  float foot, amp, freq, off, height, bright, rays;
};

struct Hill {
  Profile ridge;
  TreeLine trees;
  bool has_trees = false;
  float depth = 0.f;
};

}  // namespace

void paint_aurora(Canvas& c, const AuroraLook& L) {
  const float W = float(c.width), H = float(c.height);
  const Noise n(L.seed), fine(L.seed * 3u + 1u), snow_tex(L.seed * 5u + 2u);
  Rng rng(L.seed);

  // Curtains sweep across the sky in long arcs; each is switched on and off
  // along its length so dark sky shows between the bands.
  std::vector<Curtain> curtains;
  for (int k = 0; k < L.curtains; ++k) {
    Curtain cu;
    cu.foot = L.curtain_base - 0.1f * float(k) + rng.uniform(-0.03f, 0.03f);
    cu.amp = rng.uniform(0.1f, 0.18f);
    cu.freq = rng.uniform(0.45f, 0.8f);
    cu.off = rng.uniform(0.f, 50.f);
    cu.height = rng.uniform(0.1f, 0.2f) * (1.f + 0.3f * float(k));
    cu.bright = 1.f - 0.25f * float(k);
    cu.rays = rng.uniform(30.f, 50.f);
    curtains.push_back(cu);
  }
  const float tilt = rng.uniform(-0.12f, 0.12f);
  const float mid_u = 0.5f * W / H;
  auto aurora = [&](float u, float v) {
    Rgb total;
    for (size_t k = 0; k < curtains.size(); ++k) {
      const Curtain& cu = curtains[k];
      float fk = float(k) * 9.1f;
      float uw = u + 0.05f * n.fbm(u * 2.f + fk, v * 2.5f, 3);  // the curtain folds
      float foot = cu.foot + tilt * (u - mid_u) + cu.amp * 2.5f * n.fbm(uw * cu.freq + cu.off, fk, 4);
      float d = foot - v;  // height above the curtain's foot
      if (d < -0.06f) continue;
      float along = smoothstep(-0.1f, 0.35f, n.fbm(uw * 0.9f + cu.off * 2.f, fk + 3.f, 3) + 0.05f);
      if (along <= 0.f) continue;
      float edge = d < 0.f ? std::exp(-(d / 0.012f) * (d / 0.012f)) : 1.f;
      float rise = std::exp(-std::max(d, 0.f) / cu.height);
      float ray = 0.5f + 0.5f * fine.fbm(uw * cu.rays, v * 1.2f + fk, 3);
      ray = 0.2f + 1.6f * ray * ray * ray;
      Rgb colour = lerp(L.low, L.high, smoothstep(0.f, cu.height * 1.6f, d));
      float glow = 0.1f * std::exp(-std::fabs(d) / 0.07f);
      total += colour * ((edge * rise * ray + glow) * along * cu.bright);
    }
    return total * L.strength;
  };

  const float shore = L.lake > 0.f ? L.lake : 1.2f;
  std::vector<Hill> hills(3);
  for (int i = 0; i < 3; ++i) {
    Hill& h = hills[size_t(i)];
    h.depth = float(i) / 2.f;
    // By a lake the hills stand on the far shore; otherwise they roll toward the viewer.
    float base = L.lake > 0.f ? shore - mixf(0.02f, 0.003f, h.depth) : mixf(0.7f, 0.9f, h.depth);
    float amp = L.lake > 0.f ? mixf(0.1f, 0.012f, h.depth) : mixf(0.07f, 0.12f, h.depth);
    float freq = rng.uniform(0.6f, 1.3f), off = rng.uniform(0.f, 40.f);
    float lean = L.lake > 0.f ? 0.f : rng.uniform(-0.06f, 0.06f) * h.depth;  // nearer hills rise to one side
    h.ridge = Profile(c.width, c.height, [&, base, amp, freq, off, lean](float u) {
      return base + lean * (u - mid_u) - amp * (0.5f + 0.5f * n.fbm(u * freq + off, 77.f + off, 4));
    });
    if (L.trees && i >= 1) {
      TreeStyle ts;
      ts.height_px = H * (i == 2 ? 0.07f : 0.035f);
      ts.spacing_px = ts.height_px * 0.45f;
      ts.density = i == 2 ? 0.35f : 0.55f;
      h.trees = TreeLine(h.ridge, c.width, c.height, L.seed + 40u + uint32_t(i), ts);
      h.has_trees = true;
    }
  }
  // The snow is lit by the sky: take the aurora's mean colour along the horizon.
  Rgb sky_light;
  for (int s = 0; s < 64; ++s) sky_light += aurora((float(s) + 0.5f) / 64.f * W / H, L.curtain_base - 0.08f);
  sky_light = sky_light / 64.f;
  const float sky_end = hills[0].ridge.v_at(W * 0.5f);

  auto land = [&](float x, float y) {
    float cov = 0.f;
    for (const Hill& h : hills) {
      cov = std::max(cov, h.ridge.coverage(x, y));
      if (h.has_trees) cov = std::max(cov, h.trees.coverage(x, y));
    }
    return cov;
  };

  paint_pixels(c, 1, [&](float x, float y) {
    float u = x / H, v = y / H;
    Rgb col = L.sky.at(clamp01(v / sky_end)) + aurora(u, v);
    for (const Hill& h : hills) {
      float cov = h.ridge.coverage(x, y);
      float tree = h.has_trees ? h.trees.coverage(x, y) : 0.f;
      if (std::max(cov, tree) <= 0.f) continue;
      float below = std::max(0.f, h.ridge.below_px(x, y)) / H;
      // Wind-laid drifts run along the slope; upper slopes catch the aurora's
      // light and the hollows below fall into blue shade.
      float drift = snow_tex.fbm(u * 2.2f, v * 11.f, 4);
      float light = 1.f + 0.1f * drift;
      Rgb snow = L.snow * (mixf(0.55f, 0.95f, h.depth) * light);
      snow += sky_light * (0.06f + 0.22f * std::exp(-below / 0.035f));
      snow *= 1.f - 0.35f * smoothstep(0.f, 0.14f, below);
      // Now and then a crystal glints.
      uint32_t glint = hash2(int(x), int(y), L.seed);
      if (hash_unit(glint) > 0.9992f) snow += Rgb{0.12f, 0.14f, 0.18f} * hash_unit(hash32(glint));
      snow = lerp(snow, L.sky.at(1.f) + sky_light * 0.15f, (1.f - h.depth) * 0.5f);  // distance haze
      if (L.lake > 0.f && h.depth >= 1.f) snow *= 0.35f;  // the far shore is a dark bank of forest
      snow = lerp(snow, Rgb{0.003f, 0.005f, 0.009f}, tree);
      col = lerp(col, snow, std::max(cov, tree));
    }
    return col;
  });

  StarStyle st;
  st.count = L.stars;
  st.faint = 0.05f;
  scatter_stars(c, L.seed + 7u, st, [&](float x, float y) {
    float glare = clamp01(1.f - luminance(aurora(x / H, y / H)) * 1.5f);
    return (1.f - land(x, y)) * (0.35f + 0.65f * glare) * (1.f - smoothstep(0.5f, 1.f, y / H / sky_end));
  });
  if (L.lake > 0.f) {
    WaterStyle ws;
    ws.waterline = L.lake * H;
    ws.seed = L.seed + 11u;
    ws.ripple_px = H * 0.003f;
    ws.wave_px = H * 0.0015f;
    ws.wave_scale = 1.4f;
    ws.deep = Rgb{0.002f, 0.004f, 0.008f};
    ws.reflect_far = 0.8f;
    ws.reflect_near = 0.6f;
    reflect_water(c, ws);
  }
  bloom(c, 0.25f, H * 0.025f, 0.5f);
}

}  // namespace paint

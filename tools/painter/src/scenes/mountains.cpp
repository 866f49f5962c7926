// Layered ranges at dusk, dawn or night: each range further away is paler and
// bluer (atmospheric perspective) and fog pools in the valleys between them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/noise.hpp"
#include "core/profile.hpp"
#include "core/rng.hpp"
#include "core/sky.hpp"
#include "core/stars.hpp"
#include "core/trees.hpp"
#include "core/water.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

struct Range {
  Profile ridge;
  TreeLine trees;
  bool has_trees = false;
  Rgb colour;
  float depth = 0.f;  // 0 furthest, 1 nearest
  float top_v = 0.f;  // highest point, for the snow line
};

}  // namespace

void paint_mountains(Canvas& c, const MountainsLook& L) {
  const float W = float(c.width), H = float(c.height);
  const Noise shape(L.seed), grain(L.seed * 7u + 3u);
  Rng rng(L.seed);
  const Sun sun{L.sun_x * W, L.sun_y * H, L.sun_size * H, L.sun_disc, L.sun_glow, L.glow_reach * H, L.moon};
  const Rgb horizon_sky = L.sky.at(1.f);
  // One light direction for the whole picture: faces turned toward the sun's side are lit.
  const float toward_sun = L.sun_x >= 0.5f ? 1.f : -1.f;

  std::vector<Range> ranges(size_t(L.layers));
  for (int i = 0; i < L.layers; ++i) {
    Range& r = ranges[size_t(i)];
    float t = L.layers == 1 ? 1.f : float(i) / float(L.layers - 1);
    r.depth = t;
    float base = mixf(L.far_base, L.near_base, std::pow(t, 0.85f));
    float amp = mixf(0.17f, 0.09f, t) * rng.uniform(0.75f, 1.25f);
    float freq = mixf(2.4f, 1.1f, t) * rng.uniform(0.8f, 1.25f);
    float jag = L.jagged * (1.f - 0.55f * t);
    bool shore = L.lake > 0.f && i == L.layers - 1;
    if (shore) base = L.lake - 0.004f, amp = 0.012f, jag = 0.f, freq = 2.f;
    float off = rng.uniform(0.f, 100.f), row = float(i) * 7.3f;
    r.ridge = Profile(c.width, c.height, [&, base, amp, freq, jag, off, row](float u) {
      float x = u * freq + off;
      float peaks = shape.ridged(x, row, 6, 0.48f);
      float rolling = 0.5f + 0.5f * shape.fbm(x * 0.6f, row + 50.f, 4);
      return base - amp * mixf(rolling, peaks * 1.1f, jag);
    });
    r.top_v = 1.f;
    for (int x = 0; x < c.width; x += 4) r.top_v = std::min(r.top_v, r.ridge.v_at(float(x)));
    // Each range is the near colour seen through more or less haze.
    r.colour = mix_perceptual(L.haze, L.near, std::pow(t, 0.9f));
    if (L.trees && (t > 0.55f || shore)) {
      TreeStyle ts;
      ts.height_px = H * mixf(0.02f, 0.05f, t) * (shore ? 0.8f : 1.f);
      ts.spacing_px = ts.height_px * 0.28f;
      ts.density = 0.75f;
      r.trees = TreeLine(r.ridge, c.width, c.height, L.seed + 100u + uint32_t(i), ts);
      r.has_trees = true;
    }
  }

  auto land_cover = [&](float x, float y) {
    float cov = 0.f;
    for (const Range& r : ranges) {
      cov = std::max(cov, r.ridge.coverage(x, y));
      if (r.has_trees) cov = std::max(cov, r.trees.coverage(x, y));
    }
    return cov;
  };

  paint_pixels(c, 1, [&](float x, float y) {
    float v = y / H;
    Rgb col = L.sky.at(clamp01(v / L.horizon));
    if (L.sun_visible) {
      col += sun.halo(x, y);
      float disc = sun.disc_coverage(x, y);
      if (disc > 0.f) col = lerp(col, sun.disc_colour(x, y, grain), disc);
    }
    const float sun_near = std::exp(-std::fabs(x - sun.x) / (0.45f * W));
    // Only ranges in front of the nearest one that hides this pixel completely matter.
    size_t first = 0;
    for (size_t k = ranges.size(); k-- > 0;)
      if (ranges[k].ridge.coverage(x, y) >= 1.f) {
        first = k;
        break;
      }
    for (size_t k = first; k < ranges.size(); ++k) {
      const Range& r = ranges[k];
      float cov = r.ridge.coverage(x, y);
      float tree = r.has_trees ? r.trees.coverage(x, y) : 0.f;
      float all = std::max(cov, tree);
      if (all <= 0.f) continue;
      float depth = std::max(0.f, r.ridge.below_px(x, y));
      float below = depth / H;
      // Faces turned toward the light are brighter. The faces come from the
      // sideways slope of an eroded height field; nearer ranges show it larger.
      float scale = mixf(9.f, 3.5f, r.depth);
      float hx = x / H * scale + float(k) * 13.f, hy = y / H * scale * 1.6f;
      const float e = 0.004f * scale;
      float dh = shape.ridged(hx + e, hy, 5) - shape.ridged(hx - e, hy, 5);
      float facing = std::tanh(dh / e * 0.25f * toward_sun);
      float crest = std::exp(-depth / (H * 0.05f));
      float relief = 0.35f * (1.f - 0.4f * r.depth) * (0.5f + 0.5f * crest);
      Rgb rock = r.colour * (1.f + relief * facing);
      float gully = grain.fbm(x / H * 30.f, y / H * 30.f, 3);
      rock *= 1.f + 0.05f * gully;
      if (L.snow && r.depth < 0.55f) {
        float line = r.top_v + 0.035f + 0.03f * grain.fbm(x / H * 9.f, 3.f, 3);
        float snow = (1.f - smoothstep(line - 0.01f, line + 0.01f, v)) * smoothstep(-0.3f, 0.2f, facing + gully);
        Rgb white = lerp(L.haze, Rgb{1.f, 1.f, 1.f}, 0.55f) * (0.8f + 0.4f * std::max(0.f, facing));
        rock = lerp(rock, white, snow * (1.f - r.depth));
      }
      // Sun light scattered into the air between viewer and range.
      rock += sun.halo(x, y) * (0.25f * (1.f - r.depth));
      // Rim light on crests near the sun.
      if (L.sun_visible) rock += sun.glow * (0.8f * std::exp(-depth / 2.5f) * sun_near * (1.f - 0.7f * r.depth));
      // Valley fog: the foot of each range sinks into the colour of the horizon.
      float fog = smoothstep(0.f, 0.14f + 0.1f * r.depth, below) * (0.7f - 0.6f * r.depth);
      fog *= 0.8f + 0.2f * grain.fbm(x / H * 2.f, y / H * 6.f, 3);
      Rgb layer = lerp(rock, horizon_sky + sun.halo(x, y) * 0.3f, fog);
      if (tree > cov) layer = lerp(layer, r.colour * 0.8f, tree);  // trees stand above the fog
      col = lerp(col, layer, all);
    }
    return col;
  });

  if (L.stars > 0) {
    StarStyle st;
    st.count = L.stars;
    scatter_stars(c, L.seed + 9u, st, [&](float x, float y) {
      float dark = 1.f - smoothstep(0.15f, 0.85f, y / H / L.horizon);
      float glare = L.sun_visible ? clamp01(1.f - luminance(sun.halo(x, y)) * 6.f) : 1.f;
      return dark * glare * (1.f - land_cover(x, y));
    });
  }
  if (L.lake > 0.f) {
    WaterStyle ws;
    ws.waterline = L.lake * H;
    ws.seed = L.seed + 5u;
    ws.ripple_px = H * 0.004f;
    ws.wave_px = H * 0.002f;
    ws.wave_scale = 1.3f;
    ws.deep = L.near * 0.6f;
    ws.tint = Rgb{0.85f, 0.9f, 0.95f};
    reflect_water(c, ws);
  }
  bloom(c, 0.7f, H * 0.02f, 0.35f);
}

}  // namespace paint

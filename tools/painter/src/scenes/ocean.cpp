// The open sea: sky and clouds lit by a low sun or moon, mirrored in waves
// that grow toward the viewer, with a path of glitter under the light.
#include <algorithm>
#include <cmath>

#include "core/noise.hpp"
#include "core/rng.hpp"
#include "core/sky.hpp"
#include "core/stars.hpp"
#include "core/water.hpp"
#include "scenes/scenes.hpp"

namespace paint {

void paint_ocean(Canvas& c, const OceanLook& L) {
  const float W = float(c.width), H = float(c.height);
  const Noise n(L.seed), fine(L.seed * 7u + 1u);
  const Sun sun{L.sun_x * W, L.sun_y * H, L.sun_size * H, L.sun_disc, L.sun_glow, L.glow_reach * H, L.moon};
  const float horizon = L.horizon * H;

  auto cloud_density = [&](float u, float v) {
    if (L.clouds <= 0.f) return 0.f;
    float band = smoothstep(L.cloud_top - 0.05f, L.cloud_top + 0.06f, v) *
                 (1.f - smoothstep(L.cloud_bottom - 0.1f, L.cloud_bottom, v));
    if (band <= 0.f) return 0.f;
    float f = L.puffy ? n.fbm(u * 2.6f, v * 4.5f, 6) + 0.35f * n.fbm(u * 9.f, v * 12.f, 3)
                      : n.fbm(u * 1.4f, v * 11.f, 6) + 0.4f * n.fbm(u * 5.f, v * 26.f, 4);
    float th = 0.55f - L.clouds * 0.7f;
    return smoothstep(th, th + (L.puffy ? 0.18f : 0.35f), f) * band;
  };

  paint_pixels(c, 1, [&](float x, float y) {
    float u = x / H, v = y / H;
    float vy = std::min(y, horizon);  // under the horizon the row is replaced by its reflection
    Rgb col = L.sky.at(clamp01(vy / horizon)) + sun.halo(x, vy);
    float dens = cloud_density(u, vy / H);
    if (dens > 0.f) {
      float lit = 0.3f + 0.7f * std::exp(-sun.distance(x, vy) / (H * 0.5f));
      float edge = 1.f - dens;  // thin edges let the light through
      Rgb cloud = lerp(L.cloud_shade, L.cloud_lit, clamp01(0.2f + lit * (0.8f + 0.6f * edge)));
      if (L.puffy) cloud = lerp(cloud, L.cloud_lit, 0.5f * smoothstep(0.f, 0.3f, fine.fbm(u * 6.f, v * 6.f - 0.3f, 3)));
      cloud += sun.halo(x, vy) * (0.5f * edge);
      col = lerp(col, cloud, dens * 0.95f);
    }
    (void)v;
    return col;
  });
  if (L.stars > 0) {
    StarStyle st;
    st.count = L.stars;
    scatter_stars(c, L.seed + 2u, st, [&](float x, float y) {
      if (y >= horizon) return 0.f;
      return (1.f - cloud_density(x / H, y / H)) * (1.f - smoothstep(0.3f, 0.95f, y / horizon)) *
             clamp01(1.f - luminance(sun.halo(x, y)) * 4.f);
    });
  }

  WaterStyle ws;
  ws.waterline = horizon;
  ws.seed = L.seed + 4u;
  ws.ripple_px = H * 0.005f;
  ws.wave_px = H * 0.02f;
  ws.wave_scale = 1.f;
  ws.choppy = 1.f;
  ws.deep = L.water_deep;
  ws.tint = L.water_tint;
  ws.reflect_far = 0.92f;
  ws.reflect_near = 0.45f;
  reflect_water(c, ws);

  // The disc goes in after the reflection: on open water it shows as the
  // glitter path below, never as a mirrored disc.
  const int y0 = std::max(0, int(sun.y - sun.radius - 2.f)), y1 = std::min(int(horizon), int(sun.y + sun.radius + 2.f));
  const int x0 = std::max(0, int(sun.x - sun.radius - 2.f)), x1 = std::min(c.width - 1, int(sun.x + sun.radius + 2.f));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      float disc = sun.disc_coverage(px, py) * clamp01(horizon - py);
      if (disc <= 0.f) continue;
      float dens = cloud_density(px / H, py / H);
      c.at(x, y) = lerp(c.at(x, y), sun.disc_colour(px, py, fine), disc * (1.f - 0.9f * dens));
    }

  // Glitter: wave facets that tilt the light toward the viewer, densest right
  // under the sun and spreading as the waves come closer.
  const float span = H - horizon;
  for_each_band(c.height - int(horizon), c.threads, [&](int b0, int b1) {
    for (int y = int(horizon) + b0; y < int(horizon) + b1; ++y) {
      float dy = float(y) + 0.5f - horizon;
      if (dy <= 0.f) continue;
      float near = dy / span;
      float width = sun.radius * (1.2f + 9.f * near) + dy * 0.25f;
      for (int x = 0; x < c.width; ++x) {
        float off = (float(x) - sun.x) / width;
        float path = std::exp(-off * off);
        if (path < 0.003f) continue;
        float wx = (float(x) - 0.5f * W) / dy * 1.4f, wz = H / dy * 4.f;
        float facet = fine.gradient(wx * 2.f, wz * 1.5f) * 0.7f + fine.gradient(wx * 5.f, wz * 4.f) * 0.3f;
        float spark = std::pow(clamp01(facet * 2.f), 4.f);
        float fade = std::exp(-near * 1.6f);
        c.at(x, y) += sun.disc * (0.6f * path * spark * fade * L.glitter) + sun.glow * (0.35f * path * fade);
      }
    }
  });
  bloom(c, 0.6f, H * 0.02f, 0.4f);
}

}  // namespace paint

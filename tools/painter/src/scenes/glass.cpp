// Stained glass lit from behind: Voronoi pieces cut along the lines of a
// motif, lead came between them, a pointed-arch window in a stone wall.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/noise.hpp"
#include "core/rng.hpp"
#include "core/voronoi.hpp"
#include "scenes/glass_motifs.hpp"
#include "scenes/scenes.hpp"

namespace paint {

void paint_glass(Canvas& c, const GlassLook& L) {
  const float W = float(c.width), H = float(c.height);
  const Noise tex(L.seed), stone_n(L.seed * 3u + 1u);
  Rng rng(L.seed);
  const float m = 0.07f * std::min(W, H);
  const float xl = m, xr = W - m, top = m, yb = H - m;
  const float ww = xr - xl;
  const float spring = L.arch ? top + ww * 0.866f : top;  // an equilateral pointed arch
  const float lead = L.lead_px * H / 2400.f * 1.4f;
  const float frame = lead * 2.6f;
  // Motif space is square: the window's longer side spans 0..1.
  const float scale = std::max(ww, yb - top), mcx = 0.5f * (xl + xr), mcy = 0.5f * (top + yb);
  auto motif_u = [&](float x) { return 0.5f + (x - mcx) / scale; };
  auto motif_v = [&](float y) { return 0.5f + (y - mcy) / scale; };

  auto window_depth = [&](float x, float y) {  // pixels inside the window's edge, negative outside
    float d = std::min({x - xl, xr - x, yb - y});
    if (L.arch && y < spring) {
      float dl = std::hypot(x - xr, y - spring), dr = std::hypot(x - xl, y - spring);
      d = std::min({d, ww - dl, ww - dr});
    } else if (!L.arch) {
      d = std::min(d, y - top);
    }
    return d;
  };

  std::vector<Vec2> sites;
  const float spacing = std::sqrt(ww * (yb - top) / float(L.pieces));
  for (float y = top - spacing; y < yb + spacing; y += spacing)
    for (float x = xl - spacing; x < xr + spacing; x += spacing)
      sites.push_back({x + rng.uniform(-0.45f, 0.45f) * spacing, y + rng.uniform(-0.45f, 0.45f) * spacing});
  const SiteIndex index(sites, W, H, spacing);

  auto lead_colour = [&](float across) {  // across: 0 at the came's centre line, 1 at its edge
    float shine = std::exp(-std::pow((across - 0.35f) * 2.5f, 2.f));
    return Rgb{0.012f, 0.011f, 0.01f} + Rgb{0.05f, 0.045f, 0.04f} * shine;
  };

  paint_pixels(c, 2, [&](float x, float y) {
    float inside = window_depth(x, y);
    if (inside < 0.f) {
      // Ashlar stone, warmed by light spilling from the window.
      float row_h = H * 0.045f;
      int row = int(std::floor(y / row_h));
      float bw = row_h * 2.2f;
      float bx = x / bw + (row & 1) * 0.5f;
      float mortar = std::min(std::min(fract(y / row_h), 1.f - fract(y / row_h)) * row_h,
                              std::min(fract(bx), 1.f - fract(bx)) * bw);
      uint32_t block = hash2(int(std::floor(bx)), row, L.seed);
      float tone = 0.75f + 0.35f * hash_unit(block) + 0.15f * stone_n.fbm(x / H * 20.f, y / H * 20.f, 4);
      Rgb stone = hex(0x2e2823) * tone * (0.35f + 1.3f * std::exp(inside / (H * 0.12f)));
      return lerp(stone * 0.35f, stone, smoothstep(0.5f, 2.5f, mortar));
    }
    if (inside < frame) return lead_colour(std::fabs(inside / frame - 0.5f) * 2.f) * 1.2f;
    float u = motif_u(x), v = motif_v(y);
    int region = motif_region(L.motif, u, v);
    // Lead also runs along the motif's own lines.
    const float probe = lead * 0.5f / scale;
    float border = 1.f;
    for (int k = 0; k < 8; ++k) {
      float a = float(k) * 0.785398f;
      for (float f : {0.5f, 1.f})
        if (motif_region(L.motif, u + std::cos(a) * probe * f, v + std::sin(a) * probe * f) != region)
          border = std::min(border, f * 0.5f);
    }
    SiteIndex::Hit hit = index.nearest(x, y);
    float edge = std::min(hit.edge_px / (lead * 0.5f), border * 2.f);
    if (edge < 1.f) return lead_colour(edge);
    Vec2 s = sites[size_t(std::max(hit.site, 0))];
    Rgb glass = motif_colour(L.motif, region, motif_u(s.x), motif_v(s.y));
    uint32_t h = hash2(hit.site, region, L.seed);
    glass = glass * (0.82f + 0.34f * hash_unit(h));
    glass = glass * Rgb{1.f + 0.08f * (hash_unit(hash32(h + 1u)) - 0.5f), 1.f, 1.f + 0.08f * (hash_unit(hash32(h + 2u)) - 0.5f)};
    // Daylight behind the window, strongest high in the middle.
    float du = u - 0.5f, dv = v - 0.35f;
    float back = 0.9f + 0.7f * std::exp(-(du * du + dv * dv) / 0.12f);
    // Hand-made glass: slow waves of thickness, fine streaks, darker near the lead.
    float grain = 1.f + 0.14f * tex.fbm(x / H * 14.f, y / H * 14.f, 4) + 0.05f * tex.fbm(x / H * 90.f, y / H * 12.f, 2);
    float rim = 0.72f + 0.28f * smoothstep(1.f, 4.f, edge);
    return glass * (back * grain * rim);
  });
  bloom(c, 0.45f, H * 0.012f, 0.35f);
}

}  // namespace paint

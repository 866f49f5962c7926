// Stained glass as SVG: a rose window of ringed pieces, and a Voronoi mosaic
// of a motif. Only paths, polygons, circles and gradients, so every SVG
// renderer (including small ones without clipping or filters) shows it right.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/color.hpp"
#include "core/rng.hpp"
#include "core/svg.hpp"
#include "core/voronoi.hpp"
#include "scenes/glass_motifs.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

constexpr float kPi = 3.14159265f;

// Callers scale colours above 1, so each channel is clamped before it is encoded.
std::string hexof(Rgb linear) {
  return Svg::colour(linear_to_srgb(clamp01(linear.r)), linear_to_srgb(clamp01(linear.g)), linear_to_srgb(clamp01(linear.b)));
}

// Draws the outer arc from a0 to a1, a line inwards, then the inner arc back, hence the opposite
// sweep flags 1 and 0. It cannot draw a full turn: the arc's ends would coincide, and SVG leaves
// out such an arc.
std::string sector_path(float cx, float cy, float r0, float r1, float a0, float a1) {
  auto pt = [&](float r, float a) { return Svg::num(cx + r * std::cos(a)) + "," + Svg::num(cy + r * std::sin(a)); };
  const char* large = (a1 - a0) > kPi ? "1" : "0";
  std::string d;
  d += 'M';
  d += pt(r1, a0);
  d += 'A';
  d += Svg::num(r1);
  d += ',';
  d += Svg::num(r1);
  d += " 0 ";
  d += large;
  d += " 1 ";
  d += pt(r1, a1);
  d += 'L';
  d += pt(r0, a1);
  d += 'A';
  d += Svg::num(r0);
  d += ',';
  d += Svg::num(r0);
  d += " 0 ";
  d += large;
  d += " 0 ";
  d += pt(r0, a0);
  d += 'Z';
  return d;
}

// Keeps the part of a convex polygon inside a convex outline (both clockwise or both anticlockwise).
std::vector<Vec2> clip_convex(std::vector<Vec2> poly, const std::vector<Vec2>& outline) {
  // Each outline edge cuts the polygon in turn, and what is left goes on to the next edge. An
  // empty result ends the loop early.
  for (size_t i = 0; i < outline.size() && !poly.empty(); ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    // Positive on the inner side of an edge when the outline runs clockwise on screen; a reversed
    // outline would keep the outside instead.
    auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    std::vector<Vec2> out;
    for (size_t k = 0; k < poly.size(); ++k) {
      Vec2 p = poly[k], q = poly[(k + 1) % poly.size()];
      float sp = side(p), sq = side(q);
      if (sp >= 0.f) out.push_back(p);
      if ((sp >= 0.f) != (sq >= 0.f)) {
        // The signs differ here, so the divisor is not zero. With sp = 3 and sq = -1, t = 0.75:
        // the cut lies three quarters of the way from p to q.
        float t = sp / (sp - sq);
        out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
      }
    }
    poly = std::move(out);
  }
  return poly;
}

}  // namespace

std::string svg_rose_window(uint32_t seed, int size, int palette) {
  Rng rng(seed);
  const float S = float(size), cx = S * 0.5f, cy = S * 0.5f, R = S * 0.44f;
  static const uint32_t palettes[3][6] = {
      {0xb3122e, 0x1f3fa8, 0xe0a21e, 0x1d8a4a, 0x6d2a9a, 0x1b8fb0},
      {0x0f6f8f, 0x2a3f9f, 0x9fd0e0, 0x1f8f7f, 0x3f2f8f, 0xe0c060},
      {0xc8401c, 0xe88a1a, 0xf2c84a, 0x8f1f3f, 0x4f2f7f, 0x2f7f4f},
  };
  // The palette number wraps round after 2 and must not be negative.
  const uint32_t* pal = palettes[palette % 3];
  Svg svg(size, size);
  svg.raw("<defs>" + Svg::radial_gradient("wall", cx, cy, S * 0.7f) + "<stop offset=\"0\" stop-color=\"#4a3f35\"/>"
          "<stop offset=\"1\" stop-color=\"#0f0c0a\"/></radialGradient>"
          + Svg::radial_gradient("light", cx, cy - R * 0.1f, R) + "<stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.35\"/>"
          "<stop offset=\"0.6\" stop-color=\"#ffffff\" stop-opacity=\"0.08\"/><stop offset=\"1\" stop-color=\"#000000\" stop-opacity=\"0.3\"/></radialGradient></defs>\n");
  svg.raw("<rect width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) + "\" fill=\"url(#wall)\"/>\n");
  svg.raw("<circle cx=\"" + Svg::num(cx) + "\" cy=\"" + Svg::num(cy) + "\" r=\"" + Svg::num(R * 1.06f) +
          "\" fill=\"#1a1512\" stroke=\"#5a4c40\" stroke-width=\"" + Svg::num(S * 0.012f) + "\"/>\n");
  svg.raw("<g stroke=\"#15110e\" stroke-width=\"" + Svg::num(S * 0.0045f) + "\" stroke-linejoin=\"round\">\n");
  // Ring borders as shares of R. Ring i lies between rings[i] and rings[i + 1] and has sectors[i]
  // pieces, so rings needs one more entry than sectors.
  const float rings[] = {0.f, 0.11f, 0.28f, 0.5f, 0.7f, 0.86f, 1.f};
  const int sectors[] = {1, 8, 16, 16, 32, 48};
  const float twist = rng.uniform(0.f, 0.3f);
  for (int ring = 0; ring < 6; ++ring) {
    float r0 = rings[ring] * R, r1 = rings[ring + 1] * R;
    int nsec = sectors[ring];
    // The centre is a single full turn, which sector_path cannot draw, so it is a circle.
    if (ring == 0) {
      svg.raw("<circle cx=\"" + Svg::num(cx) + "\" cy=\"" + Svg::num(cy) + "\" r=\"" + Svg::num(r1) + "\" fill=\"" +
              hexof(hex(pal[2]) * 1.2f) + "\"/>\n");
      continue;
    }
    for (int k = 0; k < nsec; ++k) {
      // Only odd rings are turned by the twist, so their joints do not line up with those of the
      // even rings.
      float a0 = 2.f * kPi * float(k) / float(nsec) + twist * float(ring & 1), a1 = a0 + 2.f * kPi / float(nsec);
      // Colours repeat with the window's symmetry, with a little hand-made variation.
      int pick = (ring * 2 + (k % 2) + (ring >= 4 ? (k / 2) % 2 : 0)) % 6;
      Rgb col = hex(pal[pick]) * rng.uniform(0.85f, 1.15f);
      // The middle rings are split once more along the radius.
      if (ring == 2 || ring == 4) {
        float rm = 0.5f * (r0 + r1);
        svg.raw("<path d=\"" + sector_path(cx, cy, r0, rm, a0, a1) + "\" fill=\"" + hexof(col) + "\"/>\n");
        // The outer half takes the entry three places on, so it differs from the inner half
        // whatever the pick.
        svg.raw("<path d=\"" + sector_path(cx, cy, rm, r1, a0, a1) + "\" fill=\"" + hexof(hex(pal[(pick + 3) % 6])) + "\"/>\n");
      } else {
        svg.raw("<path d=\"" + sector_path(cx, cy, r0, r1, a0, a1) + "\" fill=\"" + hexof(col) + "\"/>\n");
      }
    }
    if (ring == 3) {  // roundels sit over the third ring
      for (int k = 0; k < 16; ++k) {
        float a = 2.f * kPi * (float(k) + 0.5f) / 16.f;
        float rr = 0.5f * (r0 + r1);
        // The radius, 0.36 of the ring's width, keeps each roundel inside its ring: it spans about
        // 0.53 R to 0.67 R within 0.5 R to 0.7 R.
        svg.raw("<circle cx=\"" + Svg::num(cx + rr * std::cos(a)) + "\" cy=\"" + Svg::num(cy + rr * std::sin(a)) + "\" r=\"" +
                Svg::num((r1 - r0) * 0.36f) + "\" fill=\"" + hexof(hex(pal[(k % 2) ? 2 : 5])) + "\"/>\n");
      }
    }
  }
  svg.raw("</g>\n");
  // Drawn last and outside the stroked group, so the light shades glass and lead alike and has no
  // outline.
  svg.raw("<circle cx=\"" + Svg::num(cx) + "\" cy=\"" + Svg::num(cy) + "\" r=\"" + Svg::num(R) + "\" fill=\"url(#light)\"/>\n");
  return svg.finish();
}

std::string svg_glass_mosaic(uint32_t seed, int width, int height, GlassMotif motif) {
  // Supplies the site offsets first and then one brightness per piece kept, so a change to the
  // grid or the outline also changes the colours.
  Rng rng(seed);
  const float W = float(width), H = float(height);
  const float m = 0.07f * std::min(W, H);
  const float xl = m, xr = W - m, yb = H - m, ww = xr - xl;
  // 0.866 is the height of an equilateral triangle of side 1. The outline is convex only while
  // spring stays above yb: at 1000 by 1000 they are about 815 and 930.
  const float spring = m + ww * 0.866f;
  // The pointed arch as a convex outline, clockwise on screen.
  std::vector<Vec2> outline;
  outline.push_back({xl, yb});
  outline.push_back({xl, spring});
  // The angle runs from a half turn to 120 degrees. Both ends are left out because the springing
  // point and the apex are pushed on their own, which avoids doubled corners.
  for (int i = 1; i < 24; ++i) {  // left arc: centred on the right springing point
    float a = kPi - (kPi / 3.f) * float(i) / 24.f;
    outline.push_back({xr + ww * std::cos(a), spring - ww * std::sin(a)});
  }
  outline.push_back({0.5f * (xl + xr), spring - ww * 0.866f});
  // The right arc mirrors the left: centred on the left springing point, from 60 degrees down to
  // 0.
  for (int i = 1; i < 24; ++i) {
    float a = (kPi / 3.f) * (1.f - float(i) / 24.f);
    outline.push_back({xl + ww * std::cos(a), spring - ww * std::sin(a)});
  }
  outline.push_back({xr, spring});
  outline.push_back({xr, yb});

  std::vector<Vec2> sites;
  // Sized for about 520 pieces in the window's bounding box.
  const float spacing = std::sqrt(ww * (yb - m) / 520.f);
  // The grid starts one spacing outside the window, so pieces at its edge have neighbours beyond
  // it and do not grow too large.
  for (float y = m - spacing; y < yb + spacing; y += spacing)
    for (float x = xl - spacing; x < xr + spacing; x += spacing)
      sites.push_back({x + rng.uniform(-0.45f, 0.45f) * spacing, y + rng.uniform(-0.45f, 0.45f) * spacing});
  auto cells = voronoi_cells(sites, W, H);
  // One scale for both axes keeps the motif undistorted. A window 600 wide and 1200 high shows
  // only u from 0.25 to 0.75.
  const float scale = std::max(ww, yb - m), mcx = 0.5f * (xl + xr), mcy = 0.5f * (m + yb);

  Svg svg(width, height);
  svg.raw("<defs>" + Svg::vertical_gradient("wall", 0.f, H) + "<stop offset=\"0\" stop-color=\"#2a241f\"/>"
          "<stop offset=\"1\" stop-color=\"#120f0d\"/></linearGradient>"
          + Svg::radial_gradient("light", mcx, m + 0.35f * (yb - m), 0.65f * std::max(ww, yb - m)) +
          "<stop offset=\"0\" stop-color=\"#fff8e8\" stop-opacity=\"0.22\"/>"
          "<stop offset=\"1\" stop-color=\"#000000\" stop-opacity=\"0.25\"/></radialGradient></defs>\n");
  svg.raw("<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"url(#wall)\"/>\n");
  // The dark fill lies under all the pieces and forms the window's frame with its stroke.
  svg.raw("<polygon points=\"" + Svg::points(outline) + "\" fill=\"#15110e\" stroke=\"#4a3e33\" stroke-width=\"" +
          Svg::num(m * 0.35f) + "\" stroke-linejoin=\"round\"/>\n");
  svg.raw("<g stroke=\"#17120f\" stroke-width=\"" + Svg::num(H * 0.0035f) + "\" stroke-linejoin=\"round\">\n");
  for (size_t i = 0; i < cells.size(); ++i) {
    std::vector<Vec2> piece = clip_convex(cells[i], outline);
    // Cells outside the window clip to nothing, and fewer than three corners make no area.
    if (piece.size() < 3) continue;
    Vec2 centre;
    // The mean of the corners of a convex piece lies inside it, so the motif is sampled on the
    // piece itself.
    for (Vec2 p : piece) centre.x += p.x, centre.y += p.y;
    centre.x /= float(piece.size());
    centre.y /= float(piece.size());
    float u = 0.5f + (centre.x - mcx) / scale, v = 0.5f + (centre.y - mcy) / scale;
    // Sampled once per piece: a piece that straddles a motif line takes one colour, so the picture
    // follows the cell borders.
    int region = motif_region(motif, u, v);
    Rgb col = motif_colour(motif, region, u, v) * rng.uniform(0.8f, 1.15f);
    svg.raw("<polygon points=\"" + Svg::points(piece) + "\" fill=\"" + hexof(col) + "\"/>\n");
  }
  svg.raw("</g>\n<polygon points=\"" + Svg::points(outline) + "\" fill=\"url(#light)\"/>\n");
  return svg.finish();
}

}  // namespace paint

// Low-poly mountains as SVG: faceted ranges with fog gradients, a glowing sun
// or moon, stars at night and a lake mirroring it all.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/color.hpp"
#include "core/noise.hpp"
#include "core/rng.hpp"
#include "core/svg.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

// Builds a low-poly mountain lake as SVG text from a seed and one of three colour sets. Gradients
// go into one string and shapes into another, because the shapes refer to gradients by id and both
// are worked out together. Later shapes cover earlier ones, so the order runs from sky, stars and
// sun through the ranges, far to near, to the water, its reflections and the shimmer. One random
// generator feeds the stars, sun, ridges, facets and shimmer in turn, so adding or removing a draw
// changes everything after it.
struct PeaksPalette {
  uint32_t sky_top, sky_mid, sky_low, sun, glow, far, near, fog, water;
  bool night;
};
// Rows are filled by position, so they must follow the field order of the struct, and the lookup
// wraps with a literal 3 that has to match the number of rows.
const PeaksPalette kPalettes[3] = {
    {0x1d1b4f, 0x7a3f7f, 0xf0905a, 0xffd27a, 0xff9a5a, 0x8a5a8f, 0x1c1533, 0xe69a86, 0x241c40, false},
    {0x04081c, 0x0f2350, 0x2f5f8f, 0xf2f0e0, 0x9fc0e0, 0x3f5a8a, 0x080c1f, 0x5f80a8, 0x060a1c, true},
    {0x3f7fbf, 0x9fc8e8, 0xf8e0c0, 0xfff4d0, 0xfff0c0, 0x7fa0c0, 0x1f3a4a, 0xd8e4ec, 0x2f5a7a, false},
};

}  // namespace

// For one seed, the two day palettes give identical shapes in different colours. The night palette
// spends extra draws on its stars first, so its sun position and ridges differ.
std::string svg_polygon_peaks(uint32_t seed, int width, int height, int palette) {
  const PeaksPalette& P = kPalettes[palette % 3];
  Rng rng(seed);
  const Noise n(seed);
  const float W = float(width), H = float(height);
  const float shore = H * 0.72f;
  Svg svg(width, height);
  std::string defs;
  auto c = [](uint32_t v) {
    // Room for the hash sign, six digits and the terminator; a value above 0xffffff would be cut
    // short.
    char b[8];
    std::snprintf(b, sizeof b, "#%06x", v);
    return std::string(b);
  };
  // Gradients are collected while the shapes are laid out, then written first.
  defs += "<defs>" + Svg::vertical_gradient("sky", 0.f, shore) + "<stop offset=\"0\" stop-color=\"" + c(P.sky_top) +
          "\"/><stop offset=\"0.55\" stop-color=\"" + c(P.sky_mid) + "\"/><stop offset=\"1\" stop-color=\"" + c(P.sky_low) +
          "\"/></linearGradient>";
  defs += Svg::vertical_gradient("lake", shore, H) + "<stop offset=\"0\" stop-color=\"" + c(P.water) +
          "\" stop-opacity=\"0.25\"/><stop offset=\"1\" stop-color=\"" + c(P.water) + "\" stop-opacity=\"0.8\"/></linearGradient>";
  std::string body = "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"url(#sky)\"/>\n";
  if (P.night) {
    std::string stars = "<g fill=\"#ffffff\">";
    for (int i = 0; i < 260; ++i) {
      float x = rng.uniform(0.f, W), y = rng.uniform(0.f, shore * 0.7f);
      // The sixth power keeps nearly all stars tiny: a draw of 0.5 gives a radius of about 0.63,
      // and only draws close to 1 approach 2.8.
      float r = 0.6f + 2.2f * std::pow(rng.uniform(), 6.f);
      stars += "<circle cx=\"" + Svg::num(x) + "\" cy=\"" + Svg::num(y) + "\" r=\"" + Svg::num(r) + "\" fill-opacity=\"" +
               Svg::num(rng.uniform(0.3f, 1.f)) + "\"/>";
    }
    body += stars + "</g>\n";
  }
  const float sun_x = W * rng.uniform(0.3f, 0.7f), sun_y = H * (P.night ? 0.22f : 0.42f), sun_r = H * 0.055f;
  defs += Svg::radial_gradient("glow", sun_x, sun_y, sun_r * 6.f) + "<stop offset=\"0\" stop-color=\"" + c(P.glow) +
          "\" stop-opacity=\"0.7\"/><stop offset=\"0.25\" stop-color=\"" + c(P.glow) + "\" stop-opacity=\"0.35\"/><stop offset=\"0.6\" stop-color=\"" +
          c(P.glow) + "\" stop-opacity=\"0.08\"/><stop offset=\"1\" stop-color=\"" + c(P.glow) + "\" stop-opacity=\"0\"/></radialGradient>";
  body += "<circle cx=\"" + Svg::num(sun_x) + "\" cy=\"" + Svg::num(sun_y) + "\" r=\"" + Svg::num(sun_r * 6.f) + "\" fill=\"url(#glow)\"/>\n";
  body += "<circle cx=\"" + Svg::num(sun_x) + "\" cy=\"" + Svg::num(sun_y) + "\" r=\"" + Svg::num(sun_r) + "\" fill=\"" + c(P.sun) + "\"/>\n";
  const int layers = 5;
  // Colours are mixed in linear light, while SVG expects sRGB, so mixed colours are converted on
  // the way out. Palette values written by c are used as they are.
  auto srgb = [](Rgb x) { return Svg::colour(linear_to_srgb(x.r), linear_to_srgb(x.g), linear_to_srgb(x.b)); };

  // Kept apart because the reflections must be written after the water, which itself follows all
  // the ranges.
  std::string ranges, mirror;
  for (int i = 0; i < layers; ++i) {
    float t = float(i) / float(layers - 1);
    float base = shore - H * mixf(0.16f, 0.0f, t);
    float amp = H * mixf(0.3f, 0.12f, t) * rng.uniform(0.8f, 1.2f);
    int steps = 14 + rng.range(0, 8);
    std::vector<Vec2> ridge;
    for (int k = 0; k <= steps; ++k) {
      // The two end points stay exactly on the picture's edges. Inner points move by at most 0.3
      // of a step, so neighbours keep at least 0.4 of a step between them and the ridge never
      // folds back.
      float x = W * (float(k) / float(steps)) + (k > 0 && k < steps ? rng.uniform(-0.3f, 0.3f) * W / float(steps) : 0.f);
      float peak = std::fabs(n.fbm(x / W * (2.f + t) + float(i) * 3.f, float(i), 3));
      // Even points reach only 0.7 of the height, which forces a zigzag even where the noise is
      // smooth: with peak at 0.5, odd points rise 0.85 of amp and even ones about 0.6.
      ridge.push_back({x, base - amp * (0.25f + 1.2f * peak) * (k % 2 ? 1.f : 0.7f)});
    }
    float peak_y = shore;
    for (Vec2 p : ridge) peak_y = std::min(peak_y, p.y);
    Rgb top = mix_perceptual(hex(P.far), hex(P.near), t);
    // The share of fog at the foot falls from 0.75 on the furthest range to 0.25 on the nearest.
    Rgb foot = mix_perceptual(top, hex(P.fog), 0.75f - 0.5f * t);
    std::string stops_down = "<stop offset=\"0\" stop-color=\"" + srgb(top) + "\"/><stop offset=\"1\" stop-color=\"" + srgb(foot) + "\"/>";
    // The reflection's gradient also runs downward but starts at the shore, so its stops are
    // swapped to make the foot colours meet at the waterline.
    std::string stops_up = "<stop offset=\"0\" stop-color=\"" + srgb(foot) + "\"/><stop offset=\"1\" stop-color=\"" + srgb(top) + "\"/>";
    const std::string index = std::to_string(i);
    std::string down_id = "m", up_id = "r";
    down_id += index;
    up_id += index;
    defs += Svg::vertical_gradient(down_id, peak_y, shore) + stops_down + "</linearGradient>";
    defs += Svg::vertical_gradient(up_id, shore, 2.f * shore - peak_y) + stops_up + "</linearGradient>";
    std::vector<Vec2> poly = ridge;
    poly.push_back({W, shore});
    poly.push_back({0.f, shore});
    // Must spell the same id as down_id above, just as the mirror's fill must match up_id, or the
    // shape loses its gradient.
    std::string id = "url(#m" + std::to_string(i) + ")";
    ranges += "<polygon points=\"" + Svg::points(poly) + "\" fill=\"" + id + "\"/>\n";
    // Facets: each peak's sunward slope a touch lighter, the other a touch darker.
    std::string facets;
    for (int k = 0; k + 1 < int(ridge.size()); ++k) {
      Vec2 a = ridge[size_t(k)], b = ridge[size_t(k) + 1];
      Vec2 foot{0.5f * (a.x + b.x) + rng.uniform(-0.2f, 0.2f) * (b.x - a.x), shore};
      bool lit = (b.y < a.y) == (sun_x > a.x);
      // Translucent white or black leaves the range's gradient and its fog visible underneath.
      facets += "<polygon points=\"" + Svg::points({a, b, foot}) + "\" fill=\"" + (lit ? "#ffffff" : "#000000") +
                "\" fill-opacity=\"" + Svg::num(lit ? 0.06f + 0.02f * float(i % 2) : 0.1f) + "\"/>";
    }
    // Facets directly follow their own range, so the next, nearer range covers them as well.
    ranges += "<g>" + facets + "</g>\n";
    std::vector<Vec2> flipped;
    // Flips each point about the shoreline: with the shore at 720, a point at 500 lands at 940.
    for (Vec2 p : poly) flipped.push_back({p.x, 2.f * shore - p.y});
    mirror += "<polygon points=\"" + Svg::points(flipped) + "\" fill=\"url(#r" + std::to_string(i) + ")\" fill-opacity=\"0.7\"/>\n";
  }
  body += ranges;
  body += "<rect y=\"" + Svg::num(shore) + "\" width=\"" + std::to_string(width) + "\" height=\"" + Svg::num(H - shore) + "\" fill=\"" +
          c(P.water) + "\"/>\n";
  body += mirror;
  // Laid over the reflections, this veil thickens from 0.25 to 0.8 opacity, so they sink into the
  // water colour toward the bottom.
  body += "<rect y=\"" + Svg::num(shore) + "\" width=\"" + std::to_string(width) + "\" height=\"" + Svg::num(H - shore) +
          "\" fill=\"url(#lake)\"/>\n";
  // Light on the water under the sun: short bright strokes.
  std::string shimmer = "<g fill=\"" + c(P.sun) + "\">";
  for (int i = 0; i < 40; ++i) {
    // The exponent crowds strokes toward the shore: a draw of 0.5 lands only about a third of the
    // way down.
    float y = shore + (H - shore) * std::pow(rng.uniform(), 1.6f);
    float spread = (y - shore) * 0.5f + sun_r;
    float x = sun_x + rng.uniform(-1.f, 1.f) * spread;
    float w = H * rng.uniform(0.01f, 0.04f) * (0.5f + (y - shore) / (H - shore));
    shimmer += "<rect x=\"" + Svg::num(x - w * 0.5f) + "\" y=\"" + Svg::num(y) + "\" width=\"" + Svg::num(w) + "\" height=\"" +
               Svg::num(H * 0.0025f) + "\" fill-opacity=\"" + Svg::num(rng.uniform(0.25f, 0.7f)) + "\"/>";
  }
  body += shimmer + "</g>\n";
  // The defs element opened at the start is closed only here, since each range adds its own
  // gradients to it.
  svg.raw(defs + "</defs>\n" + body);
  return svg.finish();
}

}  // namespace paint

/*
 * Maps a point of the window to a region number, and that number plus a point to a glass colour.
 * motif_region and motif_colour pick the same motif's pair of functions, and the numbers have
 * meaning only within that pair: 5 is a hill in the sunrise but a blue disc in the star. The
 * region functions test shapes from front to back and the first match wins, so the order of the
 * tests is the stacking order. Nothing is stored between calls, so callers can probe neighbouring
 * points and take a changed number as a border.
 */
#include "scenes/glass_motifs.hpp"

#include <cmath>

namespace paint {
namespace {

constexpr float kPi = 3.14159265f;

int sunrise_region(float u, float v) {
  float dx = u - 0.5f, dy = v - 0.6f;
  // Weighting dy by 0.6 stretches the sun and halo upwards: a radius of 0.15 across becomes about
  // 0.19 in height.
  float r = std::sqrt(dx * dx + dy * dy * 0.6f);
  if (v > 0.88f + 0.015f * std::sin(u * 9.f)) return 6;                   // lake
  if (v > 0.8f + 0.035f * std::sin(u * 6.f + 1.2f)) return 5;             // near hill
  if (v > 0.7f + 0.05f * std::sin(u * 7.5f) + 0.02f * std::sin(u * 19.f)) return 4;  // far hill
  if (r < 0.15f) return 1;                                                // sun
  float a = std::atan2(dy, dx);
  // 22 wedges is an even count, so the two ray colours still alternate where the angle wraps; a =
  // pi gives wedge 22, which has the same parity as wedge 0.
  int wedge = int(std::floor((a + kPi) / (2.f * kPi) * 22.f));
  return r < 0.24f ? 7 : 2 + (wedge & 1);                                 // halo ring, then rays
}

Rgb sunrise_colour(int region, float u, float v) {
  float dx = u - 0.5f, dy = v - 0.6f;
  float r = std::sqrt(dx * dx + dy * dy);
  switch (region) {
    case 1: return lerp(hex(0xffd84a), hex(0xff9c1a), clamp01(r / 0.15f));
    case 7: return hex(0xffb63b);
    case 2: return mix_perceptual(hex(0xf08a3c), hex(0x5a3a9a), smoothstep(0.15f, 0.65f, r));
    case 3: return mix_perceptual(hex(0xf6c050), hex(0x2f3f8f), smoothstep(0.15f, 0.7f, r));
    case 4: return hex(0x4f8f3a);
    case 5: return hex(0x2b6a3a);
    default: return lerp(hex(0x2a7fc0), hex(0x1d4f8f), clamp01((v - 0.88f) / 0.12f));
  }
}

// Rings of a rose: centre, petals, roundel ring, outer ring, background.
int rose_region(float u, float v) {
  float dx = u - 0.5f, dy = v - 0.42f;
  float r = std::sqrt(dx * dx + dy * dy);
  float a = std::atan2(dy, dx) + kPi;
  // The remainder folds a full turn, which would give n, back to sector 0.
  auto sector = [&](int n) { return int(std::floor(a / (2.f * kPi) * float(n))) % n; };
  if (r < 0.06f) return 1;
  // The radius swings between 0.2 and 0.25 in eight lobes, with the lobe tips on the borders
  // between the eight sectors.
  float petal = 0.2f + 0.05f * std::fabs(std::cos(a * 4.f));
  // The bases 10, 30, 50 and 90 leave room for 8, 16, 32 and 3 pieces without overlap. rose_colour
  // tests them from the highest down, so a new ring must fit that order.
  if (r < petal) return 10 + sector(8);
  if (r < 0.29f) return 30 + sector(16);
  if (r < 0.38f) return 50 + sector(32);
  if (r < 0.41f) return 2;
  return 90 + int(std::floor(v * 9.f)) % 3;
}

Rgb rose_colour(int region, float u, float v) {
  (void)u;
  static const Rgb jewels[6] = {hex(0xb3122e), hex(0x1f3fa8), hex(0x1d8a4a), hex(0xe0a21e), hex(0x6d2a9a), hex(0x1b8fb0)};
  if (region == 1) return hex(0xffcf3f);
  if (region == 2) return hex(0xe6b53a);
  if (region >= 90) return mix_perceptual(hex(0x16307a), hex(0x2a1a5e), clamp01(v)) * (1.f + 0.15f * float(region - 90));
  // The bases and the sector counts are even, so the two colours alternate all the way round the
  // ring.
  if (region >= 50) return jewels[(region - 50) % 2 == 0 ? 1 : 4];
  if (region >= 30) return jewels[(region - 30) % 2 == 0 ? 0 : 3];
  return jewels[(region - 10) % 2 == 0 ? 5 : 2];
}

float wave_line(int k, float u) {
  float fk = float(k);
  // Lines are 0.1 apart and each swings by at most 0.05, so neighbours do not cross.
  return 0.3f + fk * 0.1f + 0.035f * std::sin(u * 2.f * kPi * 1.3f + fk * 1.7f) +
         0.015f * std::sin(u * 2.f * kPi * 3.7f + fk * 2.3f);
}

int waves_region(float u, float v) {
  for (int k = 6; k >= 0; --k) {
    float line = wave_line(k, u);
    if (v > line) return v < line + 0.02f ? 20 + k : k;  // a foam crest rides on each wave
  }
  float dx = u - 0.8f, dy = v - 0.232f;
  // At u = 0.8 the top wave line lies near 0.305, so the disc, ending at 0.282, stays clear of the
  // water.
  if (dx * dx + dy * dy < 0.05f * 0.05f) return 50;
  return 40 + int(std::floor(u * 5.f + v * 3.f)) % 2;
}

Rgb waves_colour(int region, float u, float v) {
  (void)u;
  if (region == 50) return hex(0xf4ecc8);
  if (region >= 40) return mix_perceptual(hex(0x1c2a6e), hex(0x3d5fa8), clamp01(v / 0.3f)) * (region == 41 ? 1.15f : 1.f);
  if (region >= 20) return hex(0xdff2f4);
  static const Rgb sea[3] = {hex(0x1e7fa6), hex(0x17508f), hex(0x2aa39a)};
  // Each wave is 5% darker than the one behind it, down to 0.7 for wave 6.
  return sea[region % 3] * (1.f - 0.05f * float(region));
}

int lily_region(float u, float v) {
  float cx = 0.5f, cy = 0.4f;
  float dx = u - cx, dy = v - cy;
  if (dx * dx + dy * dy < 0.04f * 0.04f) return 1;
  for (int k = 0; k < 6; ++k) {
    float a = float(k) * kPi / 3.f + 0.3f;
    // Turns the point into the petal's own axes, with px along its length. The ellipse is centred
    // 0.13 out and is 0.13 long each way, so it starts at the flower's centre; where petals
    // overlap, the lower k wins.
    float px = dx * std::cos(a) + dy * std::sin(a), py = -dx * std::sin(a) + dy * std::cos(a);
    float ex = (px - 0.13f) / 0.13f, ey = py / 0.055f;
    if (ex * ex + ey * ey < 1.f) return 10 + k;
  }
  // Tested after the petals and before the water, so the stem passes behind the flower and in
  // front of the water.
  if (v > 0.45f && std::fabs(u - 0.5f - 0.02f * std::sin(v * 9.f)) < 0.012f) return 3;
  for (int s = -1; s <= 1; s += 2) {
    float lx = u - (0.5f + float(s) * 0.12f), ly = v - 0.72f;
    float a = float(s) * 0.7f;
    float px = lx * std::cos(a) + ly * std::sin(a), py = -lx * std::sin(a) + ly * std::cos(a);
    // The left leaf is region 4 and the right one 5, tilted by opposite angles.
    if ((px / 0.05f) * (px / 0.05f) + (py / 0.14f) * (py / 0.14f) < 1.f) return 4 + (s > 0);
  }
  if (v > 0.86f) return 7;
  return 30 + int(std::floor(std::sqrt(dx * dx + dy * dy) * 9.f));
}

Rgb lily_colour(int region, float u, float v) {
  (void)u;
  if (region == 1) return hex(0xffcf2e);
  if (region >= 10 && region < 16) return (region % 2) ? hex(0xf27aa8) : hex(0xfbd3e4);
  if (region == 3) return hex(0x3f8f3f);
  if (region == 4 || region == 5) return region == 4 ? hex(0x2f7d3a) : hex(0x57a53e);
  if (region == 7) return hex(0x2e5f9a);
  float ring = float(region - 30);
  return mix_perceptual(hex(0xa8dcef), hex(0x2f6db0), clamp01(ring / 6.f)) * (1.f + 0.05f * std::sin(v * 20.f));
}

int peaks_region(float u, float v) {
  float dx = u - 0.6f, dy = v - 0.2f;
  if (dx * dx + dy * dy < 0.075f * 0.075f) return 1;
  // The folded fract makes a zigzag from 0 to 1. v grows downwards, so summits lie where it is 0:
  // before the sine is added, at u = 0.1875 and 0.8125.
  float far = 0.52f + 0.22f * std::fabs(fract(u * 1.6f + 0.2f) - 0.5f) * 2.f - 0.05f * std::sin(u * 11.f);
  float near = 0.68f + 0.16f * std::fabs(fract(u * 1.1f + 0.65f) - 0.5f) * 2.f;
  if (v > 0.9f) return 6;
  if (v > near) return 5;
  // Snow is the top 0.04 under the far ridge line; the near ridge was tested earlier and cuts it
  // off.
  if (v > far) return v < far + 0.04f ? 3 : 4;
  return 10 + int(std::floor(v * 6.f));
}

Rgb peaks_colour(int region, float u, float v) {
  (void)u;
  switch (region) {
    case 1: return hex(0xf3efd8);
    case 3: return hex(0xe8eef8);
    case 4: return hex(0x8a86c8);
    case 5: return hex(0x1c2a58);
    case 6: return hex(0x2c6fa0);
    default: return mix_perceptual(hex(0x0c1238), hex(0x3a2f7a), clamp01(v / 0.6f));
  }
}

int star_region(float u, float v) {
  float dx = u - 0.5f, dy = v - 0.5f;
  float r = std::sqrt(dx * dx + dy * dy);
  float a = std::atan2(dy, dx);
  // An eight-pointed star: its radius swings between points and notches.
  float star = 0.16f + 0.14f * std::pow(std::fabs(std::cos(a * 4.f)), 3.f);
  if (r < 0.07f) return 1;
  // Sixteen half sectors for eight points, so each point is split down its middle into two
  // colours.
  if (r < star) return 2 + (int(std::floor((a + kPi) / kPi * 8.f)) & 1);
  if (r < 0.36f) return 5;
  int cx = int(std::floor(u * 6.f)), cy = int(std::floor(v * 6.f));
  return 10 + ((cx + cy) & 1);
}

Rgb star_colour(int region, float u, float v) {
  switch (region) {
    case 1: return hex(0xffe07a);
    case 2: return hex(0xd9362b);
    case 3: return hex(0xf08a2b);
    case 5: return hex(0x1c4f9c);
    case 10: return mix_perceptual(hex(0x1a7a6a), hex(0x0f4a5a), clamp01(v));
    default: return mix_perceptual(hex(0x2a9d7a), hex(0x16607a), clamp01(u));
  }
}

}  // namespace

int motif_region(GlassMotif m, float u, float v) {
  switch (m) {
    case GlassMotif::sunrise: return sunrise_region(u, v);
    case GlassMotif::rose: return rose_region(u, v);
    case GlassMotif::waves: return waves_region(u, v);
    case GlassMotif::lily: return lily_region(u, v);
    case GlassMotif::moon_peaks: return peaks_region(u, v);
    case GlassMotif::star: return star_region(u, v);
  }
  // Reached only for a value outside the enum. A new motif needs a case here and in motif_colour.
  return 0;
}

Rgb motif_colour(GlassMotif m, int region, float u, float v) {
  switch (m) {
    case GlassMotif::sunrise: return sunrise_colour(region, u, v);
    case GlassMotif::rose: return rose_colour(region, u, v);
    case GlassMotif::waves: return waves_colour(region, u, v);
    case GlassMotif::lily: return lily_colour(region, u, v);
    case GlassMotif::moon_peaks: return peaks_colour(region, u, v);
    case GlassMotif::star: return star_colour(region, u, v);
  }
  return {};
}

}  // namespace paint

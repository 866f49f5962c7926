/*
 * Adds stars to an already painted canvas, as Gaussian lights and, for spiked stars, two crossing
 * lines. scatter_stars draws position, brightness and tint from one seeded generator, then scales
 * the light by the caller's visibility.
 */
#include "core/stars.hpp"

#include <algorithm>
#include <cmath>

#include "core/rng.hpp"

namespace paint {

void scatter_stars(Canvas& c, uint32_t seed, const StarStyle& style,
                   const std::function<float(float, float)>& visibility) {
  Rng rng(seed);
  const Rgb tints[4] = {hex(0xaabfff), hex(0xf4f1ff), hex(0xffe6c4), hex(0xffc890)};
  for (int i = 0; i < style.count; ++i) {
    float x = rng.uniform(0.f, float(c.width)), y = rng.uniform(0.f, float(c.height));
    // The reciprocal of a uniform number makes bright stars rare: about one in ten exceeds a ratio
    // of 10. The lower bound caps the ratio at max_ratio and prevents division by zero.
    float u = std::max(rng.uniform(), 1.f / style.max_ratio);
    float ratio = 1.f / u;  // few bright stars, many faint ones
    float pick = rng.uniform();
    float warm = rng.uniform();
    float vis = visibility(x, y);
    // Skipping comes after all five random draws, so hiding one star does not move or recolour the
    // ones that follow.
    if (vis <= 0.001f) continue;
    int t = pick < 0.25f ? 0 : (pick < 0.75f ? 1 : (warm < style.warmth ? 3 : 2));
    Rgb col = tints[t] * (style.faint * ratio * vis);
    float sigma = 0.55f + 0.12f * std::log(ratio);
    add_light(c, x, y, sigma, col);
    if (ratio > style.halo_above) add_light(c, x, y, sigma * 5.f, col * 0.12f);
  }
}

void spiked_star(Canvas& c, float x, float y, float size, Rgb color) {
  add_light(c, x, y, size * 0.8f, color * 2.f);
  add_light(c, x, y, size * 4.f, color * 1.2f);
  add_light(c, x, y, size * 14.f, color * 0.8f);
  // Spikes reach 40 times the size, so size 2 gives 80 px each way. The centre pixel is lit by
  // both lines.
  const int len = int(size * 40.f);
  for (int d = -len; d <= len; ++d) {
    float fall = std::exp(-std::fabs(float(d)) / (size * 9.f)) * 0.06f;
    Rgb e = color * fall;
    int px = int(x + float(d)), py = int(y);
    // at() does no bounds check, so spikes running off the canvas are cut here.
    if (px >= 0 && px < c.width && py >= 0 && py < c.height) c.at(px, py) += e;
    px = int(x);
    py = int(y + float(d));
    if (px >= 0 && px < c.width && py >= 0 && py < c.height) c.at(px, py) += e;
  }
}

}  // namespace paint

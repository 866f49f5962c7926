#pragma once
// Starfields: many faint points, a few bright ones with halos.
#include <cstdint>
#include <functional>

#include "core/canvas.hpp"

namespace paint {

struct StarStyle {
  int count = 6000;
  float faint = 0.04f;        // light of the faintest star
  float max_ratio = 150.f;    // brightest / faintest
  float halo_above = 25.f;    // stars brighter than faint*halo_above get a soft halo
  float warmth = 0.5f;        // 0: mostly blue-white, 1: mostly warm
};

// visibility(x, y) in [0,1]: 0 where the sky is hidden (hills, clouds, dust).
void scatter_stars(Canvas& c, uint32_t seed, const StarStyle& style,
                   const std::function<float(float, float)>& visibility);

// A bright star with a halo and four thin spikes, as a lens draws it.
void spiked_star(Canvas& c, float x, float y, float size, Rgb color);

}  // namespace paint

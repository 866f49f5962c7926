#pragma once
// The light source of a scene and its glow in the sky.
#include <cmath>

#include "core/color.hpp"
#include "core/noise.hpp"

namespace paint {

struct Sun {
  float x = 0.f, y = 0.f;     // pixels
  float radius = 40.f;        // disc radius in pixels
  Rgb disc{4.f, 3.f, 2.f};    // disc light (above 1.0 is fine: it is rolled off later)
  Rgb glow{0.6f, 0.3f, 0.1f}; // light of the halo
  float glow_px = 300.f;      // halo reach
  bool moon = false;          // a moon gets faint grey maria on its disc

  float distance(float px, float py) const { return std::sqrt((px - x) * (px - x) + (py - y) * (py - y)); }
  // Halo: a tight bright core and a wide soft wash.
  Rgb halo(float px, float py) const {
    float d = distance(px, py);
    float near = std::exp(-d / (glow_px * 0.18f));
    float wide = std::exp(-(d * d) / (glow_px * glow_px));
    return glow * (0.9f * near + 0.5f * wide);
  }
  float disc_coverage(float px, float py) const { return clamp01(radius - distance(px, py) + 0.5f); }
  Rgb disc_colour(float px, float py, const Noise& n) const {
    if (!moon) {
      // Limb darkening: the rim of a sun is a little deeper in colour.
      float r = clamp01(distance(px, py) / radius);
      return disc * (1.f - 0.25f * r * r);
    }
    float m = n.fbm((px - x) / radius * 1.6f, (py - y) / radius * 1.6f, 4);
    return disc * (0.82f + 0.18f * smoothstep(-0.2f, 0.4f, m));
  }
};

}  // namespace paint

#pragma once
// Still or rippled water below a waterline, mirroring what was painted above it.
#include <cstdint>

#include "core/canvas.hpp"

namespace paint {

struct WaterStyle {
  float waterline = 0.f;        // pixel row of the shore or horizon
  uint32_t seed = 1;
  float ripple_px = 6.f;        // sideways wobble near the bottom of the picture
  float wave_px = 3.f;          // up/down wobble near the bottom of the picture
  float streak_px = 0.f;        // vertical smear of lights (city windows, moon)
  float wave_scale = 1.f;       // larger: smaller waves
  float choppy = 0.f;           // 0: far water lies calm; 1: open sea, broken right to the horizon
  Rgb deep{0.01f, 0.02f, 0.03f};
  Rgb tint{0.9f, 0.95f, 1.f};
  float reflect_far = 0.85f;    // how mirror-like at the horizon
  float reflect_near = 0.55f;   // and right in front of the viewer
};

void reflect_water(Canvas& c, const WaterStyle& style);

}  // namespace paint

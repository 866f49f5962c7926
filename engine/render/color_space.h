#pragma once
// Colours are authored in sRGB; lighting works in linear light.
#include <cmath>

namespace engine {

inline float srgb_to_linear(float c) {
  if (c <= 0.04045f) return c / 12.92f;
  return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace engine

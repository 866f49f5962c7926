/*
 * Samples a height function once into a table and answers height, slope and distance questions by
 * interpolating in it. Table values are fractions of the picture height, so the pixel-based
 * results multiply by height_.
 */
#include "core/profile.hpp"

#include <algorithm>
#include <cmath>

#include "core/color.hpp"

namespace paint {

Profile::Profile(int width_px, int height_px, const std::function<float(float)>& height_at)
    : height_(float(height_px)) {
  // A width of 100 gives 465 samples, from x = -8 to 108, so slopes near the borders have real
  // neighbours.
  const int n = (width_px + 2 * kPad) * kSub + 1;
  v_.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    float x = float(i) / float(kSub) - float(kPad);
    v_[size_t(i)] = height_at(x / height_);
  }
}

float Profile::v_at(float x) const {
  // Stopping at the second-last sample keeps i + 1 inside the table; further out the height stays
  // constant.
  float fi = std::clamp((x + float(kPad)) * float(kSub), 0.f, float(v_.size() - 2));
  int i = int(fi);
  float t = fi - float(i);
  return v_[size_t(i)] + (v_[size_t(i) + 1] - v_[size_t(i)]) * t;
}

float Profile::slope(float x) const {
  return (v_at(x + 1.f) - v_at(x - 1.f)) * 0.5f * height_;
}

float Profile::slope_over(float x, float reach) const {
  reach = std::max(reach, 1.f);
  return (v_at(x + reach) - v_at(x - reach)) * 0.5f * height_ / reach;
}

float Profile::depth_px(float x, float y) const {
  float s = slope(x);
  // Dividing by the slope's length turns vertical distance into distance across the ridge: 10 px
  // below a slope of 0.75 is 8 px away.
  return (y - v_at(x) * height_) / std::sqrt(1.f + s * s);
}

float Profile::coverage(float x, float y) const { return clamp01(depth_px(x, y) + 0.5f); }

}  // namespace paint

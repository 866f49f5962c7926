#pragma once
// A skyline across the picture: for every x, the height (as v, 0 at the top,
// 1 at the bottom) of a ridge, a dune crest or a shoreline. Sampled once at a
// quarter pixel so that each pixel only interpolates.
#include <functional>
#include <vector>

namespace paint {

class Profile {
 public:
  Profile() = default;
  // height_at(u) gives v for u = x / picture height.
  Profile(int width_px, int height_px, const std::function<float(float)>& height_at);
  float v_at(float x) const;   // x in pixels
  float slope(float x) const;  // dy/dx in pixels per pixel (positive: falling to the right)
  // The slope over a span of +-reach pixels: the lie of the land at a larger scale.
  float slope_over(float x, float reach) const;
  // Signed distance in pixels from the ridge line, positive below it (inside).
  float depth_px(float x, float y) const;
  // Plain vertical distance in pixels below the ridge: smooth from column to
  // column, unlike depth_px, so fog and light based on it show no streaks.
  float below_px(float x, float y) const { return y - v_at(x) * height_; }
  // Anti-aliased share of the pixel at (x, y) that lies below the ridge.
  float coverage(float x, float y) const;

 private:
  static constexpr int kSub = 4;
  static constexpr int kPad = 8;
  std::vector<float> v_;
  float height_ = 1.f;
};

}  // namespace paint

#pragma once
// A small SVG text builder: compact numbers, nothing else.
#include <string>
#include <vector>

namespace paint {

struct Vec2 {
  float x = 0.f, y = 0.f;
};

class Svg {
 public:
  Svg(int width, int height);
  Svg& raw(const std::string& text);
  // "#rrggbb" from 0..1 sRGB components.
  static std::string colour(float r, float g, float b);
  static std::string num(float v);  // one decimal, no trailing ".0"
  static std::string points(const std::vector<Vec2>& pts);
  // Opening tags of gradients in user-space units. Small renderers (SDL_image's)
  // read bounding-box fractions such as y2="1" as pixels, so we never use those.
  static std::string vertical_gradient(const std::string& id, float y1, float y2);
  static std::string radial_gradient(const std::string& id, float cx, float cy, float r);
  std::string finish();

 private:
  std::string text_;
};

}  // namespace paint

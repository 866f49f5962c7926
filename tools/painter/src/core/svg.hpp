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
  std::string finish();

 private:
  std::string text_;
};

}  // namespace paint

/*
 * Builds an SVG document as one growing string. The constructor writes the opening tag, raw
 * appends the body, and finish returns the text with the closing tag. The static helpers only
 * format fragments for the caller to pass to raw.
 */
#include "core/svg.hpp"

#include <cmath>
#include <cstdio>

namespace paint {

Svg::Svg(int width, int height) {
  // The viewBox matches the stated size, so one user unit is one pixel.
  text_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
          std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
          "\">\n";
}

Svg& Svg::raw(const std::string& text) {
  // Text goes in unescaped, so the caller must supply well-formed markup.
  text_ += text;
  return *this;
}

std::string Svg::colour(float r, float g, float b) {
  auto c = [](float v) {
    long q = std::lround((v < 0.f ? 0.f : (v > 1.f ? 1.f : v)) * 255.f);
    return int(q);
  };
  // Room for '#', six digits and the terminator; clamping in c keeps each component to two digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c(r), c(g), c(b));
  return buf;
}

std::string Svg::num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", double(v));
  std::string s = buf;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  // Small negatives such as -0.04 print as "-0.0" and are cut to "-0", which becomes a plain zero.
  if (s == "-0") s = "0";
  return s;
}

std::string Svg::points(const std::vector<Vec2>& pts) {
  std::string s;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i) s += ' ';
    s += num(pts[i].x) + "," + num(pts[i].y);
  }
  return s;
}

std::string Svg::vertical_gradient(const std::string& id, float y1, float y2) {
  // Opens the element only; the caller adds the stops and the closing tag.
  return "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + num(y1) + "\" x2=\"0\" y2=\"" +
         num(y2) + "\">";
}

std::string Svg::radial_gradient(const std::string& id, float cx, float cy, float r) {
  return "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" +
         num(r) + "\">";
}

// text_ itself is not closed, so more can be appended and finish called again.
std::string Svg::finish() { return text_ + "</svg>\n"; }

}  // namespace paint

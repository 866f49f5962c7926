#pragma once
// Colours in linear light. Everything is mixed here and only turned into
// sRGB bytes at the very end (encode.cpp), so gradients stay smooth.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace paint {

inline float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline float fract(float x) { return x - std::floor(x); }
inline float smoothstep(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.f - 2.f * t);
}

struct Rgb {
  float r = 0.f, g = 0.f, b = 0.f;
  Rgb() = default;
  constexpr Rgb(float rr, float gg, float bb) : r(rr), g(gg), b(bb) {}
  Rgb& operator+=(Rgb o) { r += o.r; g += o.g; b += o.b; return *this; }
  Rgb& operator*=(float s) { r *= s; g *= s; b *= s; return *this; }
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(float s, Rgb a) { return a * s; }
inline Rgb operator/(Rgb a, float s) { return a * (1.f / s); }
inline Rgb lerp(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float luminance(Rgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
inline Rgb saturate(Rgb c, float s) {
  float l = luminance(c);
  return Rgb{l, l, l} + (c - Rgb{l, l, l}) * s;
}
inline Rgb expf3(Rgb c) { return {std::exp(c.r), std::exp(c.g), std::exp(c.b)}; }

inline float srgb_to_linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float linear_to_srgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

// Mixes as the eye sees steps of lightness, for picking palette steps (not for light).
inline Rgb mix_perceptual(Rgb a, Rgb b, float t) {
  auto m = [t](float x, float y) { return srgb_to_linear(mixf(linear_to_srgb(x), linear_to_srgb(y), t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
// A palette entry written the way a designer picks it: sRGB hex.
inline Rgb hex(uint32_t v) {
  return {srgb_to_linear(float((v >> 16) & 255) / 255.f), srgb_to_linear(float((v >> 8) & 255) / 255.f),
          srgb_to_linear(float(v & 255) / 255.f)};
}

// Bright light (sun, glints, aurora cores) is allowed above 1.0 while painting;
// this shoulder rolls it off instead of clipping it flat.
inline float shoulder(float v) {
  constexpr float knee = 0.8f;
  if (v <= knee) return v < 0.f ? 0.f : v;
  return knee + (1.f - knee) * (1.f - std::exp(-(v - knee) / (1.f - knee)));
}
inline Rgb tonemap(Rgb c) { return {shoulder(c.r), shoulder(c.g), shoulder(c.b)}; }

// Colour stops over [0,1], blended in linear light with eased segments so the
// joins between stops do not show as bands.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::initializer_list<std::pair<float, Rgb>> stops) : stops_(stops) {}
  Rgb at(float t) const {
    if (stops_.empty()) return {};
    if (t <= stops_.front().first) return stops_.front().second;
    for (size_t i = 1; i < stops_.size(); ++i) {
      if (t <= stops_[i].first) {
        float a = stops_[i - 1].first, b = stops_[i].first;
        float s = (t - a) / (b - a);
        s = 0.5f * s + 0.5f * s * s * (3.f - 2.f * s);
        return lerp(stops_[i - 1].second, stops_[i].second, s);
      }
    }
    return stops_.back().second;
  }

 private:
  std::vector<std::pair<float, Rgb>> stops_;
};

}  // namespace paint

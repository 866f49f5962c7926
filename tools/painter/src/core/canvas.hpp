#pragma once
// A picture being painted: linear-light RGB floats, one per pixel.
#include <functional>
#include <vector>

#include "core/color.hpp"

namespace paint {

struct Canvas {
  int width = 0;
  int height = 0;
  int threads = 1;  // row bands painted in parallel; the result never depends on it
  std::vector<Rgb> pixels;

  Canvas(int w, int h, int worker_threads);
  Rgb& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  const Rgb& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  Rgb sample(float x, float y) const;  // bilinear, pixel centres at +0.5, clamped at the edges
};

// Splits [0, rows) into bands and runs band(y0, y1) for each, on up to `threads` threads.
void for_each_band(int rows, int threads, const std::function<void(int, int)>& band);

// Paints every pixel from shade(x, y) with x, y in pixel units, averaging ss*ss
// samples a pixel so that hard silhouettes come out anti-aliased.
template <class Shade>
void paint_pixels(Canvas& c, int ss, const Shade& shade) {
  for_each_band(c.height, c.threads, [&](int y0, int y1) {
    const float inv = 1.f / float(ss);
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < c.width; ++x) {
        Rgb sum;
        for (int j = 0; j < ss; ++j)
          for (int i = 0; i < ss; ++i) sum += shade(float(x) + (float(i) + 0.5f) * inv, float(y) + (float(j) + 0.5f) * inv);
        c.at(x, y) = sum * (inv * inv);
      }
    }
  });
}

// Adds a round Gaussian light: `energy` is the total light, so a tiny star
// still lands as a soft sub-pixel point instead of a jagged single pixel.
void add_light(Canvas& c, float x, float y, float sigma, Rgb energy);

// A wide soft glow from everything brighter than `threshold`.
void bloom(Canvas& c, float threshold, float sigma_px, float strength);

}  // namespace paint

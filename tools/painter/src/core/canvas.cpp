/*
 * Reads and changes the linear-light pixels of a canvas: smooth lookups, row work shared among
 * threads, soft spots of light and a glow around bright areas. add_light and bloom add to what the
 * pixels already hold, while paint_pixels overwrites them, so the base picture has to be painted
 * first. bloom shrinks the bright excess, blurs it along rows, transposes it to blur the other
 * direction, then adds the enlarged result back. Both of these run on the calling thread.
 */
#include "core/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <thread>

namespace paint {

Canvas::Canvas(int w, int h, int worker_threads)
    : width(w), height(h), threads(std::max(1, worker_threads)), pixels(size_t(w) * size_t(h)) {}

Rgb Canvas::sample(float x, float y) const {
  // Pixel centres sit at +0.5, so the shift turns a centre into a whole index: x = 0.5 reads pixel
  // 0 unblended. Clamping before the int conversion keeps the value non-negative, where truncation
  // equals floor.
  x -= 0.5f;
  y -= 0.5f;
  x = std::clamp(x, 0.f, float(width - 1));
  y = std::clamp(y, 0.f, float(height - 1));
  int x0 = int(x), y0 = int(y);
  int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  float tx = x - float(x0), ty = y - float(y0);
  Rgb a = lerp(at(x0, y0), at(x1, y0), tx);
  Rgb b = lerp(at(x0, y1), at(x1, y1), tx);
  return lerp(a, b, ty);
}

void for_each_band(int rows, int threads, const std::function<void(int, int)>& band) {
  if (threads <= 1 || rows < 64) {
    band(0, rows);
    return;
  }
  // Four bands per thread, handed out through a shared counter, let a thread that drew cheap rows
  // take more. Bands run at the same time and in no fixed order, so the callback may write only to
  // its own rows.
  const int bands = threads * 4;
  std::vector<std::thread> pool;
  std::atomic_int next{0};
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      for (int b = next++; b < bands; b = next++) {
        // One band's end is computed exactly like the next one's start, so no row is skipped or
        // done twice: 100 rows in 16 bands give band 1 rows 6 to 11. The 64-bit product avoids
        // overflow.
        int y0 = int(int64_t(rows) * b / bands), y1 = int(int64_t(rows) * (b + 1) / bands);
        band(y0, y1);
      }
    });
  }
  for (auto& th : pool) th.join();
}

void add_light(Canvas& c, float x, float y, float sigma, Rgb energy) {
  sigma = std::max(sigma, 0.55f);
  const float reach = 3.2f * sigma;
  int x0 = std::max(0, int(std::floor(x - reach))), x1 = std::min(c.width - 1, int(std::ceil(x + reach)));
  int y0 = std::max(0, int(std::floor(y - reach))), y1 = std::min(c.height - 1, int(std::ceil(y + reach)));
  const float k = 1.f / (2.f * sigma * sigma);
  // Normalise over the pixels actually touched so the light's total never drifts.
  float total = 0.f;
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      float dx = float(px) + 0.5f - x, dy = float(py) + 0.5f - y;
      total += std::exp(-(dx * dx + dy * dy) * k);
    }
  if (total <= 0.f) return;
  // A sum below 1, as when the centre lies well off the canvas, is not scaled up; otherwise the
  // whole energy would land on a few edge pixels.
  const float norm = 1.f / std::max(total, 1.f);
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      float dx = float(px) + 0.5f - x, dy = float(py) + 0.5f - y;
      c.at(px, py) += energy * (std::exp(-(dx * dx + dy * dy) * k) * norm);
    }
}

namespace {

// One box-blur pass along rows (horizontal) of a small float image.
void box_rows(std::vector<Rgb>& img, int w, int h, int r) {
  std::vector<Rgb> line(static_cast<size_t>(w));
  const float inv = 1.f / float(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    Rgb* row = &img[size_t(y) * size_t(w)];
    Rgb acc;
    for (int i = -r; i <= r; ++i) acc += row[std::clamp(i, 0, w - 1)];
    for (int x = 0; x < w; ++x) {
      line[size_t(x)] = acc * inv;
      acc += row[std::min(x + r + 1, w - 1)];
      acc = acc - row[std::max(x - r, 0)];
    }
    std::copy(line.begin(), line.end(), row);
  }
}

void transpose(const std::vector<Rgb>& in, std::vector<Rgb>& out, int w, int h) {
  out.resize(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(x) * size_t(h) + size_t(y)] = in[size_t(y) * size_t(w) + size_t(x)];
}

}  // namespace

void bloom(Canvas& c, float threshold, float sigma_px, float strength) {
  const int f = 4;  // the glow is smooth, so it is blurred at a quarter of the size
  // Rounds up so a partial block at the edge still has a cell: a width of 10 gives 3.
  const int w = (c.width + f - 1) / f, h = (c.height + f - 1) / f;
  std::vector<Rgb> small(size_t(w) * size_t(h));
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      Rgb p = c.at(x, y);
      Rgb over{std::max(0.f, p.r - threshold), std::max(0.f, p.g - threshold), std::max(0.f, p.b - threshold)};
      small[size_t(y / f) * size_t(w) + size_t(x / f)] += over * (1.f / float(f * f));
    }
  // Three box passes approximate a Gaussian of the requested width.
  int r = std::max(1, int(std::lround(sigma_px / float(f) * 0.9f)));
  std::vector<Rgb> t;
  for (int pass = 0; pass < 3; ++pass) box_rows(small, w, h, r);
  transpose(small, t, w, h);
  // The transposed image is h wide and w high, hence the swapped sizes here and in the transpose
  // back.
  for (int pass = 0; pass < 3; ++pass) box_rows(t, h, w, r);
  transpose(t, small, h, w);
  for (int y = 0; y < c.height; ++y) {
    // Maps a full-size pixel centre to the small grid: y = 6 gives 1.125, an eighth of the way
    // from row 1 to row 2.
    float sy = std::clamp((float(y) + 0.5f) / float(f) - 0.5f, 0.f, float(h - 1));
    int y0 = int(sy), y1 = std::min(y0 + 1, h - 1);
    float ty = sy - float(y0);
    for (int x = 0; x < c.width; ++x) {
      float sx = std::clamp((float(x) + 0.5f) / float(f) - 0.5f, 0.f, float(w - 1));
      int x0 = int(sx), x1 = std::min(x0 + 1, w - 1);
      float tx = sx - float(x0);
      auto s = [&](int xx, int yy) { return small[size_t(yy) * size_t(w) + size_t(xx)]; };
      Rgb v = lerp(lerp(s(x0, y0), s(x1, y0), tx), lerp(s(x0, y1), s(x1, y1), tx), ty);
      c.at(x, y) += v * strength;
    }
  }
}

}  // namespace paint

/*
 * Holds a picture's pixels and takes their mean colour at construction, since the pixels may be
 * dropped later. The destructor gives the GPU object back through the release function when both
 * are set.
 */
#include "engine/image/texture.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
  if (width_ <= 0 || height_ <= 0 || rgba_.size() < static_cast<std::size_t>(width_) * height_ * 4) return;
  double sum[3] = {0, 0, 0};
  const int steps = 48;
  for (int sy = 0; sy < steps; ++sy) {
    // Samples the middle of each grid cell: a height of 96 gives rows 1, 3, 5 up to 95.
    std::size_t y = static_cast<std::size_t>((2 * sy + 1) * height_ / (2 * steps));
    for (int sx = 0; sx < steps; ++sx) {
      std::size_t x = static_cast<std::size_t>((2 * sx + 1) * width_ / (2 * steps));
      const std::uint8_t* p = &rgba_[(y * width_ + x) * 4];
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
    }
  }
  const double n = steps * steps * 255.0;
  average_ = Color(static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n), 1);
}

Texture::~Texture() {
  if (gpu_id && gpu_release) gpu_release(gpu_id);
}

}  // namespace engine

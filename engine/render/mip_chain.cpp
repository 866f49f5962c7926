/*
 * Shrinks RGBA8 pictures by averaging, and works out how many of the largest levels can be left
 * out.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>

namespace engine {

MipLevel half_size_level(const std::uint8_t* rgba, int width, int height) {
  MipLevel out;
  out.width = std::max(1, width / 2);
  out.height = std::max(1, height / 2);
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < out.height; ++y) {
    // The clamp takes effect when a side is 1 pixel: both rows, or both columns, are then the same
    // one and simply count twice.
    const std::uint8_t* row0 = rgba + static_cast<std::size_t>(std::min(2 * y, height - 1)) * pitch;
    const std::uint8_t* row1 = rgba + static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * pitch;
    std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 4;
    for (int x = 0; x < out.width; ++x) {
      const std::size_t a = static_cast<std::size_t>(std::min(2 * x, width - 1)) * 4;
      const std::size_t b = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * 4;
      for (std::size_t k = 0; k < 4; ++k) {
        unsigned sum = 2u + row0[a + k] + row0[b + k] + row1[a + k] + row1[b + k];  // +2 rounds to nearest
        dst[static_cast<std::size_t>(x) * 4 + k] = static_cast<std::uint8_t>(sum / 4);
      }
    }
  }
  return out;
}

// With a longer side of 1000 and 200 needed, it halves to 500 and 250 and stops before 125, giving
// 2. The needed_side test also prevents an endless loop, since 0 >= 0 would stay true.
int levels_to_skip(int width, int height, int needed_side) {
  int longer = std::max(width, height);
  int skip = 0;
  while (needed_side > 0 && longer / 2 >= needed_side) {
    longer /= 2;
    ++skip;
  }
  return skip;
}

}  // namespace engine

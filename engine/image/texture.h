#pragma once
// A picture in memory. The renderer uploads it on first use (with mipmaps)
// and may then drop the pixel copy.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class Texture {
 public:
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Tightly packed RGBA8, rows from the top; empty once released.
  const std::vector<std::uint8_t>& pixels() const { return rgba_; }
  void release_pixels() { std::vector<std::uint8_t>().swap(rgba_); }

  // The picture's mean colour (sRGB, from a grid of samples), kept after the
  // pixels are released.
  Color average_color() const { return average_; }

  // Where the texture came from, for diagnostics.
  std::string source_path;

  // Renderer bookkeeping: the GPU object and who frees it.
  std::uint32_t gpu_id = 0;
  void (*gpu_release)(std::uint32_t) = nullptr;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
  Color average_{0, 0, 0, 1};
};

}  // namespace engine

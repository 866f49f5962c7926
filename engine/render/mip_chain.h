#pragma once
// Mipmap levels made on the CPU. llvmpipe's own glGenerateMipmap renders
// every level through freshly compiled blit shaders, which cost a first frame
// more than 150 ms for one large picture; a 2x2 box filter over the bytes
// gives the same averages (pictures are kept as their sRGB values, which is
// what the driver averages too) in a few milliseconds.
#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // tightly packed
};

// The level below `width` x `height` RGBA8 pixels: half the size (at least 1),
// each texel the mean of the 2x2 block above it (edges repeat on odd sizes).
MipLevel half_size_level(const std::uint8_t* rgba, int width, int height);

// How many halvings a picture of `width` x `height` can take while its longer
// side stays at least `needed_side` pixels (0 when it has none to spare).
int levels_to_skip(int width, int height, int needed_side);

}  // namespace engine

#pragma once
// JPEG decoding at reduced size: the decoder's own DCT scaling (1/2, 1/4,
// 1/8) skips most of the work for thumbnails of large photographs.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/texture.h"

namespace engine {

// True when the bytes start like a JPEG file.
bool looks_like_jpeg(const std::vector<std::uint8_t>& bytes);

// Decodes a JPEG so that its longer side is at most `max_side` pixels
// (`max_side` <= 0: full size); null when the data is not a readable JPEG.
std::shared_ptr<Texture> decode_jpeg_scaled(const std::vector<std::uint8_t>& bytes, int max_side);

}  // namespace engine

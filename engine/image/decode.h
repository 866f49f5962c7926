#pragma once
// Decoding png, jpg, jpeg, webp, bmp and svg files into textures.
#include <memory>
#include <string_view>

#include "engine/image/texture.h"

namespace engine {

// Decodes the file at `path` ("res://", "user://" or plain); null when it
// cannot be read or decoded. With `max_side` > 0 the picture is scaled down
// so that its longer side is at most that many pixels (thumbnails).
std::shared_ptr<Texture> decode_image_file(std::string_view path, int max_side = 0);

}  // namespace engine

#pragma once
// Decoding png, jpg, jpeg, webp, bmp and svg files into textures.
#include <memory>
#include <string>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/texture.h"

namespace engine {

// Where the build puts the imported (pre-rasterised) copy of a packaged
// vector picture: "res://imported/<path inside the resources>.png".
std::string imported_picture_path(std::string_view res_path);

// Decodes the file at `path` ("res://", "user://" or plain); null when it
// cannot be read or decoded. With `max_side` > 0 the picture is scaled down
// so that its longer side is at most that many pixels (thumbnails).
// Safe to call from several threads at once.
std::shared_ptr<Texture> decode_image_file(std::string_view path, int max_side = 0);

// Decodes every file of `paths` as decode_image_file does, spread over worker
// threads (up to the machine's hardware threads), and returns the textures in
// the order of `paths`, null where a file did not decode. Returns when all are
// done; the caller's thread does a share of the work.
std::vector<std::shared_ptr<Texture>> decode_images(const std::vector<std::string>& paths, int max_side = 0);

}  // namespace engine

#pragma once
// Writing pictures: PNG files from textures (the build's picture import and tools).
#include <string_view>

#include "engine/image/texture.h"

namespace engine {

// Writes the texture's pixels as an RGBA PNG; false when it has none or the file cannot be written.
bool write_png(const Texture& texture, std::string_view path);

}  // namespace engine

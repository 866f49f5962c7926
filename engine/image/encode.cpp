/*
 * Wraps a texture's pixels in an SDL surface without copying them and has SDL_image write that
 * surface as a PNG.
 */
#include "engine/image/encode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/files/files.h"

namespace engine {

bool write_png(const Texture& texture, std::string_view path) {
  // A texture whose pixels were released still reports its size, so the buffer is tested too.
  if (texture.pixels().empty() || texture.width() <= 0 || texture.height() <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(texture.pixels().data()), texture.width(), texture.height(), 32,
      texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  std::string real = files::resolve(path);
  bool ok = IMG_SavePNG(surface, real.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine

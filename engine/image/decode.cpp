#include "engine/image/decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

#include "engine/files/files.h"
#include "engine/image/jpeg_scaled.h"

namespace engine {

namespace {
// SDL_image keeps unguarded library state (its init flags, touched by every
// load), so its loaders run one at a time. JPEG thumbnails, the conversion
// and the shrinking below run outside the lock.
std::mutex& image_loader_lock() {
  static std::mutex lock;
  return lock;
}

SDL_Surface* load_surface(const std::vector<std::uint8_t>& bytes, bool svg, int max_side) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = nullptr;
  {
    std::lock_guard<std::mutex> hold(image_loader_lock());
    if (svg) {
      // Vector pictures are rasterised at a size fit for a full-screen backdrop.
      int side = max_side > 0 ? max_side : 2048;
      surface = IMG_LoadSizedSVG_RW(rw, side, 0);
      if (surface && surface->h > side) {
        SDL_FreeSurface(surface);
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        surface = IMG_LoadSizedSVG_RW(rw, 0, side);
      }
    } else {
      surface = IMG_Load_RW(rw, 0);
    }
  }
  SDL_RWclose(rw);
  return surface;
}

bool ends_with_svg(std::string_view path) {
  if (path.size() < 4) return false;
  std::string tail(path.substr(path.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".svg";
}

std::vector<std::uint8_t> downscale(const std::uint8_t* src, int w, int h, int pitch, int nw, int nh) {
  // Box filter: each target pixel averages the source pixels it covers.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * nh * 4);
  for (int y = 0; y < nh; ++y) {
    int y0 = y * h / nh, y1 = std::max(y0 + 1, (y + 1) * h / nh);
    for (int x = 0; x < nw; ++x) {
      int x0 = x * w / nw, x1 = std::max(x0 + 1, (x + 1) * w / nw);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy) {
        const std::uint8_t* row = src + static_cast<std::size_t>(yy) * pitch;
        for (int xx = x0; xx < x1; ++xx)
          for (int k = 0; k < 4; ++k) sum[k] += row[xx * 4 + k];
      }
      unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int k = 0; k < 4; ++k) out[(static_cast<std::size_t>(y) * nw + x) * 4 + k] = static_cast<std::uint8_t>(sum[k] / n);
    }
  }
  return out;
}
}  // namespace

std::shared_ptr<Texture> decode_image_file(std::string_view path, int max_side) {
  auto bytes = files::read_bytes(path);
  if (!bytes || bytes->empty()) return nullptr;
  // Thumbnails of photographs: let the JPEG decoder do the shrinking.
  if (max_side > 0 && looks_like_jpeg(*bytes)) {
    if (auto tex = decode_jpeg_scaled(*bytes, max_side)) {
      tex->source_path = std::string(path);
      return tex;
    }
    // Not one our JPEG reader takes (CMYK, say): SDL_image may still read it.
  }
  SDL_Surface* surface = load_surface(*bytes, ends_with_svg(path), max_side);
  if (!surface) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return nullptr;
  int w = rgba->w, h = rgba->h;
  std::vector<std::uint8_t> pixels;
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  if (max_side > 0 && std::max(w, h) > max_side) {
    int nw = std::max(1, w >= h ? max_side : w * max_side / h);
    int nh = std::max(1, h > w ? max_side : h * max_side / w);
    pixels = downscale(src, w, h, rgba->pitch, nw, nh);
    w = nw;
    h = nh;
  } else {
    pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * w * 4, src + static_cast<std::size_t>(y) * rgba->pitch, static_cast<std::size_t>(w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  auto tex = std::make_shared<Texture>(w, h, std::move(pixels));
  tex->source_path = std::string(path);
  return tex;
}

}  // namespace engine

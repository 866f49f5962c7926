#include "engine/image/decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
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

// The width : height of an SVG from its root element's viewBox, or its width
// and height attributes; 0 when neither can be read.
double svg_aspect(const std::vector<std::uint8_t>& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 4096));
  std::size_t root = text.find("<svg");
  if (root == std::string_view::npos) return 0;
  std::string_view tag = text.substr(root, text.find('>', root) - root);
  auto attribute = [&](std::string_view name) -> std::string {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
      bool starts_word = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
      std::size_t eq = at + name.size();
      if (starts_word && eq + 1 < tag.size() && tag[eq] == '=' && (tag[eq + 1] == '"' || tag[eq + 1] == '\'')) {
        std::size_t end = tag.find(tag[eq + 1], eq + 2);
        if (end == std::string_view::npos) return {};
        return std::string(tag.substr(eq + 2, end - eq - 2));
      }
      at = eq;
    }
    return {};
  };
  double w = 0, h = 0;
  std::string box = attribute("viewBox");
  if (!box.empty()) {
    for (char& c : box) c = (c == ',') ? ' ' : c;
    double x0, y0;
    if (std::sscanf(box.c_str(), "%lf %lf %lf %lf", &x0, &y0, &w, &h) != 4) w = h = 0;
  }
  if (w <= 0 || h <= 0) {
    w = std::atof(attribute("width").c_str());
    h = std::atof(attribute("height").c_str());
  }
  return (w > 0 && h > 0) ? w / h : 0;
}

SDL_Surface* load_surface(const std::vector<std::uint8_t>& bytes, bool svg, int max_side) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = nullptr;
  {
    std::lock_guard<std::mutex> hold(image_loader_lock());
    if (svg) {
      // Vector pictures are rasterised once, with their longer side at a size
      // fit for a full-screen backdrop.
      int side = max_side > 0 ? max_side : 2048;
      double aspect = svg_aspect(bytes);
      surface = (aspect > 0 && aspect < 1) ? IMG_LoadSizedSVG_RW(rw, 0, side) : IMG_LoadSizedSVG_RW(rw, side, 0);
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

std::string imported_picture_path(std::string_view res_path) {
  if (!res_path.starts_with(files::kResPrefix)) return {};
  return std::string(files::kResPrefix) + "imported/" + std::string(res_path.substr(files::kResPrefix.size())) + ".png";
}

std::shared_ptr<Texture> decode_image_file(std::string_view path, int max_side) {
  // A packaged vector picture comes rasterised by the build: a PNG decodes in
  // a fraction of the time the rasteriser takes.
  if (ends_with_svg(path) && path.starts_with(files::kResPrefix)) {
    std::string imported = imported_picture_path(path);
    if (files::exists(imported)) {
      if (auto tex = decode_image_file(imported, max_side)) {
        tex->source_path = std::string(path);
        return tex;
      }
    }
  }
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

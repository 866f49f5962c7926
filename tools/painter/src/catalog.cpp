/*
 * Describes pictures without drawing them: the two factories store a callback with its folder and
 * file name, raster also the size and encoding, and catalog lets each pack append to one list in a
 * fixed order.
 */
#include "catalog.hpp"

#include "core/rng.hpp"

namespace paint {
namespace {

// FNV-1a: the dither pattern follows the file name on every standard library.
uint32_t name_seed(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
  return hash32(h);
}

}  // namespace

Picture raster(std::string folder, std::string file, int w, int h, Format f, int quality,
               std::function<void(Canvas&)> paint, bool dither) {
  Picture p;
  p.encoding.format = f;
  p.encoding.quality = quality;
  p.encoding.dither = dither;
  // Has to run before file is moved from below. Only the file name counts, so equal names in
  // different folders share a seed.
  p.encoding.seed = name_seed(file);
  p.folder = std::move(folder);
  p.file = std::move(file);
  p.width = w;
  p.height = h;
  p.paint = std::move(paint);
  return p;
}

Picture vector_art(std::string folder, std::string file, std::function<std::string()> svg) {
  Picture p;
  p.folder = std::move(folder);
  p.file = std::move(file);
  p.svg = std::move(svg);
  return p;
}

std::vector<Picture> catalog() {
  std::vector<Picture> out;
  add_default_pack(out);
  add_starter_packs(out);
  add_glass_pack(out);
  add_server_packs(out);
  return out;
}

}  // namespace paint

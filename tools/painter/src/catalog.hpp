#pragma once
// Every picture the painter makes: where it goes, its size and format, and how
// it is painted. Seeds are fixed here, so a run always makes the same files.
#include <functional>
#include <string>
#include <vector>

#include "core/canvas.hpp"
#include "core/encode.hpp"

namespace paint {

struct Picture {
  std::string folder;  // relative to the output root, e.g. "image_packs/default"
  std::string file;    // e.g. "aurora_01.jpg"
  int width = 0, height = 0;
  EncodeOptions encoding;
  std::function<void(Canvas&)> paint;  // raster pictures
  std::function<std::string()> svg;    // SVG pictures (width/height unused)
};

std::vector<Picture> catalog();

// One list per pack folder; catalog() joins them.
void add_default_pack(std::vector<Picture>& out);
void add_starter_packs(std::vector<Picture>& out);
void add_glass_pack(std::vector<Picture>& out);
void add_server_packs(std::vector<Picture>& out);

// Helpers for the pack lists.
Picture raster(std::string folder, std::string file, int w, int h, Format f, int quality,
               std::function<void(Canvas&)> paint, bool dither = true);
Picture vector_art(std::string folder, std::string file, std::function<std::string()> svg);

}  // namespace paint

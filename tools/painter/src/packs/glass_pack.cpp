// "Stained Glass": a pack players switch on themselves (its folder name does
// not start with a starter or free prefix).
#include "catalog.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

// The space is part of the path, so text for --only that spans it needs quoting in a shell.
const char* kFolder = "image_packs/Stained Glass";

Picture glass(const char* file, int w, int h, Format f, uint32_t seed, GlassMotif motif, bool arch, int pieces) {
  int quality = f == Format::webp ? 85 : 89;
  // Captures by value because the lambda runs long after glass() has returned and its parameters
  // are gone.
  return raster(kFolder, file, w, h, f, quality, [=](Canvas& c) {
    GlassLook g;
    g.seed = seed;
    g.motif = motif;
    g.arch = arch;
    g.pieces = pieces;
    paint_glass(c, g);
  });
}

}  // namespace

void add_glass_pack(std::vector<Picture>& out) {
  // The tall windows set arch and the two wide pictures leave it off. The last number goes to
  // GlassLook::pieces, from 520 here to 700 for the rose.
  out.push_back(glass("sunrise_window_01.webp", 1600, 2400, Format::webp, 301, GlassMotif::sunrise, true, 520));
  out.push_back(glass("rose_window_01.webp", 1600, 2400, Format::webp, 302, GlassMotif::rose, true, 700));
  out.push_back(glass("sea_waves_01.jpg", 2400, 1600, Format::jpg, 303, GlassMotif::waves, false, 600));
  out.push_back(glass("lily_window_01.webp", 1440, 2560, Format::webp, 304, GlassMotif::lily, true, 560));
  out.push_back(glass("eight_point_star_01.jpg", 2560, 1440, Format::jpg, 305, GlassMotif::star, false, 650));
  // The two SVG roses differ in the first argument and in the last, 0 against 2.
  out.push_back(vector_art(kFolder, "rose_window_02.svg", [] { return svg_rose_window(306, 1600, 0); }));
  out.push_back(vector_art(kFolder, "rose_window_03.svg", [] { return svg_rose_window(307, 1600, 2); }));
  out.push_back(vector_art(kFolder, "moon_peaks_01.svg", [] { return svg_glass_mosaic(308, 1600, 2400, GlassMotif::moon_peaks); }));
}

}  // namespace paint

// The sample packs the Wendlass service hands out as zip archives. Kept
// small (they are downloaded), so a little smaller and a little more
// compressed than the packs that ship with the game.
#include "catalog.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

// File names repeat across packs, and the folder keeps them apart on disk. --only searches the
// whole path, so "aurora_01" selects both the picture here and the one in image_packs/default.
const char* kAurora = "server/sample_packs/starter-aurora-nights";
const char* kCity = "server/sample_packs/starter-city-lights";
const char* kNebula = "server/sample_packs/deep-nebula";

// Table rows fill these fields by position, so a change of order here must be made in the table as
// well. base and lake are both floats, and swapping them would still compile.
struct AuroraVariant {
  const char* file;
  int w, h;
  uint32_t seed;
  Rgb low, high;
  float base, lake;
  int curtains;
  bool trees;
};

// The sky colours stay plain hex numbers in the table; hex() converts them when the picture is
// painted.
struct CityVariant {
  const char* file;
  int w, h;
  uint32_t seed;
  uint32_t sky_top, sky_mid, sky_low;
  Rgb glow;
  float lit, warm;
  bool moon;
};

struct NebulaVariant {
  const char* file;
  int w, h;
  uint32_t seed;
  Rgb a, b, core;
  float fx, fy, dust, spread;
};

// Any ending other than .webp selects JPEG, so a .png name in a table would receive JPEG data.
Format format_of(const char* file) { return std::string(file).ends_with(".webp") ? Format::webp : Format::jpg; }
// Each value is three below the 85 and 89 used by the packs under image_packs.
int quality_of(const char* file) { return format_of(file) == Format::webp ? 82 : 86; }

}  // namespace

void add_server_packs(std::vector<Picture>& out) {
  // A lake of 0 makes paint_aurora draw rolling snow hills and skip the water. For aurora_02 the
  // waterline falls at 0.64 * 1200 = row 768, with the curtain base at 0.42, well above it.
  const AuroraVariant auroras[] = {
      {"aurora_01.jpg", 1920, 1200, 401, {0.08f, 1.1f, 0.35f}, {0.55f, 0.08f, 0.6f}, 0.52f, 0.f, 3, true},
      {"aurora_02.jpg", 1920, 1200, 402, {0.05f, 0.9f, 0.65f}, {0.3f, 0.12f, 0.85f}, 0.42f, 0.64f, 3, true},
      {"aurora_03.jpg", 1200, 1920, 403, {0.15f, 1.1f, 0.3f}, {0.9f, 0.1f, 0.25f}, 0.6f, 0.f, 4, true},
      {"aurora_04.jpg", 1920, 1080, 404, {0.2f, 1.2f, 0.4f}, {0.2f, 0.35f, 0.9f}, 0.55f, 0.f, 4, false},
      {"aurora_05.jpg", 1920, 1200, 405, {0.35f, 0.4f, 1.1f}, {0.8f, 0.15f, 0.7f}, 0.4f, 0.62f, 2, true},
      {"aurora_06.jpg", 1200, 1920, 406, {0.1f, 1.f, 0.5f}, {0.6f, 0.2f, 0.5f}, 0.5f, 0.66f, 3, true},
  };
  // Each lambda copies its row, because the table is local and gone by the time main paints. The
  // file pointers refer to string literals, which last for the whole run.
  for (const AuroraVariant& v : auroras)
    out.push_back(raster(kAurora, v.file, v.w, v.h, format_of(v.file), quality_of(v.file), [v](Canvas& c) {
      AuroraLook a;
      a.seed = v.seed;
      a.sky = Gradient{{0.f, hex(0x02030b)}, {0.6f, hex(0x08152e)}, {1.f, hex(0x0f2f42)}};
      a.low = v.low, a.high = v.high;
      a.curtain_base = v.base;
      a.lake = v.lake;
      // Curtain k gets brightness 1 - 0.25 * k, so four curtains run 1, 0.75, 0.5, 0.25. A fifth
      // would add nothing and a sixth would subtract light, so 4 is the useful maximum.
      a.curtains = v.curtains;
      a.trees = v.trees;
      paint_aurora(c, a);
    }));

  const CityVariant cities[] = {
      {"city_01.jpg", 1920, 1200, 501, 0x03050f, 0x101a3f, 0x3a2a55, {0.35f, 0.14f, 0.08f}, 0.35f, 0.7f, false},
      {"city_02.jpg", 1920, 1200, 502, 0x0a1440, 0x2a4a8a, 0xe0905a, {0.5f, 0.25f, 0.1f}, 0.3f, 0.75f, false},
      {"city_03.jpg", 1920, 1200, 503, 0x010208, 0x0a1228, 0x1f2f4f, {0.12f, 0.12f, 0.16f}, 0.25f, 0.6f, true},
      {"city_04.jpg", 1200, 1920, 504, 0x02060c, 0x082030, 0x104050, {0.05f, 0.25f, 0.3f}, 0.45f, 0.3f, false},
      {"city_05.jpg", 1920, 1080, 505, 0x1a1040, 0x6a3a7a, 0xf08a7a, {0.5f, 0.2f, 0.25f}, 0.2f, 0.8f, false},
      {"city_06.jpg", 1200, 1920, 506, 0x020308, 0x0c1020, 0x22223a, {0.2f, 0.1f, 0.06f}, 0.15f, 0.7f, true},
  };
  for (const CityVariant& v : cities)
    out.push_back(raster(kCity, v.file, v.w, v.h, format_of(v.file), quality_of(v.file), [v](Canvas& c) {
      CityLook l;
      l.seed = v.seed;
      l.sky = Gradient{{0.f, hex(v.sky_top)}, {0.6f, hex(v.sky_mid)}, {1.f, hex(v.sky_low)}};
      l.glow = v.glow;
      l.lit = v.lit, l.warm = v.warm;
      l.moon = v.moon;
      // The position is the same for the whole table, but only city_03 and city_06 turn the moon
      // on.
      l.moon_x = 0.76f, l.moon_y = 0.16f;
      // Derived from the row's lowest sky colour, so editing sky_low shifts the haze as well.
      l.haze = hex(v.sky_low) * 0.35f;
      paint_city(c, l);
    }));

  // The last four numbers of a row are fx, fy, dust and spread. The two tall pictures use a spread
  // of 0.3 and 0.32, the wide ones 0.42 to 0.55.
  const NebulaVariant nebulae[] = {
      {"nebula_01.webp", 1920, 1200, 601, {1.f, 0.16f, 0.32f}, {0.08f, 0.55f, 0.75f}, {1.f, 0.8f, 0.5f}, 0.55f, 0.5f, 1.f, 0.55f},
      {"nebula_02.webp", 1920, 1200, 602, {0.55f, 0.2f, 0.95f}, {0.15f, 0.35f, 1.f}, {0.9f, 0.8f, 1.f}, 0.4f, 0.45f, 0.8f, 0.45f},
      {"nebula_03.webp", 1200, 1920, 603, {0.15f, 0.85f, 0.45f}, {0.95f, 0.7f, 0.2f}, {1.f, 0.95f, 0.7f}, 0.5f, 0.4f, 1.1f, 0.3f},
      {"nebula_04.webp", 1920, 1080, 604, {1.f, 0.45f, 0.12f}, {0.1f, 0.3f, 0.9f}, {1.f, 0.85f, 0.6f}, 0.6f, 0.55f, 1.2f, 0.5f},
      {"nebula_05.webp", 1200, 1920, 605, {1.f, 0.35f, 0.7f}, {0.15f, 0.8f, 0.9f}, {1.f, 0.9f, 0.9f}, 0.45f, 0.55f, 0.9f, 0.32f},
      {"nebula_06.webp", 1920, 1200, 606, {0.3f, 0.55f, 1.f}, {0.7f, 0.85f, 1.f}, {0.9f, 0.95f, 1.f}, 0.5f, 0.5f, 1.3f, 0.42f},
  };
  for (const NebulaVariant& v : nebulae)
    out.push_back(raster(kNebula, v.file, v.w, v.h, format_of(v.file), quality_of(v.file), [v](Canvas& c) {
      NebulaLook n;
      n.seed = v.seed;
      n.gas_a = v.a, n.gas_b = v.b, n.core = v.core;
      n.focus_x = v.fx, n.focus_y = v.fy;
      n.dust = v.dust;
      n.spread = v.spread;
      n.stars = 6000;
      paint_nebula(c, n);
    }));
}

}  // namespace paint

#pragma once
// The scenes the painter knows. Each takes its look (palette, light, layout)
// and a seed, and paints into a canvas of any size or shape.
#include <cstdint>
#include <string>

#include "core/canvas.hpp"
#include "core/color.hpp"

namespace paint {

// Ranges of mountains fading into haze, optional stars, moon and lake.
struct MountainsLook {
  uint32_t seed = 1;
  Gradient sky;                  // top of the picture .. horizon
  float horizon = 0.7f;          // fraction of the height where the sky gradient ends
  float sun_x = 0.5f, sun_y = 0.6f, sun_size = 0.03f;  // fractions of width / height / height
  Rgb sun_disc{4.f, 3.f, 2.f}, sun_glow{0.5f, 0.25f, 0.1f};
  float glow_reach = 0.35f;      // fraction of the height
  bool moon = false;
  bool sun_visible = true;
  Rgb haze, near;                // the furthest range fades into haze, the nearest is near
  int layers = 6;
  float far_base = 0.42f, near_base = 0.86f;
  float jagged = 1.f;            // 0 soft hills .. 1 alpine peaks
  bool snow = false;
  int stars = 0;
  float lake = 0.f;              // fraction of the height of the shoreline; 0 for none
  bool trees = false;            // pines along the nearest ridges
};
void paint_mountains(Canvas& c, const MountainsLook& look);

// Aurora curtains over snowy hills at night.
struct AuroraLook {
  uint32_t seed = 1;
  Gradient sky;
  Rgb low{0.1f, 1.f, 0.4f}, high{0.6f, 0.1f, 0.7f};  // curtain colour at its foot and its top
  int curtains = 3;
  float strength = 1.f;
  float curtain_base = 0.52f;   // fraction of the height of the lowest curtain's foot
  int stars = 7000;
  float lake = 0.f;             // shoreline, 0 for snow all the way down
  bool trees = true;
  Rgb snow{0.07f, 0.09f, 0.15f};
};
void paint_aurora(Canvas& c, const AuroraLook& look);

// Glowing gas, dust lanes and a starfield.
struct NebulaLook {
  uint32_t seed = 1;
  Rgb background{0.002f, 0.002f, 0.006f};
  Rgb gas_a{1.f, 0.2f, 0.35f}, gas_b{0.1f, 0.6f, 0.8f}, core{1.f, 0.8f, 0.5f};
  float focus_x = 0.5f, focus_y = 0.5f, spread = 0.55f;
  float density = 1.f;
  float dust = 1.f;
  int stars = 9000;
  int bright_stars = 8;
  bool band = false;            // a galactic band across the picture instead of a cloud
  float band_angle = 0.4f;
  float horizon = 0.f;          // fraction of the height: a dark landscape below it; 0 for none
  bool trees = false;           // pines along that landscape
};
void paint_nebula(Canvas& c, const NebulaLook& look);

// Sea to the horizon under sun or moon, with clouds and glitter.
struct OceanLook {
  uint32_t seed = 1;
  Gradient sky;
  float horizon = 0.58f;
  float sun_x = 0.5f, sun_y = 0.5f, sun_size = 0.03f;
  Rgb sun_disc{4.f, 3.f, 2.f}, sun_glow{0.5f, 0.25f, 0.1f};
  float glow_reach = 0.4f;
  bool moon = false;
  float clouds = 0.5f;          // cover 0..1
  float cloud_top = 0.1f, cloud_bottom = 0.5f;
  Rgb cloud_lit{1.f, 0.6f, 0.4f}, cloud_shade{0.2f, 0.1f, 0.2f};
  bool puffy = false;           // cumulus rather than streaks
  Rgb water_deep{0.01f, 0.02f, 0.04f};
  Rgb water_tint{0.85f, 0.9f, 1.f};
  float glitter = 1.f;
  int stars = 0;
};
void paint_ocean(Canvas& c, const OceanLook& look);

// A city skyline at night mirrored in its harbour.
struct CityLook {
  uint32_t seed = 1;
  Gradient sky;
  Rgb glow{0.4f, 0.15f, 0.1f};  // light pollution over the city
  float waterline = 0.68f;
  Rgb facade{0.01f, 0.012f, 0.02f};
  Rgb haze{0.06f, 0.05f, 0.09f};
  float lit = 0.35f;            // share of lit windows
  float warm = 0.7f;            // share of warm lamps among them
  bool moon = false;
  float moon_x = 0.8f, moon_y = 0.2f;
  int stars = 800;
};
void paint_city(Canvas& c, const CityLook& look);

// Desert dunes with sharp crests, lit side and shadow side.
struct DunesLook {
  uint32_t seed = 1;
  Gradient sky;
  float horizon = 0.5f;
  float sun_x = 0.2f, sun_y = 0.45f, sun_size = 0.025f;
  Rgb sun_disc{4.f, 3.f, 2.f}, sun_glow{0.5f, 0.25f, 0.1f};
  Rgb lit{0.9f, 0.45f, 0.15f}, shade{0.15f, 0.05f, 0.06f}, haze{0.6f, 0.35f, 0.3f};
  int layers = 5;
  int stars = 0;
  float soft = 0.f;             // 0: crisp slip faces under a low sun; 1: the soft shading of moonlight
};
void paint_dunes(Canvas& c, const DunesLook& look);

// Ridges of pines in morning fog with rays of light.
struct ForestLook {
  uint32_t seed = 1;
  Gradient sky;
  float sun_x = 0.6f, sun_y = 0.25f, sun_size = 0.02f;
  Rgb sun_disc{3.f, 2.8f, 2.2f}, sun_glow{0.5f, 0.4f, 0.25f};
  Rgb fog{0.7f, 0.7f, 0.65f}, near{0.01f, 0.02f, 0.02f};
  int layers = 6;
  float rays = 0.6f;
};
void paint_forest(Canvas& c, const ForestLook& look);

// Flat graphic poster: striped sun and layered flat hills. No dithering needed.
struct PosterLook {
  uint32_t seed = 1;
  Rgb sky_bands[4];
  Rgb sun_top, sun_bottom;
  Rgb hills[5];
  float sun_x = 0.5f, sun_y = 0.45f, sun_size = 0.22f;
  int birds = 7;
};
void paint_poster(Canvas& c, const PosterLook& look);

// Lit stained glass: Voronoi pieces and lead lines over a motif.
enum class GlassMotif { sunrise, rose, waves, lily, moon_peaks, star };
struct GlassLook {
  uint32_t seed = 1;
  GlassMotif motif = GlassMotif::sunrise;
  int pieces = 500;
  bool arch = true;             // a pointed arch window in a stone wall
  float lead_px = 7.f;
};
void paint_glass(Canvas& c, const GlassLook& look);

// SVG art.
std::string svg_rose_window(uint32_t seed, int size, int palette);
std::string svg_glass_mosaic(uint32_t seed, int width, int height, GlassMotif motif);
std::string svg_polygon_peaks(uint32_t seed, int width, int height, int palette);

}  // namespace paint

// image_packs/default: the pictures every player has from the start.
#include "catalog.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

const char* kFolder = "image_packs/default";

// Built anew for each paint call, so worker threads share no look. Fields not set here keep the
// MountainsLook defaults, so changing a default can alter this picture too.
MountainsLook dusk_ranges() {
  MountainsLook m;
  m.seed = 11;
  m.sky = Gradient{{0.f, hex(0x1b1f4a)}, {0.45f, hex(0x5a3b78)}, {0.75f, hex(0xc0607a)}, {1.f, hex(0xf3a66b)}};
  m.horizon = 0.62f;
  m.sun_x = 0.62f, m.sun_y = 0.47f, m.sun_size = 0.028f;
  // Colour channels may exceed 1: red is 5 here, four times the 1.25 of moonrise().
  m.sun_disc = Rgb{5.f, 3.2f, 1.6f};
  m.sun_glow = Rgb{0.7f, 0.32f, 0.12f};
  m.haze = hex(0xa8648a);
  m.near = hex(0x1a1230);
  m.far_base = 0.5f, m.near_base = 0.9f;
  m.stars = 1500;
  m.trees = true;
  return m;
}

MountainsLook alpine_lake() {
  MountainsLook m;
  m.seed = 23;
  m.sky = Gradient{{0.f, hex(0x2c4f8a)}, {0.5f, hex(0x7fa4cf)}, {0.85f, hex(0xf2c9b0)}, {1.f, hex(0xffd9a0)}};
  m.horizon = 0.5f;
  m.sun_x = 0.3f, m.sun_y = 0.43f, m.sun_size = 0.02f;
  m.sun_glow = Rgb{0.55f, 0.4f, 0.25f};
  m.haze = hex(0x9fb3d0);
  m.near = hex(0x142030);
  m.layers = 5;
  m.far_base = 0.4f, m.near_base = 0.6f;
  m.snow = true;
  // Slightly past near_base, 0.62 against 0.6, while the two looks without a lake value use 0.9
  // and 0.93. Look at both numbers together when moving either.
  m.lake = 0.62f;
  m.trees = true;
  return m;
}

MountainsLook moonrise() {
  MountainsLook m;
  m.seed = 37;
  m.sky = Gradient{{0.f, hex(0x03060f)}, {0.6f, hex(0x0d1c3a)}, {1.f, hex(0x2a4a6f)}};
  m.horizon = 0.68f;
  m.sun_x = 0.66f, m.sun_y = 0.3f, m.sun_size = 0.035f;
  m.sun_disc = Rgb{1.25f, 1.22f, 1.15f};
  m.sun_glow = Rgb{0.1f, 0.13f, 0.2f};
  // The flag comes on top of the sun fields, which still carry the position, size and colours.
  m.moon = true;
  m.haze = hex(0x3a5478);
  m.near = hex(0x04070d);
  m.layers = 6;
  m.far_base = 0.55f, m.near_base = 0.93f;
  m.stars = 5000;
  m.trees = true;
  return m;
}

}  // namespace

// The order of the calls is the order that --list prints. Painting order differs, because main
// sorts by area with a stable sort: mountains_dusk_01 and moonrise_01 tie at 3,840,000 pixels and
// keep this order, while mountain_lake_01, at 3,686,400, comes after both. The lambdas are stored
// here and run later through make().
void add_default_pack(std::vector<Picture>& out) {
  out.push_back(raster(kFolder, "mountains_dusk_01.jpg", 2400, 1600, Format::jpg, 89,
                       [](Canvas& c) { paint_mountains(c, dusk_ranges()); }));
  out.push_back(raster(kFolder, "mountain_lake_01.jpg", 1440, 2560, Format::jpg, 89,
                       [](Canvas& c) { paint_mountains(c, alpine_lake()); }));
  out.push_back(raster(kFolder, "moonrise_01.jpg", 1600, 2400, Format::jpg, 89,
                       [](Canvas& c) { paint_mountains(c, moonrise()); }));
  out.push_back(raster(kFolder, "aurora_01.jpg", 2560, 1440, Format::jpg, 89, [](Canvas& c) {
    AuroraLook a;
    a.seed = 5;
    // paint_aurora stretches this gradient from the top of the picture to the farthest hill's
    // ridge at mid width, so the stop at 1 is the colour behind that ridge, not at the bottom
    // edge.
    a.sky = Gradient{{0.f, hex(0x02040c)}, {0.6f, hex(0x061a30)}, {1.f, hex(0x0d3440)}};
    // low colours the foot of a curtain and high its upper part; paint_aurora blends from one to
    // the other with height.
    a.low = Rgb{0.08f, 1.1f, 0.35f};
    a.high = Rgb{0.55f, 0.08f, 0.6f};
    paint_aurora(c, a);
  }));
  out.push_back(raster(kFolder, "nebula_01.webp", 2400, 1600, Format::webp, 85, [](Canvas& c) {
    NebulaLook n;
    n.seed = 7;
    n.gas_a = Rgb{1.f, 0.16f, 0.32f};
    n.gas_b = Rgb{0.08f, 0.55f, 0.75f};
    n.focus_x = 0.55f, n.focus_y = 0.5f;
    paint_nebula(c, n);
  }));
  out.push_back(raster(kFolder, "ocean_sunset_01.jpg", 2560, 1440, Format::jpg, 89, [](Canvas& c) {
    OceanLook o;
    o.seed = 3;
    o.sky = Gradient{{0.f, hex(0x23305e)}, {0.5f, hex(0x8a5a8a)}, {0.85f, hex(0xf08a5a)}, {1.f, hex(0xffc27a)}};
    o.horizon = 0.6f;
    // sun_y is less than the horizon's 0.6, which puts the sun above the sea, because y grows
    // downward.
    o.sun_x = 0.45f, o.sun_y = 0.54f, o.sun_size = 0.035f;
    o.sun_disc = Rgb{6.f, 3.5f, 1.4f};
    o.sun_glow = Rgb{0.8f, 0.35f, 0.1f};
    o.clouds = 0.6f, o.cloud_top = 0.08f, o.cloud_bottom = 0.5f;
    o.cloud_lit = hex(0xffa070), o.cloud_shade = hex(0x3a2a4f);
    o.water_deep = hex(0x0a0f24);
    paint_ocean(c, o);
  }));
  out.push_back(raster(kFolder, "city_night_01.jpg", 2400, 1600, Format::jpg, 89, [](Canvas& c) {
    // lit, warm, moon and haze stay at the CityLook defaults here; the city table in the server
    // packs sets them for each picture.
    CityLook l;
    l.seed = 9;
    l.sky = Gradient{{0.f, hex(0x03050f)}, {0.6f, hex(0x101a3f)}, {1.f, hex(0x3a2a55)}};
    l.glow = Rgb{0.35f, 0.14f, 0.08f};
    paint_city(c, l);
  }));
  out.push_back(raster(kFolder, "dunes_01.jpg", 2400, 1600, Format::jpg, 89, [](Canvas& c) {
    DunesLook d;
    d.seed = 13;
    d.sky = Gradient{{0.f, hex(0x3f6fa8)}, {0.6f, hex(0x9fbfd8)}, {1.f, hex(0xf4d2a0)}};
    d.horizon = 0.46f;
    d.sun_x = 0.18f, d.sun_y = 0.36f;
    d.sun_glow = Rgb{0.6f, 0.4f, 0.2f};
    d.lit = hex(0xe89a50), d.shade = hex(0x5a2a2a), d.haze = hex(0xe8c0a0);
    paint_dunes(c, d);
  }));
  out.push_back(raster(kFolder, "forest_mist_01.jpg", 1600, 2400, Format::jpg, 89, [](Canvas& c) {
    ForestLook f;
    f.seed = 17;
    f.sky = Gradient{{0.f, hex(0x8fa8b8)}, {0.7f, hex(0xd8dccf)}, {1.f, hex(0xf2e6c8)}};
    f.sun_x = 0.62f, f.sun_y = 0.3f;
    f.fog = hex(0xd6d6c8);
    f.near = hex(0x0c1a16);
    paint_forest(c, f);
  }));
  // The only PNG in this pack. The format is lossless, so 0 stands where the others pass a
  // quality. The last argument, false, is one that the other raster calls here leave out.
  out.push_back(raster(
      kFolder, "retro_sunset_01.png", 2400, 1600, Format::png, 0,
      [](Canvas& c) {
        PosterLook p;
        p.seed = 21;
        p.sun_y = 0.4f, p.sun_size = 0.2f;
        p.sky_bands[0] = hex(0x2b1e4f), p.sky_bands[1] = hex(0x5b2a6e), p.sky_bands[2] = hex(0xa8386f), p.sky_bands[3] = hex(0xe8645a);
        p.sun_top = hex(0xffd36a), p.sun_bottom = hex(0xff8a4a);
        p.hills[0] = hex(0xc04a6a), p.hills[1] = hex(0x8a3068), p.hills[2] = hex(0x5a2160), p.hills[3] = hex(0x341650),
        p.hills[4] = hex(0x1a0c33);
        paint_poster(c, p);
      },
      false));
  // Vector pictures supply text instead of a paint function, so make() returns it as it is, with
  // no canvas and no quality setting.
  out.push_back(vector_art(kFolder, "stained_glass_01.svg", [] { return svg_glass_mosaic(31, 1600, 2400, GlassMotif::sunrise); }));
  out.push_back(vector_art(kFolder, "geometric_peaks_01.svg", [] { return svg_polygon_peaks(41, 2400, 1600, 0); }));
}

}  // namespace paint

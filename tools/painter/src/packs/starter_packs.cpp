// Two starter packs. Their folder names clean to ids beginning "starter-":
// "Starter_Ocean Views" -> starter-ocean_views, "starter_night_skies" -> starter-night_skies.
#include "catalog.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

// --only compares letter case too: "Ocean" selects this folder, while "ocean" misses it and finds
// ocean_sunset_01 in the default pack.
const char* kOcean = "image_packs/Starter_Ocean Views";
const char* kNight = "image_packs/starter_night_skies";

void add_ocean_views(std::vector<Picture>& out) {
  // The lambda captures nothing and builds its look when called, so it can outlive this function
  // and run on any worker thread.
  out.push_back(raster(kOcean, "golden_hour_01.jpg", 2400, 1600, Format::jpg, 89, [](Canvas& c) {
    OceanLook o;
    o.seed = 101;
    o.sky = Gradient{{0.f, hex(0x3a4f7a)}, {0.5f, hex(0xd89a6a)}, {0.85f, hex(0xf7c27a)}, {1.f, hex(0xffe0a0)}};
    o.horizon = 0.62f;
    // The distance from sun_y to the horizon sets the hour: the sun stands 0.12 above it here and
    // 0.03 above it in pastel_dawn_01, while in blue_hour_01 it is 0.04 below.
    o.sun_x = 0.62f, o.sun_y = 0.5f, o.sun_size = 0.03f;
    o.sun_disc = Rgb{6.f, 4.2f, 2.f};
    o.sun_glow = Rgb{0.8f, 0.5f, 0.18f};
    o.clouds = 0.7f, o.cloud_top = 0.05f, o.cloud_bottom = 0.45f;
    o.cloud_lit = hex(0xffc890), o.cloud_shade = hex(0x4a3448);
    o.water_deep = hex(0x14202f);
    paint_ocean(c, o);
  }));
  out.push_back(raster(kOcean, "pastel_dawn_01.jpg", 1600, 2400, Format::jpg, 89, [](Canvas& c) {
    OceanLook o;
    o.seed = 102;
    o.sky = Gradient{{0.f, hex(0x6f8fc8)}, {0.55f, hex(0xc8a8d0)}, {0.85f, hex(0xf8c0c0)}, {1.f, hex(0xffe4c8)}};
    o.horizon = 0.6f;
    o.sun_x = 0.4f, o.sun_y = 0.57f, o.sun_size = 0.022f;
    o.sun_disc = Rgb{3.f, 2.5f, 2.1f};
    o.sun_glow = Rgb{0.32f, 0.2f, 0.16f};
    o.clouds = 0.68f, o.cloud_top = 0.12f, o.cloud_bottom = 0.5f;
    // Set for this picture and bright_noon_01; the other four seas keep the default.
    o.puffy = true;
    o.cloud_lit = hex(0xffd8d8), o.cloud_shade = hex(0x8a7aa8);
    o.water_deep = hex(0x2a3458);
    paint_ocean(c, o);
  }));
  out.push_back(raster(kOcean, "bright_noon_01.jpg", 2560, 1440, Format::jpg, 89, [](Canvas& c) {
    OceanLook o;
    o.seed = 103;
    o.sky = Gradient{{0.f, hex(0x1f5fb0)}, {0.6f, hex(0x5fa0e0)}, {1.f, hex(0xc8e4f4)}};
    o.horizon = 0.55f;
    o.sun_x = 0.7f, o.sun_y = 0.08f, o.sun_size = 0.03f;
    o.sun_disc = Rgb{6.f, 6.f, 5.5f};
    o.sun_glow = Rgb{0.4f, 0.45f, 0.5f};
    o.clouds = 0.68f, o.cloud_top = 0.15f, o.cloud_bottom = 0.55f;
    o.puffy = true;
    o.cloud_lit = hex(0xffffff), o.cloud_shade = hex(0x9fb0c8);
    o.water_deep = hex(0x0f5f7f);
    o.water_tint = Rgb{0.6f, 0.85f, 0.9f};
    // Three seas set glitter: 1.4 here, 1.6 in moonlit_sea_01 and 0 in blue_hour_01. The rest
    // follow the OceanLook default, so a new default would change those three.
    o.glitter = 1.4f;
    paint_ocean(c, o);
  }));
  out.push_back(raster(kOcean, "moonlit_sea_01.jpg", 2400, 1600, Format::jpg, 89, [](Canvas& c) {
    OceanLook o;
    o.seed = 104;
    o.sky = Gradient{{0.f, hex(0x02040c)}, {0.65f, hex(0x0c1a34)}, {1.f, hex(0x2a3f60)}};
    o.horizon = 0.6f;
    o.sun_x = 0.35f, o.sun_y = 0.28f, o.sun_size = 0.03f;
    // Under a quarter of the red of golden_hour_01's sun, 1.4 against 6, and nearly equal in all
    // channels, which gives a pale disc instead of a warm one.
    o.sun_disc = Rgb{1.4f, 1.38f, 1.3f};
    o.sun_glow = Rgb{0.1f, 0.12f, 0.18f};
    o.moon = true;
    o.clouds = 0.3f, o.cloud_top = 0.3f, o.cloud_bottom = 0.55f;
    o.cloud_lit = hex(0x7a8aa8), o.cloud_shade = hex(0x0c1224);
    o.water_deep = hex(0x02050c);
    o.glitter = 1.6f;
    o.stars = 5000;
    paint_ocean(c, o);
  }));
  out.push_back(raster(kOcean, "storm_light_01.jpg", 2560, 1440, Format::jpg, 89, [](Canvas& c) {
    OceanLook o;
    o.seed = 105;
    o.sky = Gradient{{0.f, hex(0x1a1f2a)}, {0.6f, hex(0x4a4f5a)}, {0.9f, hex(0xc88a4a)}, {1.f, hex(0xf0c070)}};
    o.horizon = 0.64f;
    o.sun_x = 0.3f, o.sun_y = 0.6f, o.sun_size = 0.025f;
    o.sun_disc = Rgb{6.f, 4.f, 1.8f};
    o.sun_glow = Rgb{0.9f, 0.5f, 0.15f};
    // The highest clouds value of the six seas. cloud_top is 0, the top edge of the picture, where
    // the others start lower.
    o.clouds = 0.85f, o.cloud_top = 0.f, o.cloud_bottom = 0.55f;
    o.cloud_lit = hex(0xe8a060), o.cloud_shade = hex(0x1a1c24);
    o.water_deep = hex(0x0a0f14);
    paint_ocean(c, o);
  }));
  out.push_back(raster(kOcean, "blue_hour_01.jpg", 1440, 2560, Format::jpg, 89, [](Canvas& c) {
    OceanLook o;
    o.seed = 106;
    o.sky = Gradient{{0.f, hex(0x050a24)}, {0.55f, hex(0x1a2f6a)}, {0.85f, hex(0x8a5a8f)}, {1.f, hex(0xe8907a)}};
    o.horizon = 0.58f;
    o.sun_x = 0.6f, o.sun_y = 0.62f, o.sun_size = 0.02f;  // just set: only its glow remains
    // Disc and glow are separate colours, so a black disc can go with a glow that still lights the
    // sky.
    o.sun_disc = Rgb{0.f, 0.f, 0.f};
    o.sun_glow = Rgb{0.35f, 0.14f, 0.08f};
    o.glow_reach = 0.28f;
    o.clouds = 0.62f, o.cloud_top = 0.18f, o.cloud_bottom = 0.54f;
    o.cloud_lit = hex(0xd87a7a), o.cloud_shade = hex(0x1a1f45);
    o.water_deep = hex(0x040818);
    o.glitter = 0.f;
    o.stars = 2500;
    paint_ocean(c, o);
  }));
}

void add_night_skies(std::vector<Picture>& out) {
  out.push_back(raster(kNight, "aurora_lake_01.jpg", 2400, 1600, Format::jpg, 89, [](Canvas& c) {
    AuroraLook a;
    a.seed = 201;
    a.sky = Gradient{{0.f, hex(0x03030c)}, {0.6f, hex(0x0a1430)}, {1.f, hex(0x10304a)}};
    a.low = Rgb{0.05f, 0.9f, 0.6f};
    a.high = Rgb{0.35f, 0.1f, 0.8f};
    a.curtain_base = 0.42f;
    // Any value above 0 switches paint_aurora to its lake layout: the hills become a far shore
    // just above this line, and reflect_water repaints the rows from 0.64 * 1600 = 1024 down.
    a.lake = 0.64f;
    paint_aurora(c, a);
  }));
  // paint_aurora measures across in units of picture height, so this canvas spans 0 to 1600 / 2400
  // = 0.67, where a 2400 x 1600 one reaches 1.5. A tall picture therefore shows a shorter stretch
  // of each curtain.
  out.push_back(raster(kNight, "aurora_crown_01.jpg", 1600, 2400, Format::jpg, 89, [](Canvas& c) {
    AuroraLook a;
    a.seed = 202;
    a.sky = Gradient{{0.f, hex(0x05030a)}, {0.6f, hex(0x0c0f28)}, {1.f, hex(0x142a3a)}};
    a.low = Rgb{0.15f, 1.1f, 0.3f};
    a.high = Rgb{0.9f, 0.1f, 0.25f};
    a.curtains = 4;
    // Each further curtain starts 0.1 higher, so the four feet begin near 0.62, 0.52, 0.42 and
    // 0.32, each moved by up to 0.03 and then bent by the tilt and noise in paint_aurora.
    a.curtain_base = 0.62f;
    paint_aurora(c, a);
  }));
  out.push_back(raster(kNight, "nebula_gold_01.webp", 2400, 1600, Format::webp, 85, [](Canvas& c) {
    NebulaLook n;
    n.seed = 203;
    n.gas_a = Rgb{0.95f, 0.55f, 0.15f};
    n.gas_b = Rgb{0.15f, 0.3f, 0.9f};
    n.core = Rgb{1.f, 0.9f, 0.7f};
    n.focus_x = 0.4f, n.focus_y = 0.45f;
    paint_nebula(c, n);
  }));
  out.push_back(raster(kNight, "milky_way_01.jpg", 1600, 2400, Format::jpg, 89, [](Canvas& c) {
    NebulaLook n;
    n.seed = 204;
    n.background = Rgb{0.003f, 0.004f, 0.01f};
    // Both gas colours stay at or below 0.17 per channel, against 0.95 in nebula_gold_01, so the
    // gas is far fainter relative to the stars.
    n.gas_a = Rgb{0.17f, 0.14f, 0.12f};
    n.gas_b = Rgb{0.07f, 0.09f, 0.17f};
    n.core = Rgb{0.5f, 0.4f, 0.3f};
    n.trees = true;
    n.band = true;
    n.band_angle = 1.1f;
    // The spread is little more than a third of the smallest one in the server nebula table, 0.3.
    n.focus_x = 0.5f, n.focus_y = 0.45f, n.spread = 0.11f;
    n.density = 0.7f;
    n.dust = 1.2f;
    // Ten times the 6000 that the server nebulae use.
    n.stars = 60000;
    n.bright_stars = 4;
    n.horizon = 0.9f;
    paint_nebula(c, n);
  }));
  out.push_back(raster(kNight, "moonlit_peaks_01.jpg", 2560, 1440, Format::jpg, 89, [](Canvas& c) {
    MountainsLook m;
    m.seed = 205;
    m.sky = Gradient{{0.f, hex(0x020409)}, {0.6f, hex(0x0a1630)}, {1.f, hex(0x243a5c)}};
    m.horizon = 0.66f;
    m.sun_x = 0.25f, m.sun_y = 0.22f, m.sun_size = 0.035f;
    m.sun_disc = Rgb{1.3f, 1.28f, 1.2f};
    m.sun_glow = Rgb{0.09f, 0.11f, 0.17f};
    // As in moonrise() of the default pack, the sun fields supply the moon's place, size and
    // colours, and this flag goes with them.
    m.moon = true;
    m.haze = hex(0x3f5a80);
    m.near = hex(0x03050a);
    m.layers = 5;
    m.far_base = 0.52f, m.near_base = 0.9f;
    m.snow = true;
    m.trees = true;
    m.stars = 6000;
    paint_mountains(c, m);
  }));
  out.push_back(raster(kNight, "desert_stars_01.jpg", 2400, 1600, Format::jpg, 89, [](Canvas& c) {
    DunesLook d;
    d.seed = 206;
    d.sky = Gradient{{0.f, hex(0x02030a)}, {0.7f, hex(0x0c1430)}, {1.f, hex(0x2a2f55)}};
    d.horizon = 0.55f;
    d.sun_x = 0.78f, d.sun_y = 0.2f, d.sun_size = 0.02f;
    // No moon flag is set for this look; a weak, pale disc and dark sky and sand colours turn the
    // dunes to night. dunes_01 in the default pack leaves sun_disc at its default.
    d.sun_disc = Rgb{1.3f, 1.3f, 1.2f};
    d.sun_glow = Rgb{0.06f, 0.07f, 0.11f};
    d.lit = hex(0x5a6a9a), d.shade = hex(0x0c0f24), d.haze = hex(0x2a3158);
    d.layers = 4;
    d.soft = 1.f;
    d.stars = 9000;
    paint_dunes(c, d);
  }));
}

}  // namespace

// Both helpers just append to out, so the ocean pictures come before the night skies in the --list
// output, and pictures of equal area are also taken up in that order.
void add_starter_packs(std::vector<Picture>& out) {
  add_ocean_views(out);
  add_night_skies(out);
}

}  // namespace paint

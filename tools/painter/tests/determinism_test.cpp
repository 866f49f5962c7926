// The committed pictures must come out byte for byte the same on every run:
// the thread count only splits rows into bands and must never change a pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/canvas.hpp"
#include "scenes/scenes.hpp"

namespace paint {
namespace {

// Pairs a label, which failing checks print, with a callable that paints one scene into a canvas
// using the given seed.
struct SceneCase {
  const char* name;
  std::function<void(Canvas&, uint32_t)> paint;
};

const SceneCase kScenes[] = {
    {"mountains with lake", [](Canvas& c, uint32_t seed) {
       MountainsLook m;
       m.seed = seed;
       m.sky = Gradient{{0.f, hex(0x203060)}, {1.f, hex(0xf0a070)}};
       m.lake = 0.7f, m.trees = true, m.stars = 200, m.snow = true;
       paint_mountains(c, m);
     }},
    {"aurora", [](Canvas& c, uint32_t seed) {
       AuroraLook a;
       a.seed = seed;
       a.sky = Gradient{{0.f, hex(0x02040c)}, {1.f, hex(0x0d3440)}};
       a.stars = 300, a.lake = 0.7f;
       paint_aurora(c, a);
     }},
    {"city", [](Canvas& c, uint32_t seed) {
       CityLook l;
       l.seed = seed;
       l.sky = Gradient{{0.f, hex(0x03050f)}, {1.f, hex(0x3a2a55)}};
       l.moon = true;
       paint_city(c, l);
     }},
    {"ocean", [](Canvas& c, uint32_t seed) {
       OceanLook o;
       o.seed = seed;
       o.sky = Gradient{{0.f, hex(0x23305e)}, {1.f, hex(0xffc27a)}};
       paint_ocean(c, o);
     }},
    {"stained glass", [](Canvas& c, uint32_t seed) {
       GlassLook g;
       g.seed = seed;
       g.pieces = 60;
       paint_glass(c, g);
     }},
};

// Compares raw bytes, which is stricter than comparing floats: 0.f and -0.f count as different
// here. The size check comes first because memcmp reads a's byte count from both buffers. Only the
// number of pixels is compared, not width and height.
bool same_pixels(const Canvas& a, const Canvas& b) {
  return a.pixels.size() == b.pixels.size() &&
         std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(Rgb)) == 0;
}

TEST(PainterDeterminism, ThreadCountNeverChangesAPixel) {
  for (const SceneCase& s : kScenes) {
    // 260 rows do not divide evenly by 7 (7 * 37 = 259), so the bands cannot all have the same
    // height.
    Canvas one(180, 260, 1), many(180, 260, 7);
    s.paint(one, 5);
    s.paint(many, 5);
    EXPECT_TRUE(same_pixels(one, many)) << s.name;
  }
}

TEST(PainterDeterminism, TheSeedChangesThePicture) {
  for (const SceneCase& s : kScenes) {
    // The second canvas repeats seed 5, so a difference against seed 6 can be put down to the seed
    // and not to painting that varies between runs.
    Canvas a(120, 90, 1), again(120, 90, 1), other(120, 90, 1);
    s.paint(a, 5);
    s.paint(again, 5);
    s.paint(other, 6);
    EXPECT_TRUE(same_pixels(a, again)) << s.name;
    EXPECT_FALSE(same_pixels(a, other)) << s.name;
  }
}

}  // namespace
}  // namespace paint

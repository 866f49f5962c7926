// The real driver renders level 1 through the real renderer (under xvfb-run,
// or SDL's offscreen driver without it), saves the frame and dumps the state;
// the frame must be a picture of that rack: device faces where the devices
// are, dark free ports, the red fault light, each cable's colour along its
// path, the bottom bar's buttons at the bottom. The same level booted
// headless in this process gives the positions (the same projection; the
// dumped port positions prove it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/image/decode.h"
#include "engine/json/json.h"
#include "tests/support/game_fixture.h"
#include "tests/tools/child_process.h"
#include "tools/automation/automation.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using engine::Vec3;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 3;
const std::string kShot = SPINDREL_BINARY_DIR "/tools/shot/spindrel-shot";

struct Pixel {
  int r = 0, g = 0, b = 0;
  double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
  int spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
  // Hue in degrees, saturation and value in 0..1.
  double hue() const {
    int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx == mn) return 0;
    double d = mx - mn, h;
    if (mx == r) h = std::fmod((g - b) / d, 6.0);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
  }
  double saturation() const { int mx = std::max({r, g, b}); return mx == 0 ? 0 : (mx - std::min({r, g, b})) / double(mx); }
  double value() const { return std::max({r, g, b}) / 255.0; }
};

double hue_distance(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

// The colour a lit surface of this albedo shows, to compare hues with.
Pixel srgb_of(const engine::Color& linear) {
  auto enc = [](float c) {
    double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(std::clamp(s, 0.0, 1.0) * 255));
  };
  return {enc(linear.r), enc(linear.g), enc(linear.b)};
}

class Frame {
 public:
  explicit Frame(std::shared_ptr<engine::Texture> t) : t_(std::move(t)) {}
  bool ok() const { return t_ && t_->width() == kWidth && t_->height() == kHeight; }
  Pixel at(int x, int y) const {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    const auto& p = t_->pixels();
    std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {p[i], p[i + 1], p[i + 2]};
  }
  Pixel at(Vec2 p) const { return at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); }
  // Pixels within `radius` of `c` for which `pred` holds.
  template <class Pred>
  int count_near(Vec2 c, int radius, Pred pred) const {
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) n += pred(at(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy));
    return n;
  }

 private:
  std::shared_ptr<engine::Texture> t_;
};

class ShotRender : public GameFixture {
 protected:
  // One real run for the whole suite: it is the slow part.
  static void SetUpTestSuite() {
    dir_ = tools_test::fresh_temp_dir("shot-render");
    std::string script = (fs::path(dir_) / "script.txt").string();
    std::ofstream(script) << "data " << dir_ << "/data\nsize " << kWidth << " " << kHeight << "\nframes " << kFrames
                          << "\nshot " << dir_ << "/frame.png\ndump " << dir_ << "/state.json\n";
    tools_test::ChildEnv env;
    env.set.emplace_back("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    env.set.emplace_back("MESA_SHADER_CACHE_DIR", dir_ + "/mesa-cache");
    tools_test::ChildResult r;
    if (tools_test::on_path("xvfb-run")) {
      r = tools_test::run_child({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", kShot, script}, env, 120);
      how_ = "xvfb-run";
    }
    if (r.exit_code != 0) {
      // No X server to be had: render without one through EGL.
      tools_test::ChildEnv offscreen = env;
      offscreen.unset.push_back("DISPLAY");
      offscreen.set.emplace_back("SDL_VIDEODRIVER", "offscreen");
      r = tools_test::run_child({kShot, script}, offscreen, 120);
      how_ = "the offscreen driver";
    }
    ran_ = r.exit_code == 0;
    errors_ = r.err;
    if (!ran_) return;
    frame_ = new Frame(engine::decode_image_file(dir_ + "/frame.png"));
    std::ifstream in(dir_ + "/state.json");
    std::stringstream text;
    text << in.rdbuf();
    dump_ = new engine::Json(engine::parse_json(text.str()));
  }
  static void TearDownTestSuite() {
    delete frame_;
    delete dump_;
    frame_ = nullptr;
    dump_ = nullptr;
    std::error_code ec;
    if (!std::getenv("SPINDREL_KEEP_TEST_FRAMES")) fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    if (!ran_ && errors_.find("cannot open a window") != std::string::npos)
      GTEST_SKIP() << "neither Xvfb nor the offscreen driver gives an OpenGL context: " << errors_;
    ASSERT_TRUE(ran_) << "spindrel-shot failed under " << how_ << ": " << errors_;
    ASSERT_TRUE(frame_->ok()) << "the saved frame is missing or not " << kWidth << "x" << kHeight;
    ASSERT_FALSE(dump_->is_discarded());
    GameFixture::SetUp();
    boot(kFrames, {kWidth, kHeight});
  }
  Vec2 on_screen(Vec3 rack_pos) {
    auto p = automation::rack_point_on_screen(*game, rack_pos);
    EXPECT_TRUE(p.has_value());
    return p.value_or(Vec2(-100, -100));
  }
  const Frame& frame() const { return *frame_; }
  const engine::Json& dump() const { return *dump_; }

  static inline std::string dir_, errors_, how_;
  static inline bool ran_ = false;
  static inline Frame* frame_ = nullptr;
  static inline engine::Json* dump_ = nullptr;
};

TEST_F(ShotRender, DumpedPortsAreWhereThisProcessProjectsThem) {
  ASSERT_EQ(dump()["ports"].size(), game->ports.size());
  for (const auto& port : dump()["ports"]) {
    auto mine = automation::port_screen(*game, port["id"].get<std::int64_t>());
    ASSERT_TRUE(mine.has_value());
    ASSERT_TRUE(port["screen"].is_array());
    EXPECT_NEAR(port["screen"][0].get<double>(), mine->x, 0.5) << port["name"];
    EXPECT_NEAR(port["screen"][1].get<double>(), mine->y, 0.5) << port["name"];
  }
}

bool face_like(Pixel p) {
  // The device faces are blue-greys, lit: neither black nor saturated.
  return p.luminance() > 35 && p.luminance() < 210 && p.spread() < 60 && p.b + 4 >= p.r;
}

TEST_F(ShotRender, DeviceFacesShowAroundTheirFreePorts) {
  ASSERT_EQ(dump()["devices"].size(), 5u);
  for (const auto& dev : dump()["devices"]) {
    SCOPED_TRACE(dev["name"].get<std::string>());
    const DeviceData* d = game->_get_device(dev["id"].get<std::int64_t>());
    ASSERT_NE(d, nullptr);
    // A grid over the face, in front of it; labels and cables cover a few points.
    double face_lum = 0, face_tint = 0;
    int face = 0, samples = 0;
    for (float fx : {-0.42f, -0.2f, 0.0f, 0.2f, 0.42f})
      for (float fy : {-0.3f, 0.0f, 0.3f}) {
        Pixel p = frame().at(on_screen(d->pos + Vec3(fx * d->size.x, fy * d->size.y, 0.02f + d->size.z * 0.5f)));
        ++samples;
        if (face_like(p)) {
          ++face;
          face_lum += p.luminance();
          face_tint += p.b - p.r;
        }
      }
    EXPECT_GE(face * 2, samples) << face << " of " << samples << " points show the face";
    if (face == 0) continue;
    face_lum /= face;
    face_tint /= face;
    for (std::int64_t id : d->port_ids) {
      const PortData* port = game->_get_port(id);
      ASSERT_NE(port, nullptr);
      if (port->connected_cable_id >= 0) continue;  // the plug covers it
      // The port's box stands out from the face around it: its near-black
      // gloss shows the lights' own grey, without the face's blue tint.
      Vec2 at = on_screen(port->world_pos);
      int box = frame().count_near(at, 1, [&](Pixel p) {
        return std::fabs(p.luminance() - face_lum) > 15 || p.b - p.r < face_tint - 10;
      });
      EXPECT_GE(box, 6) << port->name << " at " << at.x << "," << at.y;
    }
  }
}

bool red(Pixel p) { return p.r > 150 && p.r > 2 * p.g && p.r > 2 * p.b; }

TEST_F(ShotRender, FaultLightGlowsRedOnTheFaultyDeviceOnly) {
  for (const DeviceData& d : game->devices) {
    // Where the fault light sits on a faulty unit.
    Vec2 spot = on_screen(d.pos + Vec3(0.39f * d.size.x, -0.2f * d.size.y, 0.19f));
    int reds = frame().count_near(spot, 4, red);
    if (d.is_faulty) {
      EXPECT_GE(reds, 15) << d.name;
    } else {
      EXPECT_EQ(reds, 0) << d.name;
    }
  }
}

TEST_F(ShotRender, EachCableShowsItsColourAlongItsPath) {
  ASSERT_EQ(dump()["cables"].size(), 4u);
  for (const CableData& cable : game->cables) {
    SCOPED_TRACE("cable " + std::to_string(cable.id));
    Pixel want = srgb_of(cable.color_value);
    auto path = game->_cable_path_points(cable);
    ASSERT_EQ(path.size(), 6u);
    int hits = 0, samples = 0;
    for (std::size_t s = 0; s + 1 < path.size(); ++s)
      for (float t : {0.25f, 0.5f, 0.75f}) {
        Vec3 p = path[s] + (path[s + 1] - path[s]) * t;
        ++samples;
        int like = frame().count_near(on_screen(p), 2, [&](Pixel px) {
          return px.saturation() > 0.35 && px.value() > 0.3 && hue_distance(px.hue(), want.hue()) < 14;
        });
        hits += like > 0 ? 1 : 0;
      }
    // Other cables cross it in places; most of its length shows.
    EXPECT_GE(hits * 10, samples * 7) << hits << " of " << samples << " points along the path";
  }
}

TEST_F(ShotRender, BottomBarButtonsSitAtTheBottomWithTheirLabels) {
  for (const char* label : {"Prev", "Restart", "Next", "Packs", "Gallery", "Account"}) {
    SCOPED_TRACE(label);
    engine::Button* b = automation::find_button(*tree, label);
    ASSERT_NE(b, nullptr);
    const float s = tree->ui_scale();
    const engine::Rect& r = b->rect();
    int x0 = static_cast<int>(r.x * s) + 6, x1 = static_cast<int>((r.x + r.w) * s) - 6;
    int y0 = static_cast<int>(r.y * s) + 6, y1 = static_cast<int>((r.y + r.h) * s) - 6;
    EXPECT_GT(y0, kHeight * 0.85) << "button top at " << y0;
    EXPECT_LE(y1, kHeight);
    int text = 0, fill = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Pixel p = frame().at(x, y);
        ++all;
        text += p.luminance() > 170 ? 1 : 0;
        fill += (p.b > p.r + 15 && p.luminance() < 110) ? 1 : 0;
      }
    EXPECT_GE(text, 30) << "the label's glyphs";
    EXPECT_GE(fill * 2, all) << "the button's blue fill";
  }
}

}  // namespace

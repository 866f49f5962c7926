// Runs the real renderer in a window (X if there is a display, else SDL's
// offscreen driver through EGL) and checks the saved frames are the pictures
// they should be. Skips only when neither can give a GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/image/decode.h"
#include "engine/image/texture.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_window.h"
#include "engine/scene/camera.h"
#include "engine/scene/label3d.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "engine/ui/control.h"
#include "tests/engine/render/fixture_scene.h"

// Counts C++ allocations, to check that drawing a frame that did not change
// allocates nothing.
namespace {
std::atomic<long> g_allocations{0};
}
// GCC cannot see that these pair up with each other once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

constexpr int kWidth = 320, kHeight = 240;

struct Pixel {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(std::shared_ptr<Texture> t) : t_(std::move(t)) {}
  bool ok() const { return t_ && t_->width() == kWidth && t_->height() == kHeight; }
  Pixel at(int x, int y) const {
    const auto& p = t_->pixels();
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t_->width()) + static_cast<std::size_t>(x)) * 4;
    return {p[i], p[i + 1], p[i + 2]};
  }
  // Pixels in [x0,x1) x [y0,y1) for which `pred` holds.
  template <class Pred>
  int count(int x0, int y0, int x1, int y1, Pred pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(at(x, y)) ? 1 : 0;
    return n;
  }
  double luminance_variance() const {
    double sum = 0, sq = 0;
    int n = kWidth * kHeight;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Pixel p = at(x, y);
        double l = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        sum += l;
        sq += l * l;
      }
    double mean = sum / n;
    return sq / n - mean * mean;
  }

 private:
  std::shared_ptr<Texture> t_;
};

bool near(Pixel p, Pixel want, int tolerance) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
         std::abs(p.b - want.b) <= tolerance;
}

// A grey backdrop, a lit red box (left), a half-transparent blue box
// (right), white 3D text at the top, and a green panel with a yellow label
// at the bottom.
struct TestScene {
  std::unique_ptr<SceneTree> tree;
  std::shared_ptr<Texture> stripes;
  Label* panel_label = nullptr;
};

std::shared_ptr<Material> lit(Color c) {
  auto m = std::make_shared<Material>();
  m->albedo = c;
  m->roughness = 0.6f;
  if (c.a < 0.999f) m->transparent = true, m->cull_back_faces = false;
  return m;
}

TestScene make_test_scene() {
  TestScene s;
  auto root = make_node<Node>("Root");
  s.tree = std::make_unique<SceneTree>(root);
  auto* camera = root->add_child(make_node<Camera3D>("Camera"));
  camera->set_position({0, 0, 5});
  camera->fov_degrees = 50;
  s.tree->set_current_camera(camera);

  auto backdrop = make_node<MeshInstance3D>("Backdrop");
  backdrop->mesh = QuadMesh{{30, 30}};
  auto bm = std::make_shared<Material>();
  bm->unshaded = true;
  bm->albedo = {0.2f, 0.2f, 0.2f, 1};
  backdrop->material = bm;
  backdrop->set_position({0, 0, -1});
  root->add_child(backdrop);

  auto red = make_node<MeshInstance3D>("Red");
  red->mesh = BoxMesh{{1.2f, 1.2f, 1.2f}};
  red->material = lit({0.8f, 0.1f, 0.08f, 1});
  red->set_position({-1.3f, 0.1f, 0});
  red->set_rotation_degrees({25, 35, 0});
  root->add_child(red);

  auto glass = make_node<MeshInstance3D>("Glass");
  glass->mesh = BoxMesh{{1.2f, 1.2f, 0.3f}};
  glass->material = lit({0.1f, 0.2f, 1.0f, 0.5f});
  glass->set_position({1.3f, 0.1f, 0});
  root->add_child(glass);

  auto text = make_node<Label3D>("Text");
  text->text = "HI";
  text->font_size = 64;
  text->pixel_size = 0.012f;
  text->h_align = HAlign::Center;
  text->set_position({0, 1.45f, 0});
  root->add_child(text);

  // A striped picture on an unshaded quad in the middle (uploaded on first use).
  std::vector<std::uint8_t> px(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    bool white = (i % 8) < 4;
    px[static_cast<std::size_t>(i * 4)] = white ? 255 : 0;
    px[static_cast<std::size_t>(i * 4 + 1)] = white ? 255 : 0;
    px[static_cast<std::size_t>(i * 4 + 2)] = white ? 255 : 0;
    px[static_cast<std::size_t>(i * 4 + 3)] = 255;
  }
  s.stripes = std::make_shared<Texture>(8, 8, std::move(px));
  auto pic = make_node<MeshInstance3D>("Picture");
  pic->mesh = QuadMesh{{0.6f, 0.6f}};
  auto pm = std::make_shared<Material>();
  pm->unshaded = true;
  pm->texture = s.stripes;
  pic->material = pm;
  pic->set_position({0, -0.2f, 0.5f});
  root->add_child(pic);

  auto sun = make_node<DirectionalLight3D>("Sun");
  sun->set_rotation_degrees({-35, -25, 0});
  sun->energy = 2.0f;
  root->add_child(sun);

  auto* layer = root->add_child(make_node<CanvasLayer>("UI"));
  auto* panel = layer->add_child(make_node<Panel>("Panel"));
  panel->set_offsets(20, 180, 300, 230);
  panel->style.bg = {0.0f, 0.5f, 0.0f, 1};
  panel->style.corner_radius = 14;
  panel->style.border_color = {1, 1, 1, 1};
  panel->style.border_width = 2;
  auto* label = panel->add_child(make_node<Label>("OK"));
  label->text = "OK";
  label->font_size = 30;
  label->color = {1, 1, 0, 1};
  label->h_align = HAlign::Center;
  label->v_align = VAlign::Center;
  s.panel_label = label;
  s.tree->set_viewport_size({kWidth, kHeight});
  s.tree->set_ui_scale(1);
  s.tree->frame(1.0 / 60);
  return s;
}

class WindowedRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    load_default_font();
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.resizable = false;
    // Without a display, go straight to the offscreen driver rather than
    // letting SDL try (and complain about) Wayland first.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = open_window(settings).release();
    if (!window_) {
      // No display (or no GL on it): render without X through EGL.
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      window_ = open_window(settings).release();
    }
    const char* keep = std::getenv("SPINDREL_KEEP_TEST_FRAMES");  // a folder to leave the frames in
    dir_ = keep ? std::filesystem::path(keep)
                : std::filesystem::temp_directory_path() / ("spindrel-render-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    std::error_code ec;
    if (!std::getenv("SPINDREL_KEEP_TEST_FRAMES")) std::filesystem::remove_all(dir_, ec);
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no OpenGL context under X or the offscreen driver";
    ASSERT_EQ(window_->pixel_size(), Vec2(kWidth, kHeight));
  }

  Picture shoot(SceneTree& tree, const std::string& name) {
    std::string path = (dir_ / name).string();
    EXPECT_TRUE(window_->save_screenshot(tree, path));
    return Picture(decode_image_file(path));
  }

  static Window* window_;
  static std::filesystem::path dir_;
};

Window* WindowedRender::window_ = nullptr;
std::filesystem::path WindowedRender::dir_;

TEST_F(WindowedRender, SavedFrameShowsEachObjectWhereItBelongs) {
  TestScene s = make_test_scene();
  Picture pic = shoot(*s.tree, "scene.png");
  ASSERT_TRUE(pic.ok());
  EXPECT_GT(pic.luminance_variance(), 200.0);

  // The unshaded backdrop keeps its colour exactly: 0.2 in, 51 out (no
  // double gamma, no lighting).
  EXPECT_TRUE(near(pic.at(5, 5), {51, 51, 51}, 2)) << pic.at(5, 5).r;

  // The red box is lit: strongly red, and its faces differ in brightness.
  Pixel red = pic.at(62, 95);
  EXPECT_GT(red.r, 90);
  EXPECT_GT(red.r, red.g * 2 + 20);
  int bright = pic.count(35, 60, 95, 130, [](Pixel p) { return p.r > 150 && p.r > p.g * 2; });
  int dim = pic.count(35, 60, 95, 130, [](Pixel p) { return p.r > 40 && p.r < 120 && p.r > p.g * 2; });
  EXPECT_GT(bright, 50);
  EXPECT_GT(dim, 50);

  // The glass is blue with the grey backdrop showing through it.
  Pixel glass = pic.at(258, 95);
  EXPECT_GT(glass.b, glass.r + 40);
  EXPECT_GT(glass.r, 15);
  EXPECT_LT(glass.b, 250);

  // White 3D text at the top: white strokes with backdrop between them.
  int white = pic.count(120, 5, 200, 55, [](Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; });
  int grey = pic.count(120, 5, 200, 55, [](Pixel p) { return near(p, {51, 51, 51}, 3); });
  EXPECT_GT(white, 150);
  EXPECT_GT(grey, 150);

  // The striped picture: both stripes, sharp, with its own colours.
  int black = pic.count(140, 95, 180, 130, [](Pixel p) { return p.r < 10 && p.g < 10; });
  int paper = pic.count(140, 95, 180, 130, [](Pixel p) { return p.r > 245 && p.g > 245; });
  EXPECT_GT(black, 100);
  EXPECT_GT(paper, 100);

  // The panel at the bottom: green fill, white border, rounded corner
  // (the very corner shows the backdrop), a yellow label in the middle.
  EXPECT_TRUE(near(pic.at(40, 205), {0, 128, 0}, 3));
  EXPECT_TRUE(near(pic.at(160, 180), {255, 255, 255}, 40));
  EXPECT_TRUE(near(pic.at(20, 180), {51, 51, 51}, 6));
  int yellow = pic.count(120, 185, 200, 225, [](Pixel p) { return p.r > 200 && p.g > 200 && p.b < 80; });
  EXPECT_GT(yellow, 60);
  // Anti-aliased edges: some pixels along the panel's rounded corner are
  // between the backdrop and the border.
  int blended = pic.count(20, 180, 30, 190, [](Pixel p) { return p.r > 70 && p.r < 200; });
  EXPECT_GT(blended, 2);

  // The picture was uploaded once and its memory copy dropped.
  EXPECT_NE(s.stripes->gpu_id, 0u);
  EXPECT_TRUE(s.stripes->pixels().empty());
}

TEST_F(WindowedRender, TheOpenGlEsFallbackDrawsTheSamePicture) {
  TestScene s = make_test_scene();
  Picture desktop = shoot(*s.tree, "desktop.png");
  setenv("SPINDREL_GL", "es", 1);
  WindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.hidden = true;
  std::unique_ptr<Window> es = open_window(settings);
  unsetenv("SPINDREL_GL");
  if (!es) GTEST_SKIP() << "no OpenGL ES context here";
  auto* sdl = dynamic_cast<SdlWindow*>(es.get());
  ASSERT_TRUE(sdl);
  EXPECT_TRUE(sdl->is_gles());
  // A scene of its own: pictures uploaded by the other window's context
  // cannot be shown in this one.
  TestScene again = make_test_scene();
  std::string path = (dir_ / "es.png").string();
  ASSERT_TRUE(es->save_screenshot(*again.tree, path));
  es.reset();
  Picture gles(decode_image_file(path));
  ASSERT_TRUE(gles.ok() && desktop.ok());
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differing += near(gles.at(x, y), desktop.at(x, y), 8) ? 0 : 1;
  EXPECT_LT(differing, kWidth * kHeight / 100);
}

TEST_F(WindowedRender, ASteadyFrameAllocatesNothing) {
  auto scene = render_fixture::make_rack_scene(5, true);
  scene.tree->set_viewport_size({kWidth, kHeight});
  scene.tree->set_ui_scale(1);
  // A focused input with more text than a string keeps in place.
  scene.line_edit->text = "a rack name far longer than any short string";
  scene.line_edit->secret = true;
  scene.line_edit->grab_focus();
  scene.tree->frame(1.0 / 60);
  ASSERT_TRUE(scene.line_edit->has_focus());
  for (int i = 0; i < 3; ++i) window_->render_and_present(*scene.tree);
  long before = g_allocations.load();
  for (int i = 0; i < 3; ++i) window_->render_and_present(*scene.tree);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

TEST_F(WindowedRender, WithoutAFontTheSceneStillDrawsWithoutText) {
  TestScene s = make_test_scene();
  Font* font = default_font();
  ASSERT_TRUE(font);
  std::shared_ptr<Font> keep = Font::load(SPINDREL_BINARY_DIR "/resources/fonts/DejaVuSans.ttf");
  set_default_font(nullptr);
  Picture pic = shoot(*s.tree, "no-font.png");
  set_default_font(keep);
  ASSERT_TRUE(pic.ok());
  EXPECT_GT(pic.at(62, 95).r, 90);  // the box is there
  EXPECT_TRUE(near(pic.at(40, 205), {0, 128, 0}, 3));
  EXPECT_EQ(pic.count(120, 5, 200, 55, [](Pixel p) { return p.r > 220 && p.g > 220; }), 0);
  EXPECT_EQ(pic.count(120, 185, 200, 225, [](Pixel p) { return p.r > 200 && p.g > 200 && p.b < 80; }), 0);
}

TEST_F(WindowedRender, InterfaceIsClippedToScrollAreas) {
  auto root = make_node<Node>("Root");
  SceneTree tree(root);
  auto* layer = root->add_child(make_node<CanvasLayer>("UI"));
  auto* scroll = layer->add_child(make_node<ScrollContainer>("List"));
  scroll->set_offsets(40, 40, 200, 120);
  auto* column = scroll->add_child(make_node<VBoxContainer>("Rows"));
  for (int i = 0; i < 6; ++i) {
    auto* row = column->add_child(make_node<Panel>("Row"));
    row->custom_min_size = {0, 40};
    row->style.bg = {1, 0, 0, 1};
  }
  tree.set_viewport_size({kWidth, kHeight});
  tree.set_ui_scale(1);
  tree.frame(1.0 / 60);
  ASSERT_GT(column->rect().h, 200.0f);  // the rows run far below the area
  Picture pic = shoot(tree, "scroll.png");
  ASSERT_TRUE(pic.ok());
  auto red = [](Pixel p) { return p.r > 200 && p.g < 40; };
  EXPECT_TRUE(red(pic.at(100, 60)));
  EXPECT_TRUE(red(pic.at(100, 118)));
  // Nothing below, above or beside the area, although the rows are there.
  EXPECT_EQ(pic.count(0, 121, kWidth, kHeight, red), 0);
  EXPECT_EQ(pic.count(0, 0, kWidth, 39, red), 0);
  EXPECT_EQ(pic.count(201, 0, kWidth, kHeight, red), 0);
}

TEST_F(WindowedRender, TheFixtureRackIsARealPicture) {
  auto scene = render_fixture::make_rack_scene(5, true);
  scene.tree->set_viewport_size({kWidth, kHeight});
  scene.tree->set_ui_scale(0.5f);
  scene.tree->frame(1.0 / 60);
  Picture pic = shoot(*scene.tree, "rack.png");
  ASSERT_TRUE(pic.ok());
  EXPECT_GT(pic.luminance_variance(), 300.0);
  // The five rows of green status lights glow on the right of the rack.
  int green = pic.count(0, 0, kWidth, kHeight, [](Pixel p) { return p.g > 180 && p.r < 140 && p.b < 150; });
  EXPECT_GT(green, 25);
}

// A video driver without OpenGL: no window, one line saying so, no crash.
TEST(WindowWithoutGl, OpeningFailsWithOneLineOnStandardError) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  testing::internal::CaptureStderr();
  WindowSettings settings;
  settings.hidden = true;
  std::unique_ptr<Window> window = open_window(settings);
  std::string err = testing::internal::GetCapturedStderr();
  if (before) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("spindrel:"), std::string::npos) << err;
}

}  // namespace

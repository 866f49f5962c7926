// Renders the renderer's test scene and writes it as PNG, to look at the
// picture while working on the renderer:
//   spindrel-render-view OUT.png [WIDTH HEIGHT [INTERFACE_SCALE [DEVICES]]]
// With --first-frame it presents one frame and prints the wall-clock time
// (Unix seconds) at which it was on screen, for process start-up timing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/gl_api.h"
#include "engine/text/font.h"
#include "tests/engine/render/fixture_scene.h"

int main(int argc, char** argv) {
  bool first_frame = argc > 1 && std::strcmp(argv[1], "--first-frame") == 0;
  if (first_frame) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: spindrel-render-view [--first-frame] OUT.png [WIDTH HEIGHT [SCALE [DEVICES]]]\n");
    return 2;
  }
  int w = argc > 3 ? std::atoi(argv[2]) : 1280;
  int h = argc > 3 ? std::atoi(argv[3]) : 720;
  float scale = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 1.0f;
  int devices = argc > 5 ? std::atoi(argv[5]) : 5;

  engine::load_default_font();
  engine::WindowSettings settings;
  settings.width = w;
  settings.height = h;
  settings.hidden = !first_frame;
  auto window = engine::open_window(settings);
  if (!window) return 1;
  auto scene = render_fixture::make_rack_scene(devices, true);
  scene.tree->set_viewport_size(window->pixel_size());
  scene.tree->set_ui_scale(scale);
  scene.line_edit->grab_focus();
  scene.tree->frame(1.0 / 60);
  if (first_frame) {
    window->render_and_present(*scene.tree);
    engine::gl::Finish();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%.6f\n", std::chrono::duration<double>(now).count());
    return 0;
  }
  return window->save_screenshot(*scene.tree, argv[1]) ? 0 : 1;
}

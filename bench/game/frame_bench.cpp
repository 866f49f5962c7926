// One rendered frame of the real game at level 60, 1280x720, next to a frame
// that only clears the screen at the same size (the floor). Both are drawn,
// presented and waited for, with frame pacing off, in the same window. Run
// under xvfb-run or with the offscreen driver.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/allocation_counter.h"
#include "bench/game/booted_game.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_api.h"
#include "engine/scene/camera.h"
#include "engine/text/font.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

engine::SdlWindow* window() {
  static std::unique_ptr<engine::SdlWindow> w = [] {
    engine::load_default_font();
    engine::WindowSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.resizable = false;
    auto win = engine::SdlWindow::open(s);
    if (win) win->set_frame_pacing(false);
    return win;
  }();
  return w.get();
}

// `tick`: also run the game's frame before drawing, as the game loop does.
void draw_frames(benchmark::State& state, engine::SceneTree& tree, bool tick) {
  engine::SdlWindow* w = window();
  w->render_and_present(tree);  // the first frame uploads meshes and glyphs
  engine::gl::Finish();
  const long before = heap_allocations_so_far();
  for (auto _ : state) {
    w->pump_events(tree);
    if (tick) tree.frame(1.0 / 60.0);
    w->render_and_present(tree);
    engine::gl::Finish();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(heap_allocations_so_far() - before) / static_cast<double>(state.iterations()));
}

bool have_window(benchmark::State& state) {
  engine::SdlWindow* w = window();
  if (!w) {
    state.SkipWithError("no window (run under xvfb-run or SDL_VIDEODRIVER=offscreen)");
    return false;
  }
  if (w->pixel_size() != engine::Vec2(kWidth, kHeight)) {
    state.SkipWithError("the window is not 1280x720");
    return false;
  }
  return true;
}

void BM_GameFrame(benchmark::State& state) {
  if (!have_window(state)) return;
  game_bench::BootedGame booted(state.range(0), window()->pixel_size());
  booted.settle();
  draw_frames(state, *booted.tree, state.range(1) != 0);
}
// Args: level, and whether the game's own frame runs before each draw.
BENCHMARK(BM_GameFrame)->Args({60, 0})->Args({60, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClearOnlyFrame(benchmark::State& state) {
  if (!have_window(state)) return;
  auto root = engine::make_node<engine::Node>("Root");
  engine::SceneTree tree(root);
  auto* camera = root->add_child(engine::make_node<engine::Camera3D>("Camera"));
  tree.set_current_camera(camera);
  tree.set_viewport_size(window()->pixel_size());
  tree.frame(1.0 / 60.0);
  draw_frames(state, tree, false);
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

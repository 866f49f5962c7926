// One rendered frame of a full rack with its interface at 1280x720, next to
// a frame that only clears the screen (the floor), both presented and waited
// for, with frame pacing off. Run under Xvfb or the offscreen driver.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/sdl_window.h"
#include "engine/render/gl_api.h"
#include "engine/text/font.h"
#include "tests/engine/render/fixture_scene.h"

namespace {

std::unique_ptr<engine::SdlWindow>& window() {
  static std::unique_ptr<engine::SdlWindow> w = [] {
    engine::load_default_font();
    engine::WindowSettings s;
    s.width = 1280;
    s.height = 720;
    auto win = engine::SdlWindow::open(s);
    if (win) win->set_frame_pacing(false);
    return win;
  }();
  return w;
}

void run_frames(benchmark::State& state, render_fixture::Scene& scene) {
  auto& w = window();
  if (!w) {
    state.SkipWithError("no window (run under xvfb-run or SDL_VIDEODRIVER=offscreen)");
    return;
  }
  scene.tree->set_viewport_size(w->pixel_size());
  scene.tree->set_ui_scale(1.0f);
  scene.tree->frame(1.0 / 60);
  w->render_and_present(*scene.tree);  // first use uploads meshes and glyphs
  engine::gl::Finish();
  for (auto _ : state) {
    w->pump_events(*scene.tree);
    w->render_and_present(*scene.tree);
    engine::gl::Finish();
  }
}

void BM_RenderedFrame(benchmark::State& state) {
  auto scene = render_fixture::make_rack_scene(static_cast<int>(state.range(0)), true);
  run_frames(state, scene);
}
BENCHMARK(BM_RenderedFrame)->Arg(5)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RackWithoutInterface(benchmark::State& state) {
  auto scene = render_fixture::make_rack_scene(14, false);
  run_frames(state, scene);
}
BENCHMARK(BM_RackWithoutInterface)->Unit(benchmark::kMillisecond)->UseRealTime();

// The renderer's path with nothing to draw: clear the multisampled frame,
// resolve it, copy it to the window, present.
void BM_ClearOnlyFrame(benchmark::State& state) {
  auto scene = render_fixture::make_empty_scene();
  run_frames(state, scene);
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a frame can cost: clear the window's own framebuffer and present.
void BM_BareClearAndSwap(benchmark::State& state) {
  auto& w = window();
  if (!w) {
    state.SkipWithError("no window");
    return;
  }
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  for (auto _ : state) {
    engine::gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    engine::gl::ClearColor(0.1f, 0.1f, 0.1f, 1);
    engine::gl::Clear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(sdl);
    engine::gl::Finish();
  }
}
BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Costs of puzzle play on a headless game: resolving a tap on empty space
// (all three picks run and miss), selecting a cable (cable rebuild and port
// looks), and whole levels played by the rules, start to settlement.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/files/files.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "src/main.h"

namespace {

namespace fs = std::filesystem;

struct HeadlessGame {
  explicit HeadlessGame(std::int64_t level) {
    dir = fs::temp_directory_path() / ("spindrel-bench-play-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::files::set_user_dir(dir.string());
    engine::files::set_resource_dir(SPINDREL_BINARY_DIR "/resources");
    engine::load_default_font();
    game = engine::make_node<Main>();
    tree = std::make_unique<engine::SceneTree>(game);
    tree->set_hooks(game.get());
    tree->set_viewport_size({1280, 720});
    tree->start();
    game->current_level = level;
    game->highest_level = level;
    tree->frame(1.0 / 60.0);
  }
  ~HeadlessGame() {
    tree.reset();
    game.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::shared_ptr<Main> game;
  std::unique_ptr<engine::SceneTree> tree;
};

void BM_TapOnEmptySpaceLevel60(benchmark::State& state) {
  HeadlessGame g(60);
  const engine::Vec2 empty{90, 360};
  for (auto _ : state) {
    g.game->_handle_tap(empty);
    benchmark::DoNotOptimize(g.game->message_timer);
  }
}
BENCHMARK(BM_TapOnEmptySpaceLevel60)->Unit(benchmark::kMicrosecond);

void BM_SelectCableLevel60(benchmark::State& state) {
  HeadlessGame g(60);
  const auto count = static_cast<std::int64_t>(g.game->cables.size());
  std::int64_t id = 0;
  for (auto _ : state) {
    g.game->_select_cable(id);
    id = (id + 1) % count;
    // The replaced cable holders go at the end of a frame.
    state.PauseTiming();
    g.tree->frame(0.0);
    state.ResumeTiming();
  }
  state.counters["cables"] = static_cast<double>(count);
}
BENCHMARK(BM_SelectCableLevel60)->Unit(benchmark::kMicrosecond);

// Frees the faulty device by the rules (each of its cables to the first free
// port of its kind elsewhere), pulls it and lets the sequence settle.
void play_level(HeadlessGame& g) {
  Main& m = *g.game;
  for (const CableData& c : m.cables) {
    const PortData* a = m._get_port(c.a_port_id);
    const PortData* b = m._get_port(c.b_port_id);
    if (!(a && a->device_id == m.target_device_id) && !(b && b->device_id == m.target_device_id)) continue;
    m._select_cable(c.id);
    for (std::int64_t pid : m.highlighted_port_ids) {
      if (m.ports[static_cast<std::size_t>(pid)].device_id != m.target_device_id) {
        m._try_reroute_selected_cable(pid);
        break;
      }
    }
  }
  m._try_remove_device(m.target_device_id);
  for (int i = 0; i < 13 && !m.complete_panel->visible; ++i) g.tree->frame(0.1);
  m._on_next_pressed();
  g.tree->frame(0.1);
}

void BM_AutoPlayLevels1To100(benchmark::State& state) {
  std::int64_t levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<HeadlessGame>(1);
    state.ResumeTiming();
    for (int level = 1; level <= 100; ++level) play_level(*g);
    levels += 100;
    if (g->game->current_level != 101) state.SkipWithError("a level was not completed");
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(levels);
}
BENCHMARK(BM_AutoPlayLevels1To100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

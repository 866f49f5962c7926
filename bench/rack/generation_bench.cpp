// What a level start and a cable selection cost in the rack: generating a
// level with all its scene objects, and rebuilding every cable holder.
// Freeing the previous level's nodes happens at the end of a frame and is
// kept out of the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_tree.h"
#include "src/main.h"

namespace {

struct Rack {
  Rack() {
    tree.set_viewport_size({1280, 720});
    game->_build_world();
  }
  // Drops the level and lets its nodes go, as a level start does.
  void clear() {
    game->_clear_rack();
    tree.frame(0.0);
  }
  std::shared_ptr<Main> game = engine::make_node<Main>();
  engine::SceneTree tree{game};  // no game hooks: frames only free nodes
};

void BM_GenerateLevel(benchmark::State& state) {
  Rack rack;
  const std::int64_t level = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    rack.clear();
    state.ResumeTiming();
    rack.game->_generate_level(level);
    benchmark::DoNotOptimize(rack.game->cables.data());
  }
  state.counters["devices"] = static_cast<double>(rack.game->devices.size());
  state.counters["ports"] = static_cast<double>(rack.game->ports.size());
  state.counters["cables"] = static_cast<double>(rack.game->cables.size());
}
BENCHMARK(BM_GenerateLevel)->Arg(1)->Arg(19)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_RebuildCableNodes(benchmark::State& state) {
  Rack rack;
  rack.clear();
  rack.game->_generate_level(state.range(0));
  rack.tree.frame(0.0);
  for (auto _ : state) {
    rack.game->_rebuild_cable_nodes();
    state.PauseTiming();
    rack.tree.frame(0.0);  // the replaced holders go at the end of the frame
    state.ResumeTiming();
  }
  state.counters["cables"] = static_cast<double>(rack.game->cables.size());
}
BENCHMARK(BM_RebuildCableNodes)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

// One headless frame of the running game at rest: level 1 and level 60 with
// only the fault light pulsing. The tree's whole frame is timed (interface
// layout, the game's tick, animations, timers, deferred calls, freeing), and
// the heap allocations it makes are counted; an idle frame should make none.
#include <benchmark/benchmark.h>

#include "bench/game/allocation_counter.h"
#include "bench/game/booted_game.h"

namespace {

void BM_IdleTick(benchmark::State& state) {
  game_bench::BootedGame booted(state.range(0), {1280, 720});
  if (booted.game->current_level != state.range(0) || booted.game->devices.empty()) {
    state.SkipWithError("the level did not start");
    return;
  }
  booted.settle();
  const long before = heap_allocations_so_far();
  for (auto _ : state) booted.tree->frame(1.0 / 60.0);
  const long made = heap_allocations_so_far() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdleTick)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

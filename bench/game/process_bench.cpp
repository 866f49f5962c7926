// Whole-process figures of the real game, through the automation driver
// (the same start-up as the game: font, window and GL context, `Main`, the
// level start in the first frame, drawing and presenting):
// - BM_FirstFrame: from spawning the process to its first presented frame,
//   with Mesa's shader cache warm (primed by an untimed run) or cold (empty);
// - BM_PeakResidentMemory: the peak resident set of a run that plays two
//   seconds of a level, windowed or headless.
// Run under xvfb-run or with the offscreen driver (the child inherits it).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  bool ok = false;
  double marker_seconds = -1;  // from spawn to the marker line on standard output
  double total_seconds = 0;
  long max_rss_kb = 0;
  std::string error;
};

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

fs::path fresh_dir(const char* what) {
  std::string pattern = (fs::temp_directory_path() / (std::string("spindrel-") + what + "-XXXXXX")).string();
  char* made = mkdtemp(pattern.data());
  return made ? fs::path(made) : fs::path();
}

// Runs the driver on `script` and waits for it; times the line `marker`.
Run run_driver(const std::string& script, const std::string& marker) {
  Run run;
  fs::path dir = fresh_dir("bench-run");
  fs::path script_path = dir / "script.txt";
  // `headless` has to stay the first line.
  const std::string headless = "headless\n";
  const bool is_headless = script.rfind(headless, 0) == 0;
  std::ofstream(script_path) << (is_headless ? headless : "") << "data " << (dir / "data").string() << "\n"
                             << (is_headless ? script.substr(headless.size()) : script);
  int out[2];
  if (pipe(out) != 0) {
    run.error = "no pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string binary = SPINDREL_SHOT_BINARY;
  std::string script_arg = script_path.string();
  char* argv[] = {binary.data(), script_arg.data(), nullptr};
  const double start = now_seconds();
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    run.error = "cannot start " + binary;
    return run;
  }
  std::string seen;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    seen.append(buffer, static_cast<std::size_t>(n));
    if (run.marker_seconds < 0 && seen.find(marker + "\n") != std::string::npos)
      run.marker_seconds = now_seconds() - start;
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.total_seconds = now_seconds() - start;
  run.max_rss_kb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (marker.empty() || run.marker_seconds >= 0);
  if (!run.ok) run.error = "the driver failed (see its standard error); is there a display or the offscreen driver?";
  std::error_code ec;
  fs::remove_all(dir, ec);
  return run;
}

constexpr const char* kFirstFrameScript =
    "size 1280 720\n"
    "level 1\n"
    "present 1\n"
    "mark first-frame\n";

void BM_FirstFrame(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  fs::path warm_cache = fresh_dir("bench-shader-cache");
  if (!cold) {
    setenv("MESA_SHADER_CACHE_DIR", warm_cache.c_str(), 1);
    Run prime = run_driver(kFirstFrameScript, "first-frame");
    if (!prime.ok) state.SkipWithError(prime.error.c_str());
  }
  for (auto _ : state) {
    if (!state.error_occurred() && cold) {
      fs::path empty = fresh_dir("bench-shader-cache");
      setenv("MESA_SHADER_CACHE_DIR", empty.c_str(), 1);
      Run run = run_driver(kFirstFrameScript, "first-frame");
      std::error_code ec;
      fs::remove_all(empty, ec);
      if (!run.ok) state.SkipWithError(run.error.c_str());
      state.SetIterationTime(run.ok ? run.marker_seconds : 0);
    } else if (!state.error_occurred()) {
      Run run = run_driver(kFirstFrameScript, "first-frame");
      if (!run.ok) state.SkipWithError(run.error.c_str());
      state.SetIterationTime(run.ok ? run.marker_seconds : 0);
    } else {
      state.SetIterationTime(0);
    }
  }
  unsetenv("MESA_SHADER_CACHE_DIR");
  std::error_code ec;
  fs::remove_all(warm_cache, ec);
}
BENCHMARK(BM_FirstFrame)->ArgName("cold_shader_cache")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PeakResidentMemory(benchmark::State& state) {
  const bool windowed = state.range(1) != 0;
  std::string script = std::string(windowed ? "" : "headless\n") + "size 1280 720\nlevel " +
                       std::to_string(state.range(0)) + "\n" + (windowed ? "present 120\n" : "frames 120\n");
  long peak_kb = 0;
  for (auto _ : state) {
    Run run = run_driver(script, "");
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      state.SetIterationTime(0);
      continue;
    }
    peak_kb = std::max(peak_kb, run.max_rss_kb);
    state.SetIterationTime(run.total_seconds);
  }
  state.counters["peak_rss_MB"] = benchmark::Counter(static_cast<double>(peak_kb) / 1024.0);
}
// Args: level, windowed (1) or headless (0).
BENCHMARK(BM_PeakResidentMemory)
    ->ArgNames({"level", "windowed"})
    ->Args({60, 1})
    ->Args({60, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

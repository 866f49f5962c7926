// The progress file, the pack scan, the gallery screen and one background
// apply, on data of the sizes a long-playing player reaches.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/files/files.h"
#include "engine/json/json.h"
#include "src/main.h"

namespace fs = std::filesystem;

namespace {
// A scratch folder set up once per process: "user://" and "res://" inside it.
struct Scratch {
  std::string root;
  Scratch() {
    std::random_device rd;
    root = (fs::temp_directory_path() / ("spindrel-bench-" + std::to_string(rd()))).string();
    fs::create_directories(root + "/user");
    fs::create_directories(root + "/res/image_packs/default");
    engine::files::set_user_dir(root + "/user");
    engine::files::set_resource_dir(root + "/res");
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};
Scratch& scratch() {
  static Scratch s;
  return s;
}

// A 4000x3000 photograph-like JPEG, made once with ImageMagick.
std::string big_jpeg() {
  std::string path = scratch().root + "/big.jpg";
  if (!fs::exists(path)) {
    std::string cmd = "/usr/bin/convert -size 4000x3000 plasma:fractal -quality 90 '" + path + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
  }
  return path;
}

struct Game {
  std::shared_ptr<Main> main = engine::make_node<Main>();
  engine::SceneTree tree{main};
  Game() {
    tree.set_hooks(main.get());
    tree.set_viewport_size({1280, 720});
    tree.start();
    tree.frame(1.0 / 60);
  }
};

void fill_progress(Main& m) {
  m.completed_level_ids = engine::Json::array();
  for (int i = 1; i <= 1000; ++i) m.completed_level_ids.push_back(std::to_string(i));
  m.saved_gallery_paths.clear();
  m.discovered_image_paths.clear();
  for (int i = 0; i < 500; ++i) {
    std::string p = "user://server_packs/pack_" + std::to_string(i / 50) + "/picture_" + std::to_string(i) + ".jpg";
    m.saved_gallery_paths.push_back(p);
    m.discovered_image_paths.push_back(p);
  }
}
}  // namespace

// Building and printing the progress file, without the write and its flush to disk.
static void BM_SaveProgressSerialise(benchmark::State& state) {
  scratch();
  Game g;
  fill_progress(*g.main);
  for (auto _ : state) {
    std::string text = engine::dump_json_tabs(g.main->_progress_data());
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SaveProgressSerialise)->Unit(benchmark::kMillisecond);

// The whole save, with the temporary file, fsync and rename.
static void BM_SaveProgressWithFlush(benchmark::State& state) {
  scratch();
  Game g;
  fill_progress(*g.main);
  for (auto _ : state) g.main->_save_progress();
}
BENCHMARK(BM_SaveProgressWithFlush)->Unit(benchmark::kMillisecond);

static void BM_PackScan10000Files(benchmark::State& state) {
  scratch();
  std::string dir = scratch().root + "/user/server_packs/huge";
  if (!fs::exists(dir)) {
    fs::create_directories(dir);
    for (int i = 0; i < 10000; ++i) {
      const char* ext = (i % 3 == 0) ? ".png.import" : (i % 3 == 1) ? ".JPG" : ".txt";
      std::ofstream(dir + "/file_" + std::to_string(i) + ext);
    }
  }
  // Without a saved pack choice the downloaded pack is on, so its pictures are counted.
  engine::files::remove_file(Main::SAVE_PATH);
  Game g;
  for (auto _ : state) g.main->_scan_background_images();
  state.counters["images"] = static_cast<double>(g.main->background_image_paths.size());
}
BENCHMARK(BM_PackScan10000Files)->Unit(benchmark::kMillisecond);

static void BM_GalleryOpen50Pictures4000x3000(benchmark::State& state) {
  scratch();
  std::string jpg = big_jpeg();
  if (jpg.empty()) {
    state.SkipWithError("ImageMagick could not make the test picture");
    return;
  }
  std::string dir = scratch().root + "/user/gallery";
  fs::create_directories(dir);
  Game g;
  g.main->saved_gallery_paths.clear();
  for (int i = 0; i < 50; ++i) {
    std::string name = "p" + std::to_string(i) + ".jpg";
    if (!fs::exists(dir + "/" + name)) fs::copy_file(jpg, dir + "/" + name);
    g.main->saved_gallery_paths.push_back("user://gallery/" + name);
  }
  for (auto _ : state) {
    g.main->_show_gallery_menu();
    g.tree.frame(1.0 / 60);  // lays the rows out and frees the previous ones
  }
}
BENCHMARK(BM_GalleryOpen50Pictures4000x3000)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_BackgroundApply4000x3000Jpeg(benchmark::State& state) {
  scratch();
  std::string jpg = big_jpeg();
  if (jpg.empty()) {
    state.SkipWithError("ImageMagick could not make the test picture");
    return;
  }
  fs::create_directories(scratch().root + "/user/photos");
  fs::copy_file(jpg, scratch().root + "/user/photos/big.jpg", fs::copy_options::overwrite_existing);
  Game g;
  g.main->background_image_paths = {"user://photos/big.jpg"};
  for (auto _ : state) g.main->_apply_level_background(1);
}
BENCHMARK(BM_BackgroundApply4000x3000Jpeg)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();

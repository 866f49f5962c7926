// spindrel-paint OUTPUT_ROOT [--only TEXT] [--threads N] [--list]
// Paints every reward picture into OUTPUT_ROOT/image_packs/... and
// OUTPUT_ROOT/server/sample_packs/...; the same command always writes the
// same bytes.
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog.hpp"

namespace {

// Creates missing parent folders first. A failed open leaves the stream in a failed state, so the
// write does nothing and the result is false.
bool write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return false;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(f);
}

// An SVG picture returns its text directly and ignores threads; the others are painted on a fresh
// canvas and encoded. main counts an empty result as a failure.
std::string make(const paint::Picture& p, int threads) {
  if (p.svg) return p.svg();
  paint::Canvas canvas(p.width, p.height, threads);
  p.paint(canvas);
  std::vector<uint8_t> bytes = paint::encode(canvas, p.encoding);
  return std::string(bytes.begin(), bytes.end());
}

int usage() {
  std::fprintf(stderr, "usage: spindrel-paint OUTPUT_ROOT [--only TEXT] [--threads N] [--list]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, only;
  bool list = false;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  int threads = int(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A value option that comes last fails its i + 1 < argc test and ends in usage() through the
    // '-' check.
    if (a == "--only" && i + 1 < argc) only = argv[++i];
    else if (a == "--threads" && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
    else if (a == "--list") list = true;
    else if (!a.empty() && a[0] == '-') return usage();
    else if (root.empty()) root = a;
    else return usage();
  }
  if (root.empty() && !list) return usage();

  std::vector<paint::Picture> all = paint::catalog();
  // Holds pointers into all, so that vector must not be resized or destroyed while the workers
  // run.
  std::vector<const paint::Picture*> todo;
  for (const auto& p : all)
    if (only.empty() || (p.folder + "/" + p.file).find(only) != std::string::npos) todo.push_back(&p);
  if (list) {
    for (const auto* p : todo) std::printf("%s/%s\n", p->folder.c_str(), p->file.c_str());
    return 0;
  }

  // Largest pictures first, so no big one is left running alone at the end.
  std::stable_sort(todo.begin(), todo.end(), [](const paint::Picture* a, const paint::Picture* b) {
    return int64_t(a->width) * a->height > int64_t(b->width) * b->height;
  });
  stbi_write_png_compression_level = 9;
  // Many pictures: one thread each. Few pictures: share the threads out over rows.
  const int workers = std::min<int>(threads, int(todo.size()));
  // With 16 threads and 3 pictures this gives 3 workers with 5 threads each. An empty selection
  // gives 0 workers, and the inner max prevents a division by zero.
  const int per_picture = std::max(1, threads / std::max(1, workers));
  std::atomic_size_t next{0};
  std::atomic_int failures{0};
  std::mutex print;
  std::vector<std::thread> pool;
  for (int w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      // The atomic increment hands each index to exactly one worker.
      for (size_t i = next++; i < todo.size(); i = next++) {
        const paint::Picture& p = *todo[i];
        std::string bytes = make(p, per_picture);
        std::filesystem::path path = std::filesystem::path(root) / p.folder / p.file;
        bool ok = !bytes.empty() && write_file(path, bytes);
        // Taken after painting and writing, so the lock covers just the count and the progress
        // line.
        std::lock_guard lock(print);
        if (!ok) ++failures;
        std::printf("%s %s (%zu KB)\n", ok ? "wrote" : "FAILED", path.string().c_str(), bytes.size() / 1024);
        std::fflush(stdout);
      }
    });
  }
  // The workers use main's locals by reference, so they must finish before failures is read and
  // those locals are destroyed.
  for (auto& t : pool) t.join();
  return failures ? 1 : 0;
}

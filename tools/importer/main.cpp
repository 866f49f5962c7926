// spindrel-import SOURCE_DIR RESOURCE_DIR: rasterises every packaged vector
// picture under SOURCE_DIR/image_packs once, at build time, into
// RESOURCE_DIR/imported/image_packs/<path>.png, so that a level start decodes
// a PNG instead of running the vector rasteriser. Up-to-date copies are kept.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/files/files.h"
#include "engine/image/decode.h"
#include "engine/image/encode.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: spindrel-import SOURCE_DIR RESOURCE_DIR\n");
    return 2;
  }
  fs::path source = fs::path(argv[1]) / "image_packs";
  fs::path out_root = fs::path(argv[2]) / "imported" / "image_packs";
  std::error_code ec;
  int made = 0, failed = 0;
  for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string ext = it->path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".svg") continue;
    fs::path rel = fs::relative(it->path(), source);
    fs::path target = out_root / (rel.string() + ".png");
    std::error_code e2;
    if (fs::exists(target, e2) && fs::last_write_time(target, e2) >= fs::last_write_time(it->path(), e2)) continue;
    fs::create_directories(target.parent_path(), e2);
    auto texture = engine::decode_image_file(it->path().string());
    if (!texture || !engine::write_png(*texture, target.string())) {
      std::fprintf(stderr, "spindrel-import: could not import %s\n", it->path().c_str());
      ++failed;
      continue;
    }
    ++made;
  }
  if (made > 0) std::printf("spindrel-import: %d vector pictures rasterised\n", made);
  return failed == 0 ? 0 : 1;
}

#include <algorithm>

#include "engine/files/files.h"
#include "engine/image/decode.h"
#include "src/main.h"

// Pictures by image path. A packaged picture still in use (on the quad, in
// the preview) is handed out again instead of being decoded a second time;
// per-user pictures are decoded afresh at every call.

std::shared_ptr<engine::Texture> Main::_load_texture_compat(const std::string& path, int max_side) {
  bool packaged = path.starts_with(engine::files::kResPrefix);
  if (packaged) {
    for (const auto& [cached_path, weak] : packaged_textures) {
      if (cached_path != path) continue;
      if (auto texture = weak.lock()) return texture;
    }
  }
  auto texture = engine::decode_image_file(path, max_side);
  if (!texture || !packaged || max_side > 0) return texture;
  std::erase_if(packaged_textures, [&](const auto& entry) { return entry.first == path || entry.second.expired(); });
  packaged_textures.emplace_back(path, texture);
  return texture;
}

#include <algorithm>

#include "engine/files/files.h"
#include "engine/image/decode.h"
#include "src/main.h"

// Pictures by image path. A packaged picture still in use (on the quad, in
// the preview) is handed out again instead of being decoded a second time;
// per-user pictures are decoded afresh at every call.

namespace {
bool is_packaged(const std::string& path) { return path.starts_with(engine::files::kResPrefix); }
}  // namespace

std::shared_ptr<engine::Texture> Main::_packaged_texture_in_use(const std::string& path) const {
  if (!is_packaged(path)) return nullptr;
  for (const auto& [cached_path, weak] : packaged_textures) {
    if (cached_path != path) continue;
    if (auto texture = weak.lock()) return texture;
  }
  return nullptr;
}

void Main::_remember_packaged_texture(const std::string& path, const std::shared_ptr<engine::Texture>& texture,
                                      int max_side) {
  // Only whole pictures are handed out again; a thumbnail would not do for the quad.
  if (!texture || !is_packaged(path) || max_side > 0) return;
  std::erase_if(packaged_textures, [&](const auto& entry) { return entry.first == path || entry.second.expired(); });
  packaged_textures.emplace_back(path, texture);
}

std::shared_ptr<engine::Texture> Main::_load_texture_compat(const std::string& path, int max_side) {
  if (auto texture = _packaged_texture_in_use(path)) return texture;
  auto texture = engine::decode_image_file(path, max_side);
  _remember_packaged_texture(path, texture, max_side);
  return texture;
}

std::vector<std::shared_ptr<engine::Texture>> Main::_load_textures_compat(const std::vector<std::string>& paths,
                                                                          int max_side) {
  std::vector<std::shared_ptr<engine::Texture>> out(paths.size());
  std::vector<std::string> to_decode;
  std::vector<std::size_t> slots;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    out[i] = _packaged_texture_in_use(paths[i]);
    if (out[i]) continue;
    to_decode.push_back(paths[i]);
    slots.push_back(i);
  }
  // The decoding runs on the engine's worker threads; the game waits for all of them here.
  auto decoded = engine::decode_images(to_decode, max_side);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    out[slots[k]] = decoded[k];
    _remember_packaged_texture(to_decode[k], decoded[k], max_side);
  }
  return out;
}

/*
 * Recognises pictures by extension alone; file contents are not opened. The folder listing maps a
 * name through companion_target first, then tests it.
 */
#include "src/core/image_pack_manager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/files/files.h"

namespace {
constexpr std::array<std::string_view, 6> kImageExtensions = {"png", "jpg", "jpeg", "webp", "bmp", "svg"};
}

bool ImagePackManager::is_image_file(const std::string& path) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  // Only A to Z are shifted, by hand, so the result does not depend on the locale.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return std::find(kImageExtensions.begin(), kImageExtensions.end(), ext) != kImageExtensions.end();
}

std::string ImagePackManager::companion_target(const std::string& name) {
  if (name.ends_with(".import")) return name.substr(0, name.size() - 7);
  if (name.ends_with(".remap")) return name.substr(0, name.size() - 6);
  return name;
}

std::vector<std::string> ImagePackManager::collect_image_paths(const std::string& dir_path) {
  std::vector<std::string> out;
  auto entries = engine::files::list_dir(dir_path);
  if (!entries) return out;
  for (const auto& entry : *entries) {
    if (entry.is_dir) continue;
    // Stripped before the test: "a.png.import" would otherwise have the extension "import". The
    // path stored is the picture's, even if just its companion is listed.
    std::string name = companion_target(entry.name);
    if (!is_image_file(name)) continue;
    out.push_back(dir_path + "/" + name);
  }
  // An image listed beside its companion entry counts once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

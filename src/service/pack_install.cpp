// Installing a downloaded pack archive into its own folder under the
// downloaded-packs folder, then making it active and showing it.
#include <algorithm>
#include <string_view>

#include "engine/files/files.h"
#include "engine/zip/zip_reader.h"
#include "src/main.h"

namespace {

std::string parent_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void Main::_wl_install_pack_zip(const std::string& slug, const std::vector<std::uint8_t>& archive) {
  if (slug.empty() || archive.empty()) return;
  const std::string pack_folder = std::string(WL_DOWNLOADED_PACK_DIR) + "/" + slug;
  engine::files::make_dirs(WL_DOWNLOAD_DIR);
  engine::files::make_dirs(pack_folder);

  const std::string zip_path = std::string(WL_DOWNLOAD_DIR) + "/" + slug + ".zip";
  const std::string_view bytes(reinterpret_cast<const char*>(archive.data()), archive.size());
  if (!engine::files::write_whole(zip_path, bytes)) {
    _show_message("Could not save pack zip.", 2.0);
    return;
  }
  std::unique_ptr<engine::ZipReader> zip = engine::ZipReader::open(engine::files::resolve(zip_path));
  if (!zip) {
    _show_message("Could not open downloaded pack.", 2.0);
    return;
  }
  // A hostile archive must not fill the disk: both limits stop the install.
  if (zip->entry_count() > wl_pack_max_entries) {
    _show_message("Pack archive has too many files.", 2.0);
    return;
  }
  std::uint64_t budget = wl_pack_max_unpacked_bytes;
  for (std::size_t i = 0; i < zip->entry_count(); ++i) {
    const engine::ZipReader::Entry entry = zip->entry(i);
    const std::string& name = entry.name;
    // Folders, names that climb out ("..") and links never reach the disk.
    if (name.empty() || name.back() == '/' || name.find("..") != std::string::npos) continue;
    if (entry.is_directory || entry.is_symlink) continue;
    if (entry.size > budget) {
      _show_message("Pack archive is too large to unpack.", 2.0);
      return;
    }
    // Unpacks at most what is left of the budget, whatever the header claims.
    std::optional<std::vector<std::uint8_t>> data = zip->read(i, budget);
    if (!data) continue;
    budget -= data->size();
    const std::string target = pack_folder + "/" + name;
    engine::files::make_dirs(parent_of(target));
    engine::files::write_whole(target, std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
  }
  zip.reset();

  // While the saved list is empty the default rules decide; a list holding
  // only the new pack would switch every other pack off, so it starts from
  // the packs active now.
  if (saved_active_pack_ids.empty()) saved_active_pack_ids = _current_active_pack_ids();
  if (std::find(saved_active_pack_ids.begin(), saved_active_pack_ids.end(), slug) == saved_active_pack_ids.end()) {
    saved_active_pack_ids.push_back(slug);
  }
  _scan_background_images();
  _apply_level_background(current_level);
  _save_progress();
  _show_message("Downloaded pack: " + _title_from_pack_id(slug), 2.0);
}

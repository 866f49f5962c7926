/*
 * Turns catalog.json and the pack folder into a list of packs in memory, and zips picture folders
 * on demand. load() has to finish before the lookups and archive() are used: it fills the pack
 * list, the known apps and one build slot per pack. The lookups hand out pointers into the pack
 * list, so these hold only as long as that list is not changed. archive() locks the slot of one
 * pack and keeps the first outcome, so callers for the same pack wait for one build while other
 * packs can be built alongside.
 */
#include "pack_library.hpp"

#include "validation.hpp"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace wendlass {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The flag tells only whether the file could be opened. An empty file gives an empty string with
// the flag true, and it is left to the caller to reject that text.
std::string read_whole(const fs::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Regular files only, symlinks never followed, so nothing outside the pack
// folder can end up in an archive. Names the game would refuse to unpack
// (with "..") or that are not pictures are left out.
std::vector<std::string> collect_pictures(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // symlink_status() looks at the link itself, so a pack folder that is a symlink yields no
  // pictures, just like a missing one.
  if (!fs::is_directory(fs::symlink_status(folder, error))) return names;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
  // An error on one entry skips just that entry, because a successful increment() clears the code
  // again. An error while advancing ends the walk and keeps the names found so far.
  for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
    const fs::file_status status = walk->symlink_status(error);
    if (error || !fs::is_regular_file(status)) continue;
    const std::string relative = fs::relative(walk->path(), folder, error).generic_string();
    if (error || relative.find("..") != std::string::npos || relative.find('\\') != std::string::npos) continue;
    if (!is_picture_name(walk->path().filename().string())) continue;
    names.push_back(relative);
  }
  // Directory order is unspecified; sorting gives the archive the same entry order on every build.
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

// Only the part after the last dot counts: "Face.PNG" passes as "png", "a.png.txt" is judged by
// "txt", and ".png" is refused because nothing stands before its dot.
bool is_picture_name(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::set<std::string> kPictures = {"png", "jpg", "jpeg", "webp", "bmp", "svg"};
  return kPictures.count(extension) != 0;
}

PackLibrary::PackLibrary(fs::path packs_dir, fs::path cache_dir)
    : packs_dir_(std::move(packs_dir)), cache_dir_(std::move(cache_dir)) {}

std::string PackLibrary::load() {
  bool readable = false;
  const std::string text = read_whole(packs_dir_ / "catalog.json", readable);
  if (!readable) return "cannot read " + (packs_dir_ / "catalog.json").string();
  // With exceptions turned off, broken JSON becomes a discarded value, which is not an object and
  // so takes the return below.
  const json catalog = json::parse(text, nullptr, false);
  if (!catalog.is_object()) return (packs_dir_ / "catalog.json").string() + " is not a JSON object";

  if (const auto apps = catalog.find("apps"); apps != catalog.end() && apps->is_array()) {
    for (const json& app : *apps) {
      if (app.is_string() && is_valid_slug(app.get<std::string>())) apps_.insert(app.get<std::string>());
      else warnings_.push_back("catalog: skipped an app that is not a valid slug");
    }
  }
  const auto packs = catalog.find("packs");
  if (packs == catalog.end() || !packs->is_array()) return "catalog.json has no \"packs\" list";

  // The first entry with a slug wins. Slugs must be unique across all apps, because they name the
  // zip, the folder and the build slot.
  std::set<std::string> seen;
  for (const json& entry : *packs) {
    if (!entry.is_object()) {
      warnings_.push_back("catalog: skipped a pack entry that is not an object");
      continue;
    }
    PackInfo pack;
    // Asking for a json default accepts a member of any type without throwing. A missing or
    // non-text slug becomes an empty string and is left to the check below.
    pack.slug = entry.value("slug", json()).is_string() ? entry["slug"].get<std::string>() : "";
    pack.app = entry.value("app", json()).is_string() ? entry["app"].get<std::string>() : "";
    if (!is_valid_slug(pack.slug) || !is_valid_slug(pack.app) || seen.count(pack.slug)) {
      warnings_.push_back("catalog: skipped pack \"" + pack.slug + "\" (bad or repeated slug, or bad app)");
      continue;
    }
    pack.title = entry.value("title", json()).is_string() ? entry["title"].get<std::string>() : pack.slug;
    const json min_age = entry.value("min_age", json(0));
    // The clamp works in 64 bits before narrowing to int: -3 becomes 0 and 5000000000 becomes 150.
    // A value that is not an integer, such as 12.5 or "12", counts as 0.
    pack.min_age =
        min_age.is_number_integer() ? static_cast<int>(std::clamp<std::int64_t>(min_age.get<std::int64_t>(), 0, 150)) : 0;
    pack.free = entry.value("free", json(false)).is_boolean() && entry["free"].get<bool>();

    std::error_code error;
    const fs::path ready = packs_dir_ / (pack.slug + ".zip");
    // A ready zip wins over a folder with the same slug, which is then not scanned. A symlink does
    // not count as a ready zip.
    if (fs::is_regular_file(fs::symlink_status(ready, error))) {
      pack.ready_zip = ready;
    } else {
      pack.folder = packs_dir_ / pack.slug;
      pack.entries = collect_pictures(pack.folder);
    }
    if (!pack.available()) warnings_.push_back("pack \"" + pack.slug + "\" has no pictures yet; not offered");
    // A pack without pictures is recorded as well: its app becomes known and find() returns it,
    // which lets a download be answered with "not available yet".
    seen.insert(pack.slug);
    apps_.insert(pack.app);
    // The slug is read here, before the next statement moves the pack away.
    built_.emplace(pack.slug, std::make_unique<Built>());
    packs_.push_back(std::move(pack));
  }
  return {};
}

std::vector<const PackInfo*> PackLibrary::packs_for_app(const std::string& app) const {
  std::vector<const PackInfo*> result;
  for (const PackInfo& pack : packs_) {
    if (pack.app == app && pack.available()) result.push_back(&pack);
  }
  return result;
}

const PackInfo* PackLibrary::find(const std::string& slug) const {
  const auto found = std::find_if(packs_.begin(), packs_.end(), [&](const PackInfo& p) { return p.slug == slug; });
  return found == packs_.end() ? nullptr : &*found;
}

// The slot map is filled by load() alone, so finding the slot needs no lock; the mutex guards the
// outcome of this one pack.
std::optional<PackArchive> PackLibrary::archive(const PackInfo& pack) {
  const auto slot = built_.find(pack.slug);
  if (slot == built_.end()) return std::nullopt;
  Built& built = *slot->second;
  std::lock_guard lock(built.mutex);
  if (!built.tried) {
    // Set before the attempt, so a failure is remembered too and later calls return the stored
    // empty result.
    built.tried = true;
    if (!pack.ready_zip.empty()) {
      std::error_code error;
      const auto size = fs::file_size(pack.ready_zip, error);
      if (!error) built.archive = PackArchive{pack.ready_zip, size};
    } else {
      built.archive = build_archive(pack);
    }
  }
  return built.archive;
}

// The zip is written under a ".partial" name and renamed once complete, so the final name does not
// show a half-written archive.
std::optional<PackArchive> PackLibrary::build_archive(const PackInfo& pack) {
  if (pack.entries.empty()) return std::nullopt;
  std::error_code error;
  fs::create_directories(cache_dir_, error);
  const fs::path target = cache_dir_ / (pack.slug + ".zip");
  const fs::path partial = cache_dir_ / (pack.slug + ".zip.partial");
  fs::remove(partial, error);

  int zip_error = 0;
  zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zip_error);
  if (!archive) return std::nullopt;
  for (const std::string& name : pack.entries) {
    const fs::path source = pack.folder / name;
    // Length -1 means up to the end of the file. libzip reads the picture only in zip_close(), so
    // it must stay in place until then.
    zip_source_t* data = zip_source_file(archive, source.c_str(), 0, -1);
    const zip_int64_t index = data ? zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // Only a successful zip_file_add() takes over the source; after a failure it must be freed
      // here. A null source is accepted.
      zip_source_free(data);
      zip_discard(archive);
      return std::nullopt;
    }
    // Pictures are compressed already; storing them keeps the build fast.
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The archive is actually written here. A failed zip_close() leaves the handle open, so it has
  // to be discarded.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return std::nullopt;
  }
  fs::rename(partial, target, error);
  if (error) return std::nullopt;
  const auto size = fs::file_size(target, error);
  if (error) return std::nullopt;
  return PackArchive{target, size};
}

} // namespace wendlass

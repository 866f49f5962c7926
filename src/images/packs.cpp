/*
 * Builds image_packs from the default folder, the other packaged folders and the downloaded ones,
 * then derives background_image_paths from the packs that are active. The active flags come from
 * saved_active_pack_ids, or from the defaults while that list is empty, so the saved ids must be
 * in place before the scan. Folder names and saved ids are compared in the form _clean_pack_id
 * gives them. A toggle flips one flag, rebuilds the path list, picks the level's background again,
 * saves and redraws the menu, in that order.
 */
#include <algorithm>

#include "engine/files/files.h"
#include "src/core/image_pack_manager.h"
#include "src/main.h"
#include "src/persistence/whole_number.h"

// The image pack registry: every packaged and downloaded pack, which of them
// are on, and the sorted union of their pictures that levels choose from.

namespace {
constexpr const char* kPackagedPacksDir = "res://image_packs";
constexpr const char* kDefaultPackDir = "res://image_packs/default";

bool is_default_on_id(const std::string& id) {
  return id == "default" || id.starts_with("starter-") || id.starts_with("free_");
}

bool holds(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Folder entries sorted by name, so the registry's order is the same on every machine.
std::vector<engine::files::DirEntry> sorted_listing(const std::string& dir) {
  auto entries = engine::files::list_dir(dir);
  if (!entries) return {};
  std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  // The dereferenced list is not a plain local variable, so without the move it would be copied.
  return std::move(*entries);
}

// Lower case of one code point: ASCII and the common two-byte UTF-8
// capitals (Latin-1, Latin Extended-A, Greek, Cyrillic), so accented folder
// names clean alike.
unsigned lower_code(unsigned cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so neither has a small form. Example:
  // 0xC9 (É) becomes 0xE9 (é).
  if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) ||
      (cp >= 0x410 && cp <= 0x42F)) {
    return cp + 0x20;
  }
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  // In this block a capital and its small letter are neighbours. The capital is usually the even
  // one (0x100 gives 0x101), but the odd one in the two odd_pairs ranges (0x139 gives 0x13A). The
  // four excluded code points do not follow this pairing.
  if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x138 && cp != 0x149 && cp != 0x178) {
    bool odd_pairs = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if ((cp % 2 == 1) == odd_pairs) return cp + 1;
  }
  return cp;
}

// Upper case of one code point: the exact inverse of lower_code, plus the
// one small letter whose capital lies outside its block.
unsigned upper_code(unsigned cp) {
  if (cp == 0xFF) return 0x178;
  // A candidate counts only if lower_code maps it back to cp. For "a" (0x61), step 1 tries 0x60,
  // which has no small form; step 0x20 tries 0x41, which does lower to 0x61, so "A" is returned.
  for (unsigned step : {1u, 0x20u, 0x50u}) {
    if (cp >= step && lower_code(cp - step) == cp) return cp - step;
  }
  return cp;
}

// The code point at `s[i]` when it is ASCII or a two-byte UTF-8 sequence, with
// its length in bytes; 0 bytes for anything else, which is left as it is.
std::size_t decode_short(const std::string& s, std::size_t i, unsigned& cp) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if ((c & 0xE0) == 0xC0 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
    // Five bits come from the lead byte and six from the next: 0xC3 0x89 gives (3 << 6) | 9 =
    // 0xC9.
    cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    return 2;
  }
  return 0;
}

// Writes at most two bytes, enough for code points up to 0x7FF. decode_short yields nothing
// larger, and the case changes stay within that range.
void append_code(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return;
  }
  out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

std::string lower_case(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned cp = 0;
    std::size_t length = decode_short(s, i, cp);
    if (length == 0) {
      // Continuation bytes also decode to length 0, so a three- or four-byte character passes
      // through unchanged, one byte at a time.
      out.push_back(s[i++]);
      continue;
    }
    append_code(out, lower_code(cp));
    i += length;
  }
  return out;
}

// `piece` with its first character upper-cased and the rest unchanged.
std::string capitalised(const std::string& piece) {
  unsigned cp = 0;
  std::size_t length = decode_short(piece, 0, cp);
  if (length == 0) return piece;
  std::string out;
  append_code(out, upper_code(cp));
  out += piece.substr(length);
  return out;
}
}  // namespace

// The steps depend on their order: lower-casing and replacing spaces come before the prefix test,
// so " Starter Pack " becomes "starter_pack" and then "starter-pack". A value of nothing but
// blanks gives an empty id.
std::string Main::_clean_pack_id(const std::string& value) {
  std::size_t begin = 0, end = value.size();
  while (begin < end && static_cast<unsigned char>(value[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(value[end - 1]) <= 32) --end;
  std::string id = lower_case(value.substr(begin, end - begin));
  std::replace(id.begin(), id.end(), ' ', '_');
  if (id.starts_with("starter_")) id.replace(0, 8, "starter-");
  return id;
}

std::string Main::_title_from_pack_id(const std::string& pack_id) {
  std::string text = pack_id;
  std::replace(text.begin(), text.end(), '-', '_');
  std::string title;
  std::size_t start = 0;
  // The loop also runs with start at the end of the text, as after a trailing separator; that
  // piece is empty and adds no space. "starter-red__fox" gives "Starter Red Fox".
  while (start <= text.size()) {
    std::size_t cut = text.find('_', start);
    if (cut == std::string::npos) cut = text.size();
    std::string piece = text.substr(start, cut - start);
    if (!piece.empty()) {
      if (!title.empty()) title += ' ';
      title += capitalised(piece);
    }
    start = cut + 1;
  }
  return title;
}

// Keeps the first of several equal ids and the order of the source. Anything but an array gives an
// empty list, which the registry reads as "use the defaults".
std::vector<std::string> Main::_normalize_pack_id_list(const engine::Json& source) {
  std::vector<std::string> out;
  if (!source.is_array()) return out;
  for (const auto& entry : source) {
    std::string id = _clean_pack_id(text_of(entry));
    if (!id.empty() && !holds(out, id)) out.push_back(std::move(id));
  }
  return out;
}

// Goes through a JSON array so that ids already in memory are cleaned by the same code as ids read
// from a file.
void Main::_normalize_saved_pack_ids() {
  engine::Json list = engine::Json::array();
  for (const auto& id : saved_active_pack_ids) list.push_back(id);
  saved_active_pack_ids = _normalize_pack_id_list(list);
}

// Enters sub-folders, and skips files and folders whose names start with a dot. A folder that
// cannot be listed gives an empty list, so callers need not test for it first.
std::vector<std::string> Main::_collect_image_paths(const std::string& dir_path) const {
  std::vector<std::string> out;
  auto entries = engine::files::list_dir(dir_path);
  if (!entries) return out;
  for (const auto& entry : *entries) {
    if (entry.name.starts_with(".")) continue;
    if (entry.is_dir) {
      for (auto& path : _collect_image_paths(dir_path + "/" + entry.name)) out.push_back(std::move(path));
      continue;
    }
    std::string name = ImagePackManager::companion_target(entry.name);
    if (ImagePackManager::is_image_file(name)) out.push_back(dir_path + "/" + name);
  }
  // An image listed beside its companion entry is found twice; sorting first
  // lets the repeats go in one pass instead of a search per entry.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Main::_scan_background_images() {
  image_packs.clear();
  background_image_paths.clear();

  // Added first and without looking whether the folder holds pictures, so
  // _refresh_active_background_image_paths can find a pack with this id to fall back on.
  _add_image_pack("default", "Default Pack", kDefaultPackDir, true, _collect_image_paths(kDefaultPackDir));

  for (const auto& entry : sorted_listing(kPackagedPacksDir)) {
    if (!entry.is_dir || entry.name.starts_with(".") || entry.name == "default") continue;
    std::string id = _clean_pack_id(entry.name);
    std::string folder = std::string(kPackagedPacksDir) + "/" + entry.name;
    _add_image_pack(id, _title_from_pack_id(id), folder, false, _collect_image_paths(folder));
  }

  // Scanned after the packaged packs: a downloaded folder with the same cleaned id is merged into
  // the existing pack and replaces its title and folder.
  for (const auto& entry : sorted_listing(WL_DOWNLOADED_PACK_DIR)) {
    if (!entry.is_dir || entry.name.starts_with(".")) continue;
    std::string id = _clean_pack_id(entry.name);
    std::string folder = std::string(WL_DOWNLOADED_PACK_DIR) + "/" + entry.name;
    _add_image_pack(id, _title_from_pack_id(id), folder, true, _collect_image_paths(folder));
  }

  _refresh_active_background_image_paths();
}

void Main::_add_image_pack(const std::string& pack_id, const std::string& title, const std::string& folder,
                           bool default_on, const std::vector<std::string>& paths) {
  // A saved list that is not empty decides alone; default_on and the id prefixes then have no say.
  bool on = saved_active_pack_ids.empty() ? (default_on || is_default_on_id(_clean_pack_id(pack_id)))
                                          : holds(saved_active_pack_ids, pack_id);
  if (ImagePack* pack = _get_pack(pack_id)) {
    if (!title.empty()) pack->title = title;
    if (!folder.empty()) pack->folder = folder;
    for (const auto& path : paths) {
      if (!holds(pack->image_paths, path)) pack->image_paths.push_back(path);
    }
    // Paths were appended at the end, so the pack's list has to be put in order again.
    std::sort(pack->image_paths.begin(), pack->image_paths.end());
    pack->default_on = pack->default_on || default_on;
    pack->active = on;
    return;
  }
  ImagePack pack;
  pack.id = pack_id;
  pack.title = title;
  pack.folder = folder;
  pack.image_paths = paths;
  pack.default_on = default_on;
  pack.active = on;
  image_packs.push_back(std::move(pack));
}

void Main::_apply_pack_active_state(ImagePack& pack, const std::string& pack_id) {
  if (saved_active_pack_ids.empty()) {
    pack.active = is_default_on_id(_clean_pack_id(pack_id));
  } else {
    pack.active = holds(saved_active_pack_ids, pack_id);
  }
}

void Main::_refresh_active_background_image_paths() {
  background_image_paths.clear();
  for (const auto& pack : image_packs) {
    if (pack.active) background_image_paths.insert(background_image_paths.end(), pack.image_paths.begin(), pack.image_paths.end());
  }
  // Each path once, in code-point order.
  std::sort(background_image_paths.begin(), background_image_paths.end());
  background_image_paths.erase(std::unique(background_image_paths.begin(), background_image_paths.end()),
                               background_image_paths.end());
  // The list is empty when no pack is active, but also when the active ones hold no pictures. If
  // the default pack has none either, it stays empty and _apply_level_background uses a plain
  // colour.
  if (!background_image_paths.empty()) return;
  // Nothing to show: the default pack is switched back on.
  for (auto& pack : image_packs) {
    if (pack.id != "default") continue;
    pack.active = true;
    background_image_paths = pack.image_paths;
    std::sort(background_image_paths.begin(), background_image_paths.end());
    break;
  }
}

// The pointer leads into image_packs, so it must not be kept across a call that adds packs or
// clears the vector.
ImagePack* Main::_get_pack(const std::string& pack_id) {
  for (auto& pack : image_packs) {
    if (pack.id == pack_id) return &pack;
  }
  return nullptr;
}

std::int64_t Main::_active_pack_count() const {
  return std::count_if(image_packs.begin(), image_packs.end(), [](const ImagePack& p) { return p.active; });
}

std::vector<std::string> Main::_current_active_pack_ids() const {
  std::vector<std::string> ids;
  for (const auto& pack : image_packs) {
    if (pack.active) ids.push_back(pack.id);
  }
  return ids;
}

void Main::_on_toggle_pack_pressed(const std::string& pack_id) {
  ImagePack* pack = _get_pack(pack_id);
  if (!pack) return;
  // Refused before anything changes, so the flags, the background and the saved progress stay as
  // they were. Switching a pack on is not limited.
  if (pack->active && _active_pack_count() <= 1) {
    _show_message("Keep at least one pack active.", 1.4);
    return;
  }
  pack->active = !pack->active;
  // Must come before the background is applied, because a level picks its picture by position in
  // this list: level 5 takes index 0 of four pictures, but index 1 of three.
  _refresh_active_background_image_paths();
  _apply_level_background(current_level);
  _save_progress();
  _show_packs_menu();
}

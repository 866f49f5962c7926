// The account's pack library and the game's catalog at the service, and the
// queue of pack downloads that runs one archive at a time.
#include <algorithm>

#include "src/main.h"

namespace {

// A JSON null counts as missing, so an entry with a null title falls back to the title derived
// from its slug.
bool has_member(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && !it->is_null();
}

// A value that is not a string comes back as its JSON text, so a slug sent as the number 42 reads
// as "42"; a missing or null member gives an empty string.
std::string member_as_text(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// "age_allowed" counts as true unless it is the value false.
bool age_allowed(const engine::Json& entry) {
  auto it = entry.find("age_allowed");
  return !(it != entry.end() && it->is_boolean() && !it->get<bool>());
}

}  // namespace

// The slug is joined into folder paths as plain text, so it has to be a single path component. The
// ".." test looks at the whole string, which refuses a name such as "a..b" as well.
bool Main::_wl_is_usable_slug(const std::string& slug) const {
  // A leading "." is refused too: "." is the downloaded-packs folder itself,
  // and the scan never registers a folder whose name begins with ".", so such
  // a pack would be downloaded again at every sync and never shown.
  return !slug.empty() && slug.front() != '.' && slug.find('/') == std::string::npos &&
         slug.find('\\') == std::string::npos && slug.find("..") == std::string::npos;
}

void Main::_wl_sync_library() {
  if (wl_token.empty()) {
    _show_message("Log in first to sync owned packs.", 1.8);
    return;
  }
  _wl_request("/me/library", "GET", engine::Json::object(), "library");
}

// Registers the owned packs, queues those without pictures, and then asks for the catalog. Entries
// that are not objects, are barred by age or have an unusable slug are skipped, and the rest still
// go through.
void Main::_wl_apply_library(const engine::Json& answer) {
  const engine::Json entries = _variant_to_array(answer.contains("owned_packs") ? answer["owned_packs"] : engine::Json());
  bool changed = false;
  for (const engine::Json& entry : entries) {
    if (!entry.is_object() || !age_allowed(entry)) continue;
    const std::string slug = _clean_pack_id(member_as_text(entry, "slug"));
    if (!_wl_is_usable_slug(slug)) continue;
    const std::string title = has_member(entry, "title") ? member_as_text(entry, "title") : _title_from_pack_id(slug);
    const std::string folder = std::string(WL_DOWNLOADED_PACK_DIR) + "/" + slug;
    if (!_get_pack(slug)) _add_image_pack(slug, title, folder, true, _collect_image_paths(folder));
    // Looked up again because the pack may have been added just now; the null check covers an add
    // that left no entry.
    ImagePack* pack = _get_pack(slug);
    if (!pack) continue;
    pack->title = title;
    _apply_pack_active_state(*pack, slug);
    changed = true;
    if (pack->image_paths.empty()) _wl_queue_pack_download(slug);
  }
  // The flag means that at least one entry was applied, not that something differs from before, so
  // an answer without usable entries skips the refresh and the save.
  if (changed) {
    _refresh_active_background_image_paths();
    _apply_level_background(current_level);
    _save_progress();
  }
  wl_last_status = "Library synced";
  _show_message("Wendlass library synced.", 1.5);
  _wl_fetch_packs_catalog();
}

void Main::_wl_fetch_packs_catalog() {
  _wl_request("/packs?app=" + _wl_percent_encode(WL_APP_SLUG), "GET", engine::Json::object(), "packs");
}

// Unlike the library answer, an entry barred by age is still registered and titled here; it just
// gets no active state and no download.
void Main::_wl_apply_pack_catalog(const engine::Json& answer) {
  const engine::Json entries = _variant_to_array(answer.contains("packs") ? answer["packs"] : engine::Json());
  for (const engine::Json& entry : entries) {
    if (!entry.is_object()) continue;
    const std::string slug = _clean_pack_id(member_as_text(entry, "slug"));
    if (!_wl_is_usable_slug(slug)) continue;
    const bool titled = has_member(entry, "title");
    if (!_get_pack(slug)) {
      const std::string folder = std::string(WL_DOWNLOADED_PACK_DIR) + "/" + slug;
      _add_image_pack(slug, titled ? member_as_text(entry, "title") : _title_from_pack_id(slug), folder, true,
                      _collect_image_paths(folder));
    }
    ImagePack* pack = _get_pack(slug);
    if (!pack) continue;
    // Without a title in the answer a known pack keeps the one it has, whereas the library answer
    // replaces it with the title derived from the slug.
    if (titled) pack->title = member_as_text(entry, "title");
    if (age_allowed(entry)) {
      _apply_pack_active_state(*pack, slug);
      if (pack->image_paths.empty()) _wl_queue_pack_download(slug);
    }
  }
  _refresh_active_background_image_paths();
  _save_progress();
}

// A slug waits in the queue at most once. The search covers waiting slugs only, since the one
// being downloaded has already left the queue.
void Main::_wl_queue_pack_download(const std::string& slug) {
  if (!_wl_is_usable_slug(slug)) return;
  if (std::find(wl_download_queue.begin(), wl_download_queue.end(), slug) == wl_download_queue.end()) {
    wl_download_queue.push_back(slug);
  }
  _wl_start_next_pack_download();
}

// Does nothing while another request is pending, so it may be called at any time. The completion
// handler calls it again after dealing with an answer, which keeps the queue moving one archive at
// a time.
void Main::_wl_start_next_pack_download() {
  if (!wl_pending_request.empty() || !wl_http || wl_token.empty() || wl_download_queue.empty()) return;
  const std::string slug = wl_download_queue.front();
  // The slug leaves the queue before its request starts, and a failed download is not put back by
  // the completion handler; a later sync queues it again if the pack still has no pictures.
  wl_download_queue.erase(wl_download_queue.begin());
  _wl_request("/download/pack?slug=" + _wl_percent_encode(slug), "GET", engine::Json::object(), "download_pack",
              slug);
}

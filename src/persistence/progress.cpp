#include <algorithm>

#include "engine/files/files.h"
#include "src/main.h"
#include "src/persistence/whole_number.h"

// The progress file: read once at start-up, rewritten whole after every
// change that matters. A write goes to a temporary file first, so a crash
// mid-write leaves the previous progress intact.

engine::Json Main::_variant_to_array(const engine::Json& value) {
  if (value.is_array()) return value;
  return engine::Json::array();
}

namespace {
// The member `key` of `data`, or null when absent.
const engine::Json& member(const engine::Json& data, const char* key) {
  static const engine::Json absent;
  auto it = data.find(key);
  return it == data.end() ? absent : *it;
}
}  // namespace

void Main::_load_progress() {
  auto text = engine::files::read_text(SAVE_PATH);
  if (!text) return;  // no file, or one that cannot be read: the start values stay
  engine::Json data = engine::parse_json(*text);
  if (!data.is_object()) return;

  current_level = data.contains("current_level") ? read_whole_number(data["current_level"], 1) : 1;
  highest_level = data.contains("highest_level") ? read_whole_number(data["highest_level"], current_level)
                                                 : current_level;
  money = data.contains("money") ? read_whole_number(data["money"], CASH_START) : CASH_START;
  debt_balance = data.contains("debt_balance") ? read_whole_number(data["debt_balance"], 0) : 0;

  saved_active_pack_ids.clear();
  for (const auto& entry : _variant_to_array(member(data, "active_pack_ids"))) {
    saved_active_pack_ids.push_back(text_of(entry));
  }
  _normalize_saved_pack_ids();

  discovered_image_paths = texts_of(_variant_to_array(member(data, "discovered_image_paths")));
  saved_gallery_paths = texts_of(_variant_to_array(member(data, "saved_gallery_paths")));

  // The older key counts only when the newer one is absent, whatever the newer one holds.
  const engine::Json& completed_source = data.contains("completed_level_ids") ? member(data, "completed_level_ids")
                                                                             : member(data, "completed_rack_ids");
  completed_level_ids = engine::Json::array();
  for (const auto& entry : _variant_to_array(completed_source)) {
    std::string key = std::to_string(read_whole_number(entry, 0));
    if (key == "0") continue;
    if (std::find(completed_level_ids.begin(), completed_level_ids.end(), engine::Json(key)) !=
        completed_level_ids.end()) {
      continue;
    }
    completed_level_ids.push_back(key);
  }

  if (current_level < 1) current_level = 1;
  current_level = std::min(current_level, MAX_LEVEL);
  highest_level = std::clamp(highest_level, current_level, MAX_LEVEL);
  money = std::clamp(money, -MAX_MONEY, MAX_MONEY);
  debt_balance = std::clamp(debt_balance, -MAX_MONEY, MAX_MONEY);
}

engine::Json Main::_progress_data() const {
  engine::Json data = engine::Json::object();
  engine::Json active = engine::Json::array();
  for (const auto& id : _current_active_pack_ids()) active.push_back(id);
  data["active_pack_ids"] = std::move(active);
  // Written as held: texts, or numbers taken over from a cloud save.
  data["completed_level_ids"] = completed_level_ids;
  data["completed_rack_ids"] = completed_level_ids;
  data["current_level"] = current_level;
  data["debt_balance"] = debt_balance;
  data["discovered_image_paths"] = discovered_image_paths;
  data["highest_level"] = highest_level;
  data["money"] = money;
  data["saved_gallery_paths"] = saved_gallery_paths;
  return data;
}

void Main::_save_progress() {
  if (!engine::files::write_atomic(SAVE_PATH, engine::dump_json_tabs(_progress_data()))) return;
  // Signed in and the channel free: the cloud copy follows the file.
  if (!wl_token.empty() && wl_pending_request.empty()) _wl_upload_cloud_save();
}

// The cloud save: the progress sent to the service after saves and on Save
// Now, and Load Save, which makes the cloud copy the game's state.
#include <algorithm>

#include "src/main.h"
#include "src/persistence/whole_number.h"
#include "src/service/text_helpers.h"


// The level is written under two names; _wl_apply_cloud_save reads "current_level" first and
// "level" only when that is absent.
engine::Json Main::_wl_build_save_payload() {
  engine::Json payload = engine::Json::object();
  payload["current_level"] = current_level;
  payload["level"] = current_level;
  payload["money"] = money;
  payload["debt_balance"] = debt_balance;
  payload["active_pack_ids"] = _current_active_pack_ids();
  payload["discovered_image_paths"] = discovered_image_paths;
  payload["saved_gallery_paths"] = saved_gallery_paths;
  payload["completed_level_ids"] = completed_level_ids;
  payload["updated_at"] = wl::local_timestamp();
  return payload;
}

// Does nothing and shows nothing for a guest or while another request runs. A skipped upload is
// not queued; the next call sends the state as it is then.
void Main::_wl_upload_cloud_save() {
  if (wl_token.empty() || !wl_pending_request.empty()) return;
  engine::Json body = engine::Json::object();
  body["app_slug"] = WL_APP_SLUG;
  body["save"] = _wl_build_save_payload();
  _wl_request("/save", "POST", body, "save_post");
}

// Unlike the upload, this tells the player why nothing happens; when the channel is busy,
// _wl_request shows the message.
void Main::_wl_download_cloud_save() {
  if (wl_token.empty()) {
    _show_message("Log in first to load cloud save.", 1.8);
    return;
  }
  _wl_request("/save?app_slug=" + _wl_percent_encode(WL_APP_SLUG), "GET", engine::Json::object(), "save_get");
}

// Members missing from the cloud copy keep their local values, while lists that are present
// replace the local ones and are not merged. Nothing changes when the answer holds no save object.
void Main::_wl_apply_cloud_save(const engine::Json& answer) {
  auto save_it = answer.find("save");
  if (save_it == answer.end() || !save_it->is_object()) {
    _show_message("No cloud save yet.", 1.6);
    return;
  }
  const engine::Json save = *save_it;
  // The cloud copy replaces the local progress, a level still being settled included.
  _abandon_pending_completion();
  // Returns a pointer into the local copy save, or null when the key is absent.
  auto member = [&save](const char* key) -> const engine::Json* {
    auto it = save.find(key);
    return it == save.end() ? nullptr : &*it;
  };
  if (const engine::Json* v = member("current_level")) {
    current_level = read_whole_number(*v, current_level);
  } else if (const engine::Json* l = member("level")) {
    current_level = read_whole_number(*l, current_level);
  }
  // Levels start at 1, and values stay within the progress file's limits.
  current_level = std::clamp<std::int64_t>(current_level, 1, MAX_LEVEL);
  if (const engine::Json* v = member("money")) money = read_whole_number(*v, money);
  if (const engine::Json* v = member("debt_balance")) debt_balance = read_whole_number(*v, debt_balance);
  // The range is the same on both sides of zero, so negative amounts are kept.
  money = std::clamp(money, -MAX_MONEY, MAX_MONEY);
  debt_balance = std::clamp(debt_balance, -MAX_MONEY, MAX_MONEY);
  if (const engine::Json* v = member("active_pack_ids")) {
    saved_active_pack_ids.clear();
    for (const engine::Json& id : _variant_to_array(*v)) {
      // An id that is not a string is kept as its JSON text, so the number 7 becomes "7".
      saved_active_pack_ids.push_back(id.is_string() ? id.get<std::string>() : id.dump());
    }
    _normalize_saved_pack_ids();
  }
  auto text_list = [this](const engine::Json& value) {
    std::vector<std::string> out;
    for (const engine::Json& item : _variant_to_array(value)) {
      out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    }
    return out;
  };
  if (const engine::Json* v = member("discovered_image_paths")) discovered_image_paths = text_list(*v);
  if (const engine::Json* v = member("saved_gallery_paths")) saved_gallery_paths = text_list(*v);
  // These ids stay JSON values, unlike the two path lists, which are turned into strings.
  if (const engine::Json* v = member("completed_level_ids")) completed_level_ids = _variant_to_array(*v);

  // Runs only after every member has been taken over and limited; an earlier save would write a
  // mix of local and cloud progress.
  _save_progress();
  _scan_background_images();
  _start_level(current_level);
  _show_message("Cloud save loaded.", 1.6);
}

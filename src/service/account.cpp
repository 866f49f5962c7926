// The account on disk: the account file (token kept in the protected storage
// where one answers, else in the owner-only file) and the device id file.
#include <ctime>
#include <random>

#include "engine/files/files.h"
#include "src/main.h"
#include "src/service/text_helpers.h"
#include "src/service/token_vault.h"

namespace {

std::string text_member(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

void Main::_load_wl_account() {
  bool file_had_token = false;
  bool file_read = false;
  if (auto text = engine::files::read_text(WL_ACCOUNT_PATH)) {
    engine::Json account = engine::parse_json(*text);
    if (account.is_object()) {
      file_read = true;
      file_had_token = account.contains("token");
      if (file_had_token) wl_token = text_member(account, "token");
      wl_email = text_member(account, "email");
      wl_display_name = text_member(account, "display_name");
      auto routes = account.find("use_query_routes");
      wl_use_query_routes = routes != account.end() && routes->is_boolean() && routes->get<bool>();
    }
  }

  if (!wl_token_vault) wl_token_vault = make_wl_token_vault(WL_API_BASE);
  if (!wl_token_vault) return;
  // Asked in the background. The first request waits a while for the answer
  // only when the token can come from there: an account file without a
  // "token" member. Without a file the player is a guest, and a file that
  // holds the token decides by itself, so the first request goes out at once.
  wl_vault_lookup_pending = file_read && !file_had_token;
  const std::uint64_t revision = wl_account_revision;
  wl_token_vault->lookup([this, revision, file_read, file_had_token](bool answered, const std::string& token) {
    wl_vault_lookup_pending = false;
    if (answered) wl_vault_usable = true;
    if (answered && revision == wl_account_revision && file_read) {
      if (!file_had_token && wl_token.empty()) {
        wl_token = token;
      } else if (file_had_token && !wl_token.empty()) {
        _save_wl_account();  // moves the token out of the file into the storage
      }
    }
    if (wl_first_request_waiting) _wl_first_request();
  });
}

void Main::_wl_first_request() {
  if (!wl_token.empty()) {
    wl_first_request_waiting = false;
    _wl_sync_library();
    return;
  }
  if (wl_vault_lookup_pending && !wl_first_request_waiting) {
    wl_first_request_waiting = true;
    if (engine::SceneTree* tree = scene_tree()) {
      tree->create_timer(WL_VAULT_WAIT_SECONDS, [this] {
        if (wl_first_request_waiting) _wl_first_request();
      });
    }
    return;
  }
  wl_first_request_waiting = false;
  _wl_check_health();
}

void Main::_save_wl_account() {
  ++wl_account_revision;
  engine::Json account = engine::Json::object();
  account["email"] = wl_email;
  account["display_name"] = wl_display_name;
  account["use_query_routes"] = wl_use_query_routes;
  account["saved_at"] = wl::local_timestamp();
  if (wl_token_vault && wl_vault_usable) {
    const std::uint64_t revision = wl_account_revision;
    wl_token_vault->store(wl_token, [this, revision](bool stored) {
      if (stored) return;
      // The storage stopped answering: keep the token in the file instead.
      wl_vault_usable = false;
      if (revision == wl_account_revision) _save_wl_account();
    });
  } else {
    account["token"] = wl_token;
  }
  engine::files::write_atomic_owner_only(WL_ACCOUNT_PATH, engine::dump_json_tabs(account));
}

void Main::_clear_wl_account() {
  wl_token.clear();
  wl_email.clear();
  wl_display_name.clear();
  wl_last_status = "Logged out; local mode";
  _save_wl_account();
}

std::string Main::_wl_get_or_create_device_id() {
  if (auto text = engine::files::read_text(WL_DEVICE_PATH)) {
    std::string id = wl::trim(*text);
    if (!id.empty()) return id;
  }
  // The platform's general generator, seeded at random once per run; not the level generator.
  static std::mt19937 generator{std::random_device{}()};
  const std::uint32_t draw = static_cast<std::uint32_t>(generator());
  const std::string id = std::string(WL_APP_SLUG) + "-" + std::to_string(static_cast<long long>(std::time(nullptr))) +
                         "-" + std::to_string(draw);
  engine::files::write_atomic(WL_DEVICE_PATH, id);
  return id;
}

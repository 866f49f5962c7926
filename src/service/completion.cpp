// The completion of every service request: the channel is freed first, then
// the common status rules run in a fixed order, and a successful answer goes
// to its handler by the request's pending tag.
#include "engine/net/http_client.h"
#include "src/main.h"
#include "src/service/text_helpers.h"

namespace {

std::string member_text(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

}  // namespace

void Main::_on_wl_request_completed(engine::HttpResult result, std::int64_t status_code,
                                    const std::vector<std::string>& /*headers*/,
                                    const std::vector<std::uint8_t>& body) {
  // 1. The channel is free from here on: every handler below may issue the next request.
  std::string tag = wl_pending_request;
  std::string slug = wl_pending_pack_slug;
  wl_pending_request.clear();
  wl_pending_pack_slug.clear();

  // 2.
  wl_last_http_code = status_code;

  // 3. The excerpt never shows a token: neither the one held nor one the answer carries.
  const std::string text(body.begin(), body.end());
  engine::Json answer = tag == "download_pack" ? engine::Json(engine::Json::value_t::discarded)
                                               : engine::parse_json(text);
  {
    std::string shown = text;
    std::string answer_token;
    if (answer.is_object()) {
      auto token = answer.find("token");
      if (token != answer.end() && token->is_string()) answer_token = token->get<std::string>();
    }
    // The longer secret goes first: masking a shorter one inside it first
    // would leave the rest of the longer one readable.
    const bool held_first = wl_token.size() >= answer_token.size();
    wl::mask_all(shown, held_first ? wl_token : answer_token);
    wl::mask_all(shown, held_first ? answer_token : wl_token);
    wl_last_response_excerpt = _wl_excerpt(shown);
  }

  // 4. Transport failure.
  if (result != engine::HttpResult::Success) {
    const std::string kind = _wl_result_to_text(result, wl_last_raw_result);
    wl_last_status = kind + ". URL: " + wl_last_url;
    _show_message(kind, 2.0);
    _wl_start_next_pack_download();
    return;
  }

  // 5. Addressing fallback.
  if (_wl_should_retry_with_query_route(status_code, text, tag)) {
    wl_pending_request = tag;
    wl_pending_pack_slug = slug;
    if (_wl_retry_last_request_with_query_route("API route returned HTTP " + std::to_string(status_code))) return;
    wl_pending_request.clear();
    wl_pending_pack_slug.clear();
  }

  // 6. Pack download: the body is the archive; the JSON rules do not apply.
  if (tag == "download_pack") {
    if (status_code >= 200 && status_code <= 299) {
      _wl_install_pack_zip(slug, body);
    } else {
      wl_last_status = "Pack download failed: HTTP " + std::to_string(status_code) + " \u2014 " + wl_last_response_excerpt;
      _show_message("Pack download failed: HTTP " + std::to_string(status_code), 2.0);
    }
    _wl_start_next_pack_download();
    return;
  }

  // 7. Not a JSON object.
  if (!answer.is_object()) {
    if (!wl_use_query_routes) {
      wl_pending_request = tag;
      wl_pending_pack_slug = slug;
      if (_wl_retry_last_request_with_query_route("Server returned non-JSON")) return;
      wl_pending_request.clear();
      wl_pending_pack_slug.clear();
    }
    wl_last_status = "Bad server response: HTTP " + std::to_string(status_code) + " \u2014 " + wl_last_response_excerpt;
    _show_message("Bad server response. Open Account for details.", 2.0);
    _wl_start_next_pack_download();
    return;
  }

  const bool has_error = answer.contains("error");
  // 8. Refused credentials.
  if (status_code == 401 || status_code == 403) {
    const std::string error = has_error ? member_text(answer, "error") : "Authentication required";
    wl_last_status = "HTTP " + std::to_string(status_code) + ": " + error;
    if (status_code == 401) _clear_wl_account();
    _show_message(wl_last_status, 2.3);
    _wl_start_next_pack_download();
    return;
  }

  // 9. Other errors.
  auto ok = answer.find("ok");
  const bool ok_true = ok != answer.end() && ok->is_boolean() && ok->get<bool>();
  if (status_code >= 400 || (has_error && !ok_true)) {
    const std::string error = has_error ? member_text(answer, "error") : "Server error";
    wl_last_status = "HTTP " + std::to_string(status_code) + ": " + error;
    _show_message(wl_last_status, 2.3);
    _wl_start_next_pack_download();
    return;
  }

  // 10. Dispatch by tag.
  if (tag == "health") {
    wl_last_status = "Connected to Wendlass (" + _wl_route_mode_label() + ")";
    _show_message("Wendlass connected.", 1.2);
  } else if (tag == "login" || tag == "register") {
    _wl_handle_login_response(answer);
  } else if (tag == "library") {
    _wl_apply_library(answer);
  } else if (tag == "packs") {
    _wl_apply_pack_catalog(answer);
  } else if (tag == "save_get") {
    _wl_apply_cloud_save(answer);
  } else if (tag == "save_post") {
    wl_last_status = "Cloud save updated";
    _show_message(wl_last_status, 1.2);
  } else if (tag == "logout") {
    _clear_wl_account();
    _show_message("Logged out.", 1.4);
  }

  // 11.
  _wl_start_next_pack_download();
}

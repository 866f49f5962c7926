// The one request channel to Wendlass: setup, issuing a request with its two
// refusals, headers, the two URL forms and the switch to query route mode.
#include <cstdlib>

#include "engine/net/http_client.h"
#include "src/main.h"
#include "src/service/text_helpers.h"
#include "src/service/token_vault.h"

// Order matters: loading the account sets the route mode and creates the token vault, which the
// second pump below needs. Without a scene tree neither pump is installed and no first request is
// made.
void Main::_wl_setup() {
  _load_wl_account();
  wl_device_id = _wl_get_or_create_device_id();

  engine::HttpClientOptions options;
  options.timeout_seconds = WL_REQUEST_TIMEOUT_SECONDS;
  // An unset or empty variable leaves the client's certificate options as they are.
  if (const char* ca = std::getenv("SPINDREL_WL_CA_FILE"); ca && *ca) options.extra_ca_file = ca;
  wl_http = std::make_shared<engine::HttpClient>(options);
  wl_http->set_on_completed([this](const engine::HttpResponse& response) {
    // Stored before the handler is called, so the raw code already belongs to this response when
    // the handler runs.
    wl_last_raw_result = response.raw_code;
    _on_wl_request_completed(response.result, response.status, response.headers, response.body);
  });
  wl_http_node = add_child(engine::make_node<engine::Node>("WendlassHTTP"));
  if (engine::SceneTree* tree = scene_tree()) {
    // Completions arrive between frames, on the game's thread.
    std::weak_ptr<engine::HttpClient> weak = wl_http;
    // The pump holds a weak pointer: it does not keep the client alive, and does nothing once the
    // client is gone.
    tree->add_pump([weak] {
      if (auto client = weak.lock()) client->poll();
    });
    if (wl_token_vault) {
      std::weak_ptr<WlTokenVault> vault = wl_token_vault;
      tree->add_pump([vault] {
        if (auto v = vault.lock()) v->poll();
      });
    }
    // Deferred so that the first request starts after setup has returned, with the client and
    // device id in place.
    tree->call_deferred([this] { _wl_first_request(); });
  }
}

// A non-empty wl_pending_request marks the channel as busy, so one request runs at a time and a
// second is refused, not queued. Both refusals come before any field is written, which keeps the
// running request's details intact. The wl_last_ fields hold what
// _wl_retry_last_request_with_query_route needs to send it again.
void Main::_wl_request(const std::string& route, const std::string& method, const engine::Json& payload,
                       const std::string& pending_tag, const std::string& pack_slug) {
  if (!wl_http) {
    _show_message("Wendlass client is not ready.", 1.6);
    return;
  }
  if (!wl_pending_request.empty()) {
    _show_message("Server request already running: " + wl_pending_request, 1.4);
    return;
  }
  // For other methods the payload is not sent, though it is still remembered in wl_last_payload.
  const bool json_body = method == "POST" || method == "PUT";
  const std::string body = json_body ? engine::dump_json_compact(payload) : std::string();

  wl_pending_request = pending_tag;
  wl_pending_pack_slug = pack_slug;
  wl_last_route = route;
  wl_last_method = method;
  wl_last_payload = payload;
  wl_last_url = _wl_build_url(route);
  wl_last_status = "Connecting: " + pending_tag;

  const int error = wl_http->request(wl_last_url, _wl_headers(json_body), method, body);
  if (error != 0) {
    // A request that never started must free the channel here, or every later one would be refused
    // as already running.
    wl_pending_request.clear();
    wl_pending_pack_slug.clear();
    wl_last_status = "Request failed to start: " + std::to_string(error);
    _show_message(wl_last_status, 2.0);
  }
}

void Main::_wl_check_health() {
  // Leaves quietly when busy, so the running request's status text is not overwritten and no
  // message appears.
  if (!wl_pending_request.empty()) return;
  wl_last_status = "Checking Wendlass server...";
  _wl_request("/health", "GET", engine::Json::object(), "health");
}

std::vector<std::string> Main::_wl_headers(bool json_body) const {
  std::vector<std::string> lines;
  lines.push_back("Accept: application/json");
  lines.push_back(std::string("User-Agent: WendlassTarrow/") + WL_APP_SLUG);
  if (json_body) lines.push_back("Content-Type: application/json");
  // Guests have no token and send no Authorization header.
  if (!wl_token.empty()) lines.push_back("Authorization: Bearer " + wl_token);
  return lines;
}

// In query mode "/save?app_slug=x" becomes the base plus "/index.php?route=%2Fsave&app_slug=x".
// Only the path is encoded here; the query is passed on as it stands, so callers must encode its
// values themselves.
std::string Main::_wl_build_url(const std::string& route) const {
  std::string full = (!route.empty() && route[0] == '/') ? route : "/" + route;
  if (!wl_use_query_routes) return WL_API_BASE + full;
  const std::size_t question = full.find('?');
  const std::string path = full.substr(0, question);
  const std::string query = question == std::string::npos ? std::string() : full.substr(question + 1);
  std::string url = WL_API_BASE + "/index.php?route=" + _wl_percent_encode(path);
  if (!query.empty()) url += "&" + query;
  return url;
}

std::string Main::_wl_route_mode_label() const { return wl_use_query_routes ? "index.php fallback" : "clean URL"; }

// Works byte by byte, so a space becomes %20 and é, two bytes in UTF-8, becomes %C3%A9. A slash is
// encoded as well, so this is for single values, not whole URLs.
std::string Main::_wl_percent_encode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The bytes must be unsigned: a negative char would give a negative index into kHex.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

// The raw code appears only for results that have no text of their own.
std::string Main::_wl_result_to_text(engine::HttpResult result, int raw_code) const {
  using R = engine::HttpResult;
  switch (result) {
    case R::Success: return "Success";
    case R::ChunkedBodySizeMismatch: return "Download size mismatch";
    case R::CantConnect: return "Cannot connect to server";
    case R::CantResolve: return "DNS lookup failed";
    case R::ConnectionError: return "Connection error";
    case R::TlsHandshakeError: return "SSL/TLS handshake failed";
    case R::NoResponse: return "No response from server";
    case R::BodySizeLimitExceeded: return "Response too large";
    case R::BodyDecompressionFailed: return "Response decompression failed";
    case R::RequestFailed: return "Request failed";
    case R::DownloadFileCantOpen: return "Cannot open download file";
    case R::DownloadFileWriteError: return "Cannot write download file";
    case R::RedirectLimitReached: return "Too many redirects";
    case R::Timeout: return "Request timed out";
    default: break;
  }
  return "Network error " + std::to_string(raw_code);
}

// Gives one line of at most max_length characters, plus "..." when something was cut. With a limit
// of 3, "héllo" is cut at byte 4 and gives "hél...".
std::string Main::_wl_excerpt(const std::string& text, std::size_t max_length) const {
  std::string flat = text;
  for (char& c : flat) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  flat = wl::trim(flat);
  // Lengths count characters, not bytes: a cut never splits a UTF-8 sequence.
  std::size_t chars = 0, cut = flat.size();
  for (std::size_t i = 0; i < flat.size(); ++i) {
    if ((static_cast<unsigned char>(flat[i]) & 0xC0) == 0x80) continue;
    if (chars == max_length) {
      cut = i;
      break;
    }
    ++chars;
  }
  // cut still equals the full size when the text fits, so text of exactly max_length characters
  // gets no dots.
  if (cut >= flat.size()) return flat;
  return flat.substr(0, cut) + "...";
}

// Says whether an answer looks as if the server did not route the clean URL. Once query mode is on
// the answer is always no, which prevents an endless round of retries.
bool Main::_wl_should_retry_with_query_route(std::int64_t status_code, const std::string& body_text,
                                             const std::string& pending_tag) const {
  if (wl_use_query_routes) return false;
  if (status_code == 404 || status_code == 405) return true;
  // A successful answer that does not start with "{" is taken as a sign that something other than
  // the service replied. Pack downloads are exempt from this test, but a 404 or 405 still counts
  // for them.
  if (status_code >= 200 && status_code <= 299 && pending_tag != "download_pack") {
    return wl::trim(body_text).rfind('{', 0) != 0;
  }
  return false;
}

// Must be called while the failed request's tag is still set, since the tag and slug are read from
// the pending fields. True means the retry was taken up, even if the new request then fails to
// start.
bool Main::_wl_retry_last_request_with_query_route(const std::string& reason) {
  if (wl_last_route.empty() || wl_use_query_routes) return false;
  const std::string tag = wl_pending_request;
  const std::string slug = wl_pending_pack_slug;
  // The channel is freed first, because _wl_request would otherwise refuse the retry as already
  // running.
  wl_pending_request.clear();
  wl_pending_pack_slug.clear();
  // Set before the request so that _wl_build_url uses the new form, and saved so that later runs
  // begin in this mode.
  wl_use_query_routes = true;
  _save_wl_account();
  wl_last_status = reason + ". Retrying with index.php route mode.";
  _show_message(wl_last_status, 2.0);
  // Copies: the request overwrites the fields it is given.
  const std::string route = wl_last_route;
  const std::string method = wl_last_method;
  const engine::Json payload = wl_last_payload;
  _wl_request(route, method, payload, tag, slug);
  return true;
}

/*
 * Splits a URL with libcurl's own parser into lower-cased scheme, host and port, so that origins
 * can be compared as plain strings, and decides whether a host is loopback.
 */
#include "engine/net/url_rules.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace engine::net {
namespace {

// Copies the part before curl_free releases curl's buffer; a part the URL lacks comes back as
// nullopt.
std::optional<std::string> url_part(CURLU* url, CURLUPart part, unsigned int flags) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string out(text);
  curl_free(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::optional<UrlOrigin> url_origin(const std::string& url) {
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return std::nullopt;
  std::optional<UrlOrigin> out;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    auto scheme = url_part(parsed, CURLUPART_SCHEME, 0);
    auto host = url_part(parsed, CURLUPART_HOST, 0);
    // Fills in the scheme's port, so an https URL without one gives 443 and matches one that
    // spells it out.
    auto port = url_part(parsed, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (scheme && host && !host->empty()) out = UrlOrigin{*scheme, *host, port.value_or("")};
  }
  curl_url_cleanup(parsed);
  return out;
}

bool is_loopback_host(const std::string& host) {
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // 127.0.0.0/8 written as a dotted quad.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return dots == 3;
}

}  // namespace engine::net

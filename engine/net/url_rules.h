#pragma once
// The few facts about a URL the client decides on: where it goes, and whether
// it may go there.
#include <optional>
#include <string>

namespace engine::net {

struct UrlOrigin {
  std::string scheme;  // lower case
  std::string host;    // lower case; IPv6 in brackets
  std::string port;    // the scheme's default when the URL names none
};

// Empty when the text is not an absolute URL with a host.
std::optional<UrlOrigin> url_origin(const std::string& url);

bool is_loopback_host(const std::string& host);

inline bool same_origin(const UrlOrigin& a, const UrlOrigin& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

}  // namespace engine::net

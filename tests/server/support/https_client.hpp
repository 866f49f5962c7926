// A small blocking libcurl client for the tests: real HTTPS with the test's
// own certificate trusted, peer and host verification on.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace wendlass_test {

struct HttpAnswer {
  long status = 0;        // 0: no answer (curl_error says why)
  std::string body;
  std::string content_type;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string curl_error;

  // The body as JSON; discarded when it is not JSON.
  nlohmann::json json() const;
};

class HttpsClient {
public:
  // ca_file empty: plain HTTP.
  explicit HttpsClient(std::string ca_file = {});

  HttpAnswer send(const std::string& method, const std::string& url, const std::string& body = {},
                  const std::vector<std::string>& headers = {}) const;

  HttpAnswer get(const std::string& url, const std::string& token = {}) const;
  HttpAnswer post_json(const std::string& url, const nlohmann::json& body, const std::string& token = {}) const;

private:
  std::string ca_file_;
};

// "%2F"-style encoding of everything but unreserved characters, as the game does.
std::string percent_encode(const std::string& text);

} // namespace wendlass_test

#pragma once
// Drives an HttpClient the way the frame loop does until its completion
// arrives, with a generous cap so a broken client fails instead of hanging.
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/http_client.h"
#include "tests/support/scripted_https_server.h"

namespace net_test {

inline engine::HttpClientOptions trusting(const test_support::ScriptedHttpsServer& server) {
  engine::HttpClientOptions options;
  options.extra_ca_file = server.ca_file();
  return options;
}

inline bool poll_until(engine::HttpClient& client, const std::optional<engine::HttpResponse>& done) {
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < cap) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done.has_value();
}

// Runs one request to its end; nullopt when it did not start or never ended.
inline std::optional<engine::HttpResponse> fetch(engine::HttpClient& client, const std::string& url,
                                                 const std::vector<std::string>& headers = {},
                                                 const std::string& method = "GET", const std::string& body = "") {
  std::optional<engine::HttpResponse> done;
  client.set_on_completed([&done](const engine::HttpResponse& r) { done = r; });
  if (client.request(url, headers, method, body) != 0) return std::nullopt;
  poll_until(client, done);
  client.set_on_completed({});
  return done;
}

inline std::string body_text(const engine::HttpResponse& response) {
  return std::string(response.body.begin(), response.body.end());
}

}  // namespace net_test

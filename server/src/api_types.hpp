// What a route handler sees of a request and gives back, independent of the
// HTTP library: the resolved route, its query, the few headers that matter.
#pragma once

#include "pack_library.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wendlass {

struct ApiRequest {
  std::string method;  // GET, POST, ...; HEAD arrives as GET
  std::string route;   // "/save", without the API prefix and without a query
  std::map<std::string, std::string> query;
  std::string authorization;
  std::string client_address;
  std::string body;

  // The query value, or empty.
  std::string param(const std::string& name) const;
};

struct ApiResponse {
  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  std::optional<PackArchive> archive;  // sent instead of the JSON body
  std::string archive_name;
  std::vector<std::pair<std::string, std::string>> headers;
};

// {"ok": false, "error": text}, worded for a player.
ApiResponse api_error(int status, std::string text);

// The members given, plus "ok": true.
ApiResponse api_ok(nlohmann::json members = nlohmann::json::object(), int status = 200);

} // namespace wendlass

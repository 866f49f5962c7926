/*
 * Looks up query parameters, where a missing one reads as an empty string, and builds JSON
 * responses whose "ok" member tells success from error.
 */
#include "api_types.hpp"

namespace wendlass {

std::string ApiRequest::param(const std::string& name) const {
  const auto found = query.find(name);
  return found == query.end() ? std::string() : found->second;
}

ApiResponse api_error(int status, std::string text) {
  ApiResponse response;
  response.status = status;
  response.body = {{"ok", false}, {"error", std::move(text)}};
  return response;
}

ApiResponse api_ok(nlohmann::json members, int status) {
  ApiResponse response;
  response.status = status;
  response.body = members.is_object() ? std::move(members) : nlohmann::json::object();
  // Set after the members are moved in, so it replaces any "ok" among them.
  response.body["ok"] = true;
  return response;
}

} // namespace wendlass

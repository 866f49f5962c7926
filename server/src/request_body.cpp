/*
 * Turns a request body into a JSON object and reads text members from it, with each problem
 * becoming a 400 answer that the handler returns as it is.
 */
#include "request_body.hpp"

#include "validation.hpp"

namespace wendlass {

namespace {
constexpr int kMaxNesting = 32;
}

std::optional<nlohmann::json> parse_object_body(const std::string& body, ApiResponse& refusal) {
  // Checked on the raw text, so a body nested too deeply is refused before a tree is built from
  // it.
  if (!json_nesting_within(body, kMaxNesting)) {
    refusal = api_error(400, "The request is nested too deeply.");
    return std::nullopt;
  }
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded()) {
    refusal = api_error(400, "The request is not valid JSON.");
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    refusal = api_error(400, "The request must be a JSON object.");
    return std::nullopt;
  }
  return parsed;
}

bool read_text(const nlohmann::json& object, const char* key, Presence presence, std::string& out,
               ApiResponse& refusal) {
  const auto member = object.find(key);
  // An explicit null counts as missing, so it leaves an optional member's output unchanged.
  if (member == object.end() || member->is_null()) {
    if (presence == Presence::optional) return true;
    refusal = api_error(400, std::string("Missing \"") + key + "\".");
    return false;
  }
  if (!member->is_string()) {
    refusal = api_error(400, std::string("\"") + key + "\" must be a text.");
    return false;
  }
  out = member->get<std::string>();
  return true;
}

} // namespace wendlass

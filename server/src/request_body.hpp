// Reading a JSON request body and its members with the 400 answers that
// name what is wrong. Nothing here throws.
#pragma once

#include "api_types.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wendlass {

// The body as a JSON object, or the 400 answer to send instead.
std::optional<nlohmann::json> parse_object_body(const std::string& body, ApiResponse& refusal);

enum class Presence { required, optional };

// Reads a text member. A missing optional member leaves `out` as it is; a
// missing required one or one of another type fills `refusal` and returns false.
bool read_text(const nlohmann::json& object, const char* key, Presence presence, std::string& out,
               ApiResponse& refusal);

} // namespace wendlass

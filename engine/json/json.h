#pragma once
// JSON in and out without exceptions. Objects keep their members in
// ascending key order, so every text written lists them that way.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// The parsed value, or a discarded value (is_discarded()) when the text is not JSON.
Json parse_json(std::string_view text);
// TAB-indented, as the game's files are written.
std::string dump_json_tabs(const Json& value);
// One line, no blanks, as request bodies are sent.
std::string dump_json_compact(const Json& value);

}  // namespace engine

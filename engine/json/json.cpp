/*
 * Parses and writes JSON through nlohmann's library and turns its exceptions into plain results: a
 * discarded value for a failed parse, an empty object for a failed dump.
 */
#include "engine/json/json.h"

namespace engine {

namespace {
// Guards against stack exhaustion on hostile, deeply nested input.
bool nesting_within(std::string_view text, int limit) {
  // Brackets inside strings do not count, hence the tracking of quotes and escapes. Mismatched
  // brackets are left for the parser to reject.
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') --depth;
  }
  return true;
}
}  // namespace

Json parse_json(std::string_view text) {
  // 256 open levels pass, the 257th is refused.
  if (!nesting_within(text, 256)) return Json(Json::value_t::discarded);
  try {
    return Json::parse(text.begin(), text.end(), nullptr, false);
  } catch (...) {
    return Json(Json::value_t::discarded);
  }
}

std::string dump_json_tabs(const Json& value) {
  try {
    // Invalid UTF-8 is written as the replacement character; the strict handler would throw.
    return value.dump(1, '\t', false, Json::error_handler_t::replace);
  } catch (...) {
    return "{}";
  }
}

std::string dump_json_compact(const Json& value) {
  try {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (...) {
    return "{}";
  }
}

}  // namespace engine

/*
 * Remembers the keys already reported, for the whole run, and prints a message only for a new one.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <set>
#include <string>

namespace engine {

void warn_once(std::string_view key, std::string_view text) {
  static std::set<std::string, std::less<>> seen;
  if (seen.contains(key)) return;
  seen.emplace(key);
  std::fprintf(stderr, "spindrel: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace engine

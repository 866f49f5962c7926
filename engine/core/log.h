#pragma once
// Problems the player cannot act on (a missing font, no GL context) go to
// standard error, each kind once per run, so a broken machine is not flooded.
#include <string_view>

namespace engine {

// Prints "spindrel: <text>" on standard error the first time `key` is seen.
void warn_once(std::string_view key, std::string_view text);

}  // namespace engine

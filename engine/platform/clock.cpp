/*
 * Counts seconds from the first call on a clock that never runs backwards.
 */
#include <chrono>

#include "engine/platform/platform.h"

namespace engine {

double monotonic_seconds() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

}  // namespace engine

#pragma once
// Scene object names carry ids with at least two digits: 4 gives "04", 123
// gives "123".
#include <cstdint>
#include <cstdio>
#include <string>

namespace rack {

inline std::string two_digits(std::int64_t number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(number));
  return buf;
}

}  // namespace rack

/*
 * Turns loosely typed JSON values into whole numbers and texts without failing on odd input.
 * Numbers are dispatched by their stored kind, and texts go through a digit scanner of their own;
 * both hold oversized values at the 64-bit ends instead of wrapping.
 */
#include "src/persistence/whole_number.h"

#include <cmath>
#include <limits>

namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t whole_number_from_text(const std::string& s) {
  bool negative = false, any_digit = false;
  // Accumulated as a negative number so that the 64-bit minimum fits too.
  std::int64_t magnitude = 0;
  bool saturated = false;
  for (char c : s) {
    if (c == '.') break;
    // A minus after the first digit is skipped like any other character: "-12.7" gives -12, but
    // "1-2" gives 12.
    if (c == '-' && !any_digit) {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      any_digit = true;
      int d = c - '0';
      if (!saturated) {
        // Tests before multiplying, as signed overflow is undefined. With magnitude at
        // -922337203685477580, a digit 8 still fits and lands on kMin, while 9 saturates.
        if (magnitude < (kMin + d) / 10) {
          saturated = true;
        } else {
          magnitude = magnitude * 10 - d;
        }
      }
    }
  }
  if (!any_digit) return 0;
  if (saturated) return negative ? kMin : kMax;
  if (negative) return magnitude;
  // The minimum has no positive counterpart, so negating it would overflow; 9223372036854775808
  // without a sign becomes kMax.
  return magnitude == kMin ? kMax : -magnitude;
}
}  // namespace

std::int64_t read_whole_number(const engine::Json& value, std::int64_t fallback) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    std::uint64_t u = value.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int64_t>(u);
  }
  if (value.is_number_float()) {
    double d = std::trunc(value.get<double>());
    if (std::isnan(d)) return 0;
    // 2^63 is exactly representable; anything at or beyond it is held at the end.
    if (d >= 9223372036854775808.0) return kMax;
    // Both ends are checked before the cast, because converting a double outside the target range
    // is undefined.
    if (d <= -9223372036854775808.0) return kMin;
    return static_cast<std::int64_t>(d);
  }
  if (value.is_string()) return whole_number_from_text(value.get_ref<const std::string&>());
  return fallback;
}

std::vector<std::string> texts_of(const engine::Json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const auto& entry : list) {
    if (entry.is_string()) out.push_back(entry.get<std::string>());
  }
  return out;
}

std::string text_of(const engine::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number()) return engine::dump_json_compact(value);
  return {};
}

/*
 * Reads whole numbers out of text columns and tells PostgreSQL URLs from other database strings by
 * their prefix.
 */
#include "sql_connection.hpp"

#include <charconv>

namespace wendlass {

std::int64_t SqlResult::first_int(std::size_t column, std::int64_t fallback) const {
  if (rows.empty() || column >= rows.front().size()) return fallback;
  return sql_int(rows.front()[column], fallback);
}

std::int64_t sql_int(const std::optional<std::string>& column, std::int64_t fallback) {
  if (!column) return fallback;
  const std::string& text = *column;
  std::int64_t number = fallback;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be one number in range: "42" gives 42, while "42x", "+42" and an empty
  // text give the fallback.
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return number;
}

bool is_postgres_url(const std::string& database) {
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

} // namespace wendlass

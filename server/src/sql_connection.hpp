// One database connection behind a small interface, so the store speaks the
// same SQL to SQLite and PostgreSQL. Statements use "?" placeholders and all
// values are bound, never spliced into the text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wendlass {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
  bool ok = false;
  bool unique_violation = false;
  std::string error;
  std::vector<SqlRow> rows;

  // Integer in column `column` of the first row, or `fallback`.
  std::int64_t first_int(std::size_t column = 0, std::int64_t fallback = 0) const;
};

// A column read as a whole number; `fallback` for NULL or other text.
std::int64_t sql_int(const std::optional<std::string>& value, std::int64_t fallback = 0);

enum class SqlDialect { sqlite, postgres };

class SqlConnection {
public:
  virtual ~SqlConnection() = default;

  virtual SqlDialect dialect() const = 0;
  virtual SqlResult exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // Several statements without parameters (schema set-up).
  virtual SqlResult exec_script(const std::string& sql) = 0;
  // Opens a transaction that will write; SQLite takes its write lock at once
  // so that two writers wait for each other instead of failing.
  virtual SqlResult begin_write() = 0;
  // False once the connection is broken; the pool then drops it.
  virtual bool healthy() const = 0;
};

// Opens a SQLite file (created when missing). Empty pointer and `error` set on failure.
std::unique_ptr<SqlConnection> open_sqlite(const std::string& path, std::string& error);

// Opens a PostgreSQL connection from a libpq URL or keyword string.
std::unique_ptr<SqlConnection> open_postgres(const std::string& url, std::string& error);

bool is_postgres_url(const std::string& database);

} // namespace wendlass

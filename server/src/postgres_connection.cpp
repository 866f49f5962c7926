/*
 * Runs SQL on PostgreSQL through libpq behind the SqlConnection interface. Statements with "?"
 * placeholders are renumbered and sent with their values as text, and collect() turns each libpq
 * result into rows of optional strings or an error. open_postgres() makes the connection and hands
 * the handle to the object, whose destructor closes it.
 */
#include "sql_connection.hpp"

#include <libpq-fe.h>

#include <cstring>

namespace wendlass {
namespace {

// "?" placeholders become "$1", "$2", ...; quoted literals are left alone.
std::string numbered_placeholders(const std::string& sql) {
  // "a = ? AND b = '?'" becomes "a = $1 AND b = '?'". A doubled quote inside a literal closes and
  // reopens it at once, so the text after it still counts as quoted.
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 1;
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '?') {
      out += '$';
      out += std::to_string(next++);
    } else {
      out += c;
    }
  }
  return out;
}

class PostgresConnection final : public SqlConnection {
public:
  explicit PostgresConnection(PGconn* conn) : conn_(conn) {}
  ~PostgresConnection() override { PQfinish(conn_); }

  SqlDialect dialect() const override { return SqlDialect::postgres; }

  SqlResult exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    // Sized up front because the pointer list refers into these strings; growing the vector later
    // could move them and leave the pointers dangling.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*number);
        values[i] = texts[i].c_str();
      } else if (const auto* text = std::get_if<std::string>(&params[i])) {
        // Points straight into the caller's parameter, which outlives the call. A value that is
        // neither number nor text keeps its nullptr, which libpq sends as NULL.
        values[i] = text->c_str();
      }
    }
    PGresult* raw = PQexecParams(conn_, numbered_placeholders(sql).c_str(), static_cast<int>(params.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0);
    return collect(raw);
  }

  // PQexec() takes several statements separated by semicolons, which PQexecParams() does not; only
  // the last result comes back.
  SqlResult exec_script(const std::string& sql) override { return collect(PQexec(conn_, sql.c_str())); }

  SqlResult begin_write() override { return exec_script("BEGIN"); }

  bool healthy() const override { return PQstatus(conn_) == CONNECTION_OK; }

private:
  // Takes ownership of the result and clears it on success and failure alike. When libpq returns
  // no result at all, the message comes from the connection.
  SqlResult collect(PGresult* raw) {
    SqlResult result;
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
      result.ok = true;
      const int rows = PQntuples(raw);
      const int columns = PQnfields(raw);
      result.rows.reserve(static_cast<std::size_t>(rows));
      for (int r = 0; r < rows; ++r) {
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
          // NULL stays distinct from an empty string. Other values are copied, since their memory
          // goes away with the result.
          if (PQgetisnull(raw, r, c)) row.emplace_back(std::nullopt);
          else row.emplace_back(std::string(PQgetvalue(raw, r, c), static_cast<std::size_t>(PQgetlength(raw, r, c))));
        }
        result.rows.push_back(std::move(row));
      }
    } else {
      result.error = raw ? PQresultErrorMessage(raw) : PQerrorMessage(conn_);
      const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
      // 23505 is the SQLSTATE for a unique violation, so callers can tell a duplicate from other
      // failures without reading the message.
      result.unique_violation = state && std::strcmp(state, "23505") == 0;
    }
    PQclear(raw);
    return result;
  }

  PGconn* conn_;
};

} // namespace

std::unique_ptr<SqlConnection> open_postgres(const std::string& url, std::string& error) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    error = conn ? PQerrorMessage(conn) : "cannot allocate a PostgreSQL connection";
    // Must come after the message is copied, because that text belongs to the connection.
    PQfinish(conn);
    return nullptr;
  }
  auto connection = std::make_unique<PostgresConnection>(conn);
  // Notices (e.g. "relation already exists, skipping") would go to stderr.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  return connection;
}

} // namespace wendlass

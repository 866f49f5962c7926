/*
 * Runs SQL through the SQLite C API, with one writer mutex per database path shared by the
 * connections of this process. The central step is exec: it finds or prepares the statement, takes
 * the writer mutex if the statement writes, binds, collects the rows and resets the statement for
 * reuse. A write transaction starts with begin_write, which keeps the mutex across exec calls
 * until one of them leaves SQLite in autocommit mode again. The handle is opened without SQLite's
 * own mutexes, so a connection must serve one thread at a time.
 */
#include "sql_connection.hpp"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace wendlass {
namespace {

// SQLite lets one writer in at a time and makes the others sleep and retry,
// which under load turns into long tail latencies. The connections of this
// process to one file therefore queue on a mutex of their own before writing;
// the busy timeout is left for writers in other processes.
std::shared_ptr<std::mutex> writer_lock_for(const std::string& path) {
  static std::mutex registry_mutex;
  static std::map<std::string, std::weak_ptr<std::mutex>> registry;
  // Lookup and creation happen under one lock; otherwise two connections opening the same path
  // could each make a mutex and no longer exclude each other. The map holds weak pointers, so a
  // mutex lives only as long as some connection uses it.
  std::lock_guard lock(registry_mutex);
  auto& slot = registry[path];
  auto existing = slot.lock();
  if (!existing) {
    existing = std::make_shared<std::mutex>();
    slot = existing;
  }
  return existing;
}

class SqliteConnection final : public SqlConnection {
public:
  SqliteConnection(sqlite3* db, std::shared_ptr<std::mutex> writer) : db_(db), writer_(std::move(writer)) {}

  ~SqliteConnection() override {
    // Statements go first, because sqlite3_close refuses to close a handle that still has
    // unfinalized ones.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  SqlDialect dialect() const override { return SqlDialect::sqlite; }

  SqlResult exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    SqlResult result;
    sqlite3_stmt* statement = prepared(sql, result);
    if (!statement) return result;
    std::unique_lock<std::mutex> single_write;
    // Inside a transaction this connection already holds the mutex, and locking it again from the
    // same thread would hang. Outside one, a writing statement holds it until exec returns; reads
    // take no lock.
    if (!transaction_.owns_lock() && !sqlite3_stmt_readonly(statement)) single_write = std::unique_lock(*writer_);
    for (std::size_t i = 0; i < params.size(); ++i) bind(statement, static_cast<int>(i + 1), params[i]);
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_ROW) {
        result.rows.push_back(read_row(statement));
        continue;
      }
      // The error text belongs to the latest call on the handle, so it is copied before the reset
      // below. Rows read before the error stay in the result, so callers check ok first.
      if (step != SQLITE_DONE) fail(result);
      else result.ok = true;
      break;
    }
    // A cached statement must be reset before it can be bound and run again, and until then it can
    // keep its read lock on the database.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // COMMIT or ROLLBACK (or a failed BEGIN) ended the write transaction.
    if (transaction_.owns_lock() && sqlite3_get_autocommit(db_)) transaction_.unlock();
    return result;
  }

  SqlResult exec_script(const std::string& sql) override {
    SqlResult result;
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
      result.ok = true;
    } else {
      // The message is copied before sqlite3_free releases it; freeing a null message does
      // nothing.
      result.error = message ? message : "sqlite error";
    }
    sqlite3_free(message);
    return result;
  }

  SqlResult begin_write() override {
    // The mutex comes before BEGIN IMMEDIATE, so writers of this process wait here and not in
    // SQLite's retry loop. It must not be called while a transaction is open, since the mutex is
    // not recursive. If BEGIN fails, exec finds autocommit still on and releases the mutex.
    transaction_ = std::unique_lock(*writer_);
    return exec("BEGIN IMMEDIATE", {});
  }

  bool healthy() const override { return true; }

private:
  sqlite3_stmt* prepared(const std::string& sql, SqlResult& result) {
    if (const auto found = statements_.find(sql); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
      fail(result);
      sqlite3_finalize(statement);
      return nullptr;
    }
    // The SQL text is the key, so a query with placeholders is compiled once per connection
    // whatever its values.
    statements_.emplace(sql, statement);
    return statement;
  }

  static void bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      sqlite3_bind_int64(statement, index, *number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement never points into the
      // caller's string.
      sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(statement, index);
    }
  }

  static SqlRow read_row(sqlite3_stmt* statement) {
    SqlRow row;
    const int columns = sqlite3_column_count(statement);
    row.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      // The type is asked before sqlite3_column_text, which may convert the value and leave the
      // type undefined.
      if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
        continue;
      }
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
      // The byte count is taken after the conversion to text, so it fits that text, and embedded
      // zero bytes survive.
      row.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
    }
    return row;
  }

  void fail(SqlResult& result) const {
    result.ok = false;
    result.error = sqlite3_errmsg(db_);
    result.unique_violation = sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ||
                              sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY;
  }

  sqlite3* db_;
  std::shared_ptr<std::mutex> writer_;
  // Declared after writer_, so it is destroyed first and unlocks the mutex while that still
  // exists.
  std::unique_lock<std::mutex> transaction_;  // held from begin_write to COMMIT or ROLLBACK
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

} // namespace

std::unique_ptr<SqlConnection> open_sqlite(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open database";
    // SQLite usually returns a handle even when opening fails, and it has to be closed all the
    // same.
    sqlite3_close(db);
    return nullptr;
  }
  // From here the connection owns db, so the early return below closes it too.
  auto connection = std::make_unique<SqliteConnection>(db, writer_lock_for(path));
  // WAL lets readers run beside the one writer; writers queue on the busy timeout.
  sqlite3_busy_timeout(db, 10000);
  // foreign_keys is a setting of the connection and not of the file, so it has to be set on each
  // open.
  const SqlResult pragmas =
      connection->exec_script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  if (!pragmas.ok) {
    error = pragmas.error;
    return nullptr;
  }
  return connection;
}

} // namespace wendlass

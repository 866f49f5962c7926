/*
 * Carries out the service's reads and writes as bound SQL on connections leased from the pool.
 * Each public operation acquires one lease, reports failure when it gets none, runs its statements
 * and turns the SqlResult into a StoreStatus or a Fetched value. The object keeps nothing but the
 * pool reference, so whatever calls must agree on is in the database. The current time comes in
 * from the caller, and it must use the same unit as the stored times and windows. Only saves need
 * several statements to succeed together, and insert_save_trimmed holds that transaction.
 */
#include "store.hpp"

#include "schema.hpp"

namespace wendlass {
namespace {

// user_from_row reads these columns by position, so both must change together. A query using them
// has to give the users table the alias u.
constexpr const char* kUserColumns = "u.id, u.email, u.username, u.display_name, u.birthdate, u.password_hash";

UserRecord user_from_row(const SqlRow& row) {
  UserRecord user;
  user.id = sql_int(row[0]);
  user.email = row[1].value_or("");
  user.username = row[2].value_or("");
  user.display_name = row[3].value_or("");
  user.birthdate = row[4].value_or("");
  user.password_hash = row[5].value_or("");
  return user;
}

// A statement that succeeds but touches no row is still ok, so an UPDATE or DELETE without a match
// does not show up as not_found.
StoreStatus status_of(const SqlResult& result) {
  if (result.ok) return StoreStatus::ok;
  return result.unique_violation ? StoreStatus::conflict : StoreStatus::failed;
}

std::int64_t int_at(const SqlRow& row, std::size_t column) { return sql_int(row[column]); }

} // namespace

// The pool is kept by reference and must outlive the store.
Store::Store(ConnectionPool& pool) : pool_(pool) {}

std::string Store::initialise() {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return error;
  const SqlResult result = db->exec_script(schema_script(db->dialect()));
  // A script that fails inside a transaction leaves a PostgreSQL connection refusing further
  // statements until a rollback. The rollback has to run on this same lease, before the connection
  // goes back to the pool. Its outcome is not looked at; the caller gets the script's error.
  if (!result.ok && db->dialect() == SqlDialect::postgres) db->exec_script("ROLLBACK");
  return result.ok ? std::string() : result.error;
}

bool Store::ping() {
  std::string error;
  auto db = pool_.acquire(error);
  return db && db->exec("SELECT 1").ok;
}

Fetched<std::int64_t> Store::create_user(const UserRecord& user, std::int64_t now) {
  std::string error;
  auto db = pool_.acquire(error);
  // An empty Fetched has the status failed, which is how the methods here report a missing
  // connection or a failed query.
  if (!db) return {};
  const SqlResult result = db->exec(
      "INSERT INTO users (email, username, display_name, birthdate, password_hash, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
      {user.email, user.username, user.display_name, user.birthdate, user.password_hash, now});
  // RETURNING delivers the new id with the insert itself. On a unique violation there is no row,
  // so the result is conflict with the value 0.
  return {status_of(result), result.first_int()};
}

Fetched<UserRecord> Store::user_by_email(const std::string& email) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return {};
  const SqlResult result = db->exec(std::string("SELECT ") + kUserColumns + " FROM users u WHERE u.email = ?", {email});
  if (!result.ok) return {};
  if (result.rows.empty()) return {StoreStatus::not_found, {}};
  return {StoreStatus::ok, user_from_row(result.rows.front())};
}

Fetched<UserRecord> Store::user_by_token(const std::string& digest, std::int64_t now) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return {};
  // Unknown, revoked and expired tokens all end as not_found, so the caller cannot tell them
  // apart. A token is already expired at the second expires_at itself, the same limit add_token
  // uses for its clean-up.
  const SqlResult result = db->exec(std::string("SELECT ") + kUserColumns +
                                        " FROM tokens t JOIN users u ON u.id = t.user_id"
                                        " WHERE t.token_hash = ? AND t.revoked_at IS NULL AND t.expires_at > ?",
                                    {digest, now});
  if (!result.ok) return {};
  if (result.rows.empty()) return {StoreStatus::not_found, {}};
  return {StoreStatus::ok, user_from_row(result.rows.front())};
}

StoreStatus Store::add_token(const NewToken& token) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return StoreStatus::failed;
  // Expired tokens of this account go when a new one comes, so the table does not grow without end.
  db->exec("DELETE FROM tokens WHERE user_id = ? AND expires_at <= ?", {token.user_id, token.created_at});
  // The outcome of the clean-up above is ignored: if it fails, the new token is still stored and
  // only its own insert decides the status.
  return status_of(db->exec(
      "INSERT INTO tokens (token_hash, user_id, device_id, device_name, created_at, expires_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {token.digest, token.user_id, token.device_id, token.device_name, token.created_at, token.expires_at}));
}

StoreStatus Store::revoke_token(const std::string& digest, std::int64_t now) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return StoreStatus::failed;
  // The IS NULL condition keeps the time of the first revocation. Revoking again, or revoking an
  // unknown digest, changes nothing and returns ok.
  return status_of(
      db->exec("UPDATE tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL", {now, digest}));
}

Fetched<std::vector<std::string>> Store::owned_packs(std::int64_t user_id, const std::string& app) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return {};
  const SqlResult result =
      db->exec("SELECT pack_slug FROM owned_packs WHERE user_id = ? AND app_slug = ? ORDER BY pack_slug", {user_id, app});
  if (!result.ok) return {};
  // Owning no packs is ok with an empty list, not not_found.
  Fetched<std::vector<std::string>> packs{StoreStatus::ok, {}};
  for (const SqlRow& row : result.rows) packs.value.push_back(row[0].value_or(""));
  return packs;
}

StoreStatus Store::grant_pack(std::int64_t user_id, const std::string& app, const std::string& pack,
                              std::int64_t now) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return StoreStatus::failed;
  // Granting a pack twice returns ok and leaves the first granted_at in place.
  return status_of(db->exec(
      "INSERT INTO owned_packs (user_id, app_slug, pack_slug, granted_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (user_id, app_slug, pack_slug) DO NOTHING",
      {user_id, app, pack, now}));
}

// Inserts and trims in one transaction, so a save is never stored without the trim or the other
// way round. The lease must have no transaction open, and keep must be at least 1, or the trim
// would delete the new save as well.
Fetched<std::int64_t> Store::insert_save_trimmed(ConnectionPool::Lease& db, std::int64_t user_id,
                                                 const std::string& app, const std::string& data, std::int64_t now,
                                                 int keep) {
  if (!db->begin_write().ok) return {};
  const SqlResult inserted = db->exec(
      "INSERT INTO saves (user_id, app_slug, data, created_at) VALUES (?, ?, ?, ?) RETURNING id",
      {user_id, app, data, now});
  // Newest means highest id, not latest created_at. With keep at 20 and 20 saves stored, the
  // insert makes 21 and this deletes the one with the lowest id. The account and app are bound
  // twice: the inner pair picks the rows to keep, and without the outer pair the saves of all
  // other accounts would be deleted. After a failed insert the default SqlResult stands in, whose
  // ok is false.
  const SqlResult trimmed = inserted.ok ? db->exec(
                                              "DELETE FROM saves WHERE user_id = ? AND app_slug = ? AND id NOT IN "
                                              "(SELECT id FROM saves WHERE user_id = ? AND app_slug = ? "
                                              "ORDER BY id DESC LIMIT ?)",
                                              {user_id, app, user_id, app, static_cast<std::int64_t>(keep)})
                                        : SqlResult{};
  // COMMIT runs only if both statements succeeded, and a failed COMMIT is rolled back too. On
  // SQLite, ending the transaction is also what lets exec release the writer mutex.
  if (!inserted.ok || !trimmed.ok || !db->exec("COMMIT").ok) {
    db->exec("ROLLBACK");
    return {};
  }
  return {StoreStatus::ok, inserted.first_int()};
}

Fetched<std::int64_t> Store::add_save(std::int64_t user_id, const std::string& app, const std::string& data,
                                      std::int64_t now, int keep) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return {};
  return insert_save_trimmed(db, user_id, app, data, now, keep);
}

Fetched<SaveRecord> Store::latest_save(std::int64_t user_id, const std::string& app) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return {};
  const SqlResult result = db->exec(
      "SELECT id, data, created_at FROM saves WHERE user_id = ? AND app_slug = ? ORDER BY id DESC LIMIT 1",
      {user_id, app});
  if (!result.ok) return {};
  if (result.rows.empty()) return {StoreStatus::not_found, {}};
  const SqlRow& row = result.rows.front();
  return {StoreStatus::ok, {int_at(row, 0), row[1].value_or(""), int_at(row, 2)}};
}

Fetched<std::vector<SaveRecord>> Store::list_saves(std::int64_t user_id, const std::string& app) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return {};
  const SqlResult result = db->exec(
      "SELECT id, data, created_at FROM saves WHERE user_id = ? AND app_slug = ? ORDER BY id DESC", {user_id, app});
  if (!result.ok) return {};
  Fetched<std::vector<SaveRecord>> saves{StoreStatus::ok, {}};
  for (const SqlRow& row : result.rows) saves.value.push_back({int_at(row, 0), row[1].value_or(""), int_at(row, 2)});
  return saves;
}

Fetched<std::int64_t> Store::restore_save(std::int64_t user_id, const std::string& app, std::int64_t save_id,
                                          std::int64_t now, int keep) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return {};
  // The account and app are part of the condition, so the id of another account's save looks the
  // same as one that does not exist.
  const SqlResult found =
      db->exec("SELECT data FROM saves WHERE id = ? AND user_id = ? AND app_slug = ?", {save_id, user_id, app});
  if (!found.ok) return {};
  if (found.rows.empty()) return {StoreStatus::not_found, 0};
  // The lease already held is passed on; acquiring a second one while keeping the first could
  // leave callers waiting for each other when the pool runs short. The data is in memory by now,
  // so it does not matter if the trim removes the row it came from.
  return insert_save_trimmed(db, user_id, app, found.rows.front()[0].value_or(""), now, keep);
}

Fetched<std::int64_t> Store::recent_failures(const std::string& bucket, std::int64_t now, std::int64_t window) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return {};
  const SqlResult result =
      db->exec("SELECT failures FROM login_failures WHERE bucket = ? AND window_start > ?", {bucket, now - window});
  if (!result.ok) return {};
  // No matching row means no failures in the window, so the count is 0. With now 1000 and window
  // 900, only a counter started after 100 is counted.
  return {StoreStatus::ok, result.first_int(0, 0)};
}

// Counts in fixed windows that start with a bucket's first failure. With a window of 900, a
// failure at 1000 stores count 1 and one at 1500 makes it 2 with the start still 1000. At 1900 the
// limit is 1000, so the old counter has passed and counting starts again at 1. The upsert tests
// the age once more, so a stale row that the clean-up did not remove is restarted, not raised.
StoreStatus Store::record_failure(const std::string& bucket, std::int64_t now, std::int64_t window) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return StoreStatus::failed;
  // Counters whose window has passed count for nothing; dropping them keeps
  // a flood of made-up addresses from growing the table for good.
  const std::int64_t stale_before = now - window;
  db->exec("DELETE FROM login_failures WHERE window_start <= ?", {stale_before});
  // One statement, so instances counting the same bucket at once do not lose a failure.
  return status_of(db->exec(
      "INSERT INTO login_failures (bucket, window_start, failures) VALUES (?, ?, 1) "
      "ON CONFLICT (bucket) DO UPDATE SET "
      "failures = CASE WHEN login_failures.window_start <= ? THEN 1 ELSE login_failures.failures + 1 END, "
      "window_start = CASE WHEN login_failures.window_start <= ? THEN excluded.window_start "
      "ELSE login_failures.window_start END",
      {bucket, now, stale_before, stale_before}));
}

StoreStatus Store::clear_failures(const std::string& bucket) {
  std::string error;
  auto db = pool_.acquire(error);
  if (!db) return StoreStatus::failed;
  // Clearing a bucket that has no counter is ok as well.
  return status_of(db->exec("DELETE FROM login_failures WHERE bucket = ?", {bucket}));
}

} // namespace wendlass

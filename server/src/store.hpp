// Everything the service keeps: accounts, tokens (as digests), owned packs,
// cloud saves with their history, and failed sign-in counters. One schema
// for SQLite and PostgreSQL; several server instances may share a PostgreSQL
// database, so nothing here lives only in memory.
#pragma once

#include "connection_pool.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wendlass {

enum class StoreStatus { ok, not_found, conflict, failed };

struct UserRecord {
  std::int64_t id = 0;
  std::string email;
  std::string username;
  std::string display_name;
  std::string birthdate;
  std::string password_hash;
};

struct NewToken {
  std::string digest;
  std::int64_t user_id = 0;
  std::string device_id;
  std::string device_name;
  std::int64_t created_at = 0;
  std::int64_t expires_at = 0;
};

struct SaveRecord {
  std::int64_t id = 0;
  std::string data;
  std::int64_t created_at = 0;
};

template <class T>
struct Fetched {
  StoreStatus status = StoreStatus::failed;
  T value{};
  bool ok() const { return status == StoreStatus::ok; }
};

class Store {
public:
  // The pool decides the database; `initialise` creates the schema.
  explicit Store(ConnectionPool& pool);

  // Creates missing tables; empty on success, else the database's error.
  std::string initialise();

  bool ping();

  Fetched<std::int64_t> create_user(const UserRecord& user, std::int64_t now);
  Fetched<UserRecord> user_by_email(const std::string& email);
  // The account of an unexpired, unrevoked token digest.
  Fetched<UserRecord> user_by_token(const std::string& digest, std::int64_t now);

  StoreStatus add_token(const NewToken& token);
  StoreStatus revoke_token(const std::string& digest, std::int64_t now);

  Fetched<std::vector<std::string>> owned_packs(std::int64_t user_id, const std::string& app);
  StoreStatus grant_pack(std::int64_t user_id, const std::string& app, const std::string& pack, std::int64_t now);

  // Stores a save as the newest and keeps only the newest `keep` of this account and app.
  Fetched<std::int64_t> add_save(std::int64_t user_id, const std::string& app, const std::string& data,
                                 std::int64_t now, int keep);
  // not_found when there is none yet.
  Fetched<SaveRecord> latest_save(std::int64_t user_id, const std::string& app);
  // Newest first.
  Fetched<std::vector<SaveRecord>> list_saves(std::int64_t user_id, const std::string& app);
  // Stores a copy of an earlier save as the newest; not_found when the id is not this account's.
  Fetched<std::int64_t> restore_save(std::int64_t user_id, const std::string& app, std::int64_t save_id,
                                     std::int64_t now, int keep);

  // Failed sign-ins of a bucket ("email:..." or "address:...") within the window ending now.
  Fetched<std::int64_t> recent_failures(const std::string& bucket, std::int64_t now, std::int64_t window);
  StoreStatus record_failure(const std::string& bucket, std::int64_t now, std::int64_t window);
  StoreStatus clear_failures(const std::string& bucket);

private:
  Fetched<std::int64_t> insert_save_trimmed(ConnectionPool::Lease& db, std::int64_t user_id, const std::string& app,
                                            const std::string& data, std::int64_t now, int keep);

  ConnectionPool& pool_;
};

} // namespace wendlass

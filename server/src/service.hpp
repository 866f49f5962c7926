// The whole service assembled from settings: database, packs, routes and the
// HTTPS front end. Used by the executable, the tests and the load benchmark.
#pragma once

#include "access_log.hpp"
#include "api.hpp"
#include "connection_pool.hpp"
#include "credentials.hpp"
#include "http_frontend.hpp"
#include "pack_library.hpp"
#include "settings.hpp"
#include "store.hpp"

#include <memory>
#include <string>

namespace wendlass {

// Unix seconds of the system clock.
std::int64_t system_clock_seconds();

// Opens the pool for a SQLite path or a postgresql:// URL.
std::unique_ptr<ConnectionPool> open_database(const std::string& database, std::size_t max_connections);

class Service {
public:
  explicit Service(Settings settings, Clock clock = system_clock_seconds);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Opens everything and starts serving; empty on success, else why not.
  std::string start();
  void stop();

  int port() const;
  // "https://HOST:PORT" or "http://HOST:PORT".
  std::string origin() const;
  const std::vector<std::string>& pack_warnings() const;
  Store& store() { return *store_; }

private:
  Settings settings_;
  Clock clock_;
  bool own_cache_dir_ = false;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<PackLibrary> packs_;
  std::unique_ptr<PasswordHasher> hasher_;
  std::unique_ptr<AccessLog> log_;
  std::unique_ptr<Api> api_;
  std::unique_ptr<HttpFrontend> frontend_;
};

} // namespace wendlass

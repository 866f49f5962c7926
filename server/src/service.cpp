/*
 * Builds the service from its settings and takes it down again. start() opens the database, loads
 * the packs, prepares hashing and the log, and then makes the Api and the front end from those
 * parts. The members are declared in that same order, so destruction runs backwards from the front
 * end to the pool. When a step fails, start() returns the reason and leaves what was already made
 * to the destructor.
 */
#include "service.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace wendlass {
namespace fs = std::filesystem;

std::int64_t system_clock_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<ConnectionPool> open_database(const std::string& database, std::size_t max_connections) {
  // The pool receives a function that opens one connection. It captures the database string by
  // value, because it is still needed after this call returns.
  if (is_postgres_url(database)) {
    return std::make_unique<ConnectionPool>([database](std::string& error) { return open_postgres(database, error); },
                                            max_connections);
  }
  return std::make_unique<ConnectionPool>([database](std::string& error) { return open_sqlite(database, error); },
                                          max_connections);
}

Service::Service(Settings settings, Clock clock) : settings_(std::move(settings)), clock_(std::move(clock)) {}

Service::~Service() {
  // The front end is stopped before the folder is removed, since requests may be sending archives
  // from it. Only a folder made by start() is deleted; a configured one stays.
  stop();
  if (own_cache_dir_) {
    std::error_code error;
    fs::remove_all(settings_.pack_cache_dir, error);
  }
}

std::string Service::start() {
  // A client that hangs up mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  if (!init_credentials()) return "libsodium cannot start";

  pool_ = open_database(settings_.database, static_cast<std::size_t>(settings_.db_connections));
  store_ = std::make_unique<Store>(*pool_);
  if (const std::string error = store_->initialise(); !error.empty()) return "database: " + error;

  if (settings_.pack_cache_dir.empty()) {
    // mkdtemp() overwrites the six X in place, hence a writable string that then holds the real
    // path.
    std::string pattern = (fs::temp_directory_path() / "wendlass-packs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "cannot create a folder for pack archives";
    settings_.pack_cache_dir = pattern;
    own_cache_dir_ = true;
  }
  packs_ = std::make_unique<PackLibrary>(settings_.packs_dir, settings_.pack_cache_dir);
  if (const std::string error = packs_->load(); !error.empty()) return "packs: " + error;

  // argon2id at 64 MiB is bound by memory bandwidth: past about four at once
  // the hashes only take longer each, they do not finish more per second.
  const unsigned cores = std::thread::hardware_concurrency();
  // A configured count is used as it is, even above 4. Otherwise 2 cores give 2 and 16 give 4; an
  // unknown core count is reported as 0 and raised to 1.
  const int parallel = settings_.hash_parallelism > 0 ? settings_.hash_parallelism
                                                      : static_cast<int>(std::clamp(cores, 1u, 4u));
  hasher_ = std::make_unique<PasswordHasher>(static_cast<unsigned>(parallel));
  log_ = std::make_unique<AccessLog>(settings_.access_log);
  if (!log_->usable()) return "cannot open the access log " + settings_.access_log;
  api_ = std::make_unique<Api>(settings_, *store_, *packs_, *hasher_, clock_);
  frontend_ = std::make_unique<HttpFrontend>(settings_, *api_, *log_);
  return frontend_->start();
}

void Service::stop() {
  if (frontend_) frontend_->stop();
}

int Service::port() const { return frontend_ ? frontend_->port() : 0; }

std::string Service::origin() const {
  std::string host = settings_.listen_host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return std::string(settings_.insecure_http ? "http://" : "https://") + host + ":" + std::to_string(port());
}

const std::vector<std::string>& Service::pack_warnings() const {
  // The caller gets a reference, so the empty list used before the packs exist has to outlive the
  // call.
  static const std::vector<std::string> kNone;
  return packs_ ? packs_->warnings() : kNone;
}

} // namespace wendlass

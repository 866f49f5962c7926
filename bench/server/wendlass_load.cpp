// A bounded load run against the Wendlass server on loopback: the real
// service over HTTPS, a fixed number of requests spread over concurrent
// keep-alive connections, stopping by itself. Prints requests per second and
// latency percentiles per scenario as a Markdown table.
//
//   wendlass-load [--backend sqlite|postgres] [--pg-url URL] [--connections 50]
//                 [--requests 20000] [--login-requests 400]
#include "service.hpp"

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The defaults give a complete SQLite run. pg_url is needed only for the postgres backend, and
// login_requests is separate from requests because a sign-in hashes a password and costs far more
// than the other calls.
struct Options {
  std::string backend = "sqlite";
  std::string pg_url;
  int connections = 50;
  long requests = 20000;
  long login_requests = 400;
};

// libcurl may deliver one body in several pieces, so each is appended. Returning anything other
// than the full byte count would make libcurl abort the transfer.
std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// One keep-alive connection of one simulated client.
class Connection {
public:
  // libcurl keeps the address of body_, so the object must stay where it is; that is why copying
  // is deleted and the callers hold connections through unique_ptr.
  explicit Connection(const std::string& ca_file) : curl_(curl_easy_init()) {
    // The server's certificate is self-signed, so it is itself given as the trusted CA and
    // verification stays on.
    curl_easy_setopt(curl_, CURLOPT_CAINFO, ca_file.c_str());
    // Many threads run transfers at once, and libcurl's timeouts must not rely on process-wide
    // signals.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, keep_body);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &body_);
  }
  ~Connection() {
    curl_slist_free_all(headers_);
    curl_easy_cleanup(curl_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Replaces the whole header list. An empty token leaves out the Authorization line, as
  // registration needs. curl_slist_append copies its string, so the temporary may go at once.
  void set_token(const std::string& token) {
    curl_slist_free_all(headers_);
    headers_ = curl_slist_append(nullptr, "Accept: application/json");
    headers_ = curl_slist_append(headers_, "Content-Type: application/json");
    if (!token.empty()) headers_ = curl_slist_append(headers_, ("Authorization: Bearer " + token).c_str());
  }

  // The status code, 0 when no answer came.
  long request(const std::string& url, const std::string* post_body) {
    // Clears the previous answer, so body() is valid only until the next request on this
    // connection.
    body_.clear();
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    // Set again for each request, because set_token frees the list that the handle was last given.
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    if (post_body) {
      // libcurl does not copy these bytes, so the caller's string must outlive the call. The
      // explicit size avoids relying on a terminating null.
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, post_body->data());
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_body->size()));
    } else {
      // The handle remembers its last method, so a GET after a POST has to switch it back.
      curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    }
    long status = 0;
    const auto before = Clock::now();
    if (curl_easy_perform(curl_) == CURLE_OK) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    // Failed and timed-out requests are recorded too, so one that hits the 30-second limit shows
    // up as about 30000 ms.
    latencies_ms_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    return status;
  }
  const std::string& body() const { return body_; }
  // Milliseconds of every request since the last call.
  std::vector<double> take_latencies() { return std::exchange(latencies_ms_, {}); }

private:
  CURL* curl_;
  curl_slist* headers_ = nullptr;
  std::string body_;
  std::vector<double> latencies_ms_;
};

// requests counts single HTTP requests while failures counts steps, so the two differ in scale
// when a step makes two requests.
struct Result {
  std::string name;
  long requests = 0;
  long failures = 0;
  double seconds = 0;
  double p50_ms = 0;
  double p99_ms = 0;
  double max_ms = 0;
};

// Runs `total` steps spread over the connections, each connection on a
// thread of its own; a step makes one or more requests and tells whether
// they all succeeded. Latency is taken per request.
Result run(const std::string& name, std::vector<std::unique_ptr<Connection>>& all_connections, long total,
           const std::function<void(Connection&, int client, bool& ok)>& step, std::size_t clients = 0) {
  // Zero clients means every connection; a larger number than exists is cut down to what there is.
  const std::size_t used = clients == 0 ? all_connections.size() : std::min(clients, all_connections.size());
  const std::vector<Connection*> connections = [&] {
    std::vector<Connection*> chosen;
    for (std::size_t c = 0; c < used; ++c) chosen.push_back(all_connections[c].get());
    return chosen;
  }();
  // Throws away times left from registration or an earlier scenario, so only this run's requests
  // are measured.
  for (Connection* connection : connections) connection->take_latencies();
  std::atomic<long> next{0};
  std::atomic<long> failures{0};
  const auto started = Clock::now();
  std::vector<std::thread> threads;
  for (std::size_t c = 0; c < connections.size(); ++c) {
    // The index is captured by value because the loop goes on changing it. The other captures are
    // references to locals that live until the joins below.
    threads.emplace_back([&, c] {
      // Threads claim steps from one shared counter, so a fast connection does more of them and
      // exactly `total` steps run. Each thread stops at its first claim past the end.
      while (next++ < total) {
        bool ok = true;
        step(*connections[c], static_cast<int>(c), ok);
        if (!ok) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  Result result;
  result.name = name + " (" + std::to_string(used) + " connections)";
  result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  result.failures = failures;
  // The threads have been joined, so each connection's list can be read without a lock.
  std::vector<double> all;
  for (Connection* connection : connections) {
    const std::vector<double> part = connection->take_latencies();
    all.insert(all.end(), part.begin(), part.end());
  }
  result.requests = static_cast<long>(all.size());
  std::sort(all.begin(), all.end());
  if (!all.empty()) {
    // Percentiles are picked by index from the sorted times: with 200 samples p50 is index 100 and
    // p99 is index 198, the second largest. With no samples all three stay 0.
    result.p50_ms = all[all.size() / 2];
    result.p99_ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    result.max_ms = all.back();
  }
  return result;
}

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so a last argument without one is refused before its name is
    // even looked at.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return false;
    if (arg == "--backend") options.backend = value;
    else if (arg == "--pg-url") options.pg_url = value;
    else if (arg == "--connections") options.connections = std::atoi(value);
    else if (arg == "--requests") options.requests = std::atol(value);
    else if (arg == "--login-requests") options.login_requests = std::atol(value);
    else return false;
    // Steps over the value just used.
    ++i;
  }
  // The environment is only a fallback; --pg-url on the command line wins.
  if (options.pg_url.empty() && std::getenv("WENDLASS_TEST_PG_URL")) options.pg_url = std::getenv("WENDLASS_TEST_PG_URL");
  // atoi and atol give 0 for text that is not a number, so such a connection or request count is
  // refused here.
  return options.connections > 0 && options.requests > 0 &&
         (options.backend == "sqlite" || (options.backend == "postgres" && !options.pg_url.empty()));
}

} // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: wendlass-load [--backend sqlite|postgres] [--pg-url URL] [--connections N] "
                 "[--requests N] [--login-requests N]\n(postgres needs --pg-url or WENDLASS_TEST_PG_URL)\n");
    return 2;
  }
  // Done before any thread starts, since global set-up is not thread-safe in every libcurl.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // mkdtemp writes the chosen name into the string itself, so the pattern must be a modifiable
  // buffer.
  std::string dir_pattern = (fs::temp_directory_path() / "wendlass-load-XXXXXX").string();
  if (!mkdtemp(dir_pattern.data())) return 1;
  const fs::path dir = dir_pattern;
  const std::string cert = (dir / "cert.pem").string();
  const std::string key = (dir / "key.pem").string();
  const std::string openssl = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + key + "' -out '" + cert +
                              "' -days 2 -subj /CN=localhost -addext 'subjectAltName=DNS:localhost,IP:127.0.0.1' "
                              ">/dev/null 2>&1";
  if (std::system(openssl.c_str()) != 0) return 1;

  std::string database = (dir / "load.sqlite3").string();
  std::string schema;
  if (options.backend == "postgres") {
    // The process id keeps the tables of simultaneous runs on one database apart.
    schema = "wendlass_load_" + std::to_string(getpid());
    std::string error;
    auto admin = wendlass::open_postgres(options.pg_url, error);
    if (!admin || !admin->exec_script("CREATE SCHEMA " + schema).ok) {
      std::fprintf(stderr, "cannot prepare PostgreSQL: %s\n", error.c_str());
      return 1;
    }
    // Puts the new schema on the search path of every session opened with this URL. %3D is an
    // encoded equals sign, and the separator is & when the URL already has a query.
    database = options.pg_url + (options.pg_url.find('?') == std::string::npos ? "?" : "&") +
               "options=-csearch_path%3D" + schema;
  }

  wendlass::Settings settings;
  // Port 0 lets the system pick a free port, so the address is asked from the service after it has
  // started.
  settings.listen_port = 0;
  settings.tls_cert = cert;
  settings.tls_key = key;
  settings.database = database;
  settings.packs_dir = wendlass::sample_packs_dir();
  settings.access_log = (dir / "access.log").string();
  // Keeps more threads than keep-alive connections: 50 connections give 64, 100 give 108.
  settings.threads = std::max(64, options.connections + 8);
  // Declared outside the block below, whose end destroys the service before the schema and folder
  // it uses are removed.
  int exit_code = 0;
  {
    wendlass::Service service(settings);
    if (const std::string error = service.start(); !error.empty()) {
      std::fprintf(stderr, "cannot start the service: %s\n", error.c_str());
      return 1;
    }
    const std::string api = service.origin() + "/wendlass/api/v1";

    std::vector<std::unique_ptr<Connection>> connections;
    for (int c = 0; c < options.connections; ++c) connections.push_back(std::make_unique<Connection>(cert));
    std::vector<std::string> emails(connections.size());
    const std::string password = "load test password";

    // Accounts first, one per connection, made concurrently.
    std::atomic<int> registration_failures{0};
    std::vector<std::thread> registering;
    for (std::size_t c = 0; c < connections.size(); ++c) {
      registering.emplace_back([&, c] {
        // Each thread writes only its own element of a vector already at full size, so no lock is
        // needed.
        emails[c] = "load" + std::to_string(c) + "@example.org";
        connections[c]->set_token("");
        const std::string body = json{{"email", emails[c]}, {"username", "load"}, {"password", password}}.dump();
        const long status = connections[c]->request(api + "/auth/register", &body);
        if (status != 201) {
          std::fprintf(stderr, "register: HTTP %ld %s\n", status, connections[c]->body().c_str());
          ++registration_failures;
          return;
        }
        // Later scenarios send this token, so the connection stays signed in to its own account.
        connections[c]->set_token(json::parse(connections[c]->body())["token"].get<std::string>());
      });
    }
    for (auto& thread : registering) thread.join();
    // Every scenario below counts on all accounts existing.
    if (registration_failures) return 1;

    std::vector<Result> results;
    results.push_back(run("GET /health", connections, options.requests, [&](Connection& conn, int, bool& ok) {
      ok = conn.request(api + "/health", nullptr) == 200;
    }));
    // A save the size the game sends, then reading it back: two requests a step.
    const std::string save_body =
        json{{"app_slug", "spindrel"},
             {"save",
              {{"current_level", 12},
               {"level", 12},
               {"money", 340},
               {"debt_balance", 25},
               {"active_pack_ids", {"default", "starter-aurora-nights", "starter-city-lights"}},
               {"discovered_image_paths",
                {"res://image_packs/default/a.png", "user://server_packs/starter-aurora-nights/aurora.png"}},
               {"saved_gallery_paths", {"res://image_packs/default/a.png"}},
               {"completed_level_ids", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
               {"updated_at", "2030-06-15T14:00:00"}}}}
            .dump();
    // Each step makes two requests, so half the steps keep the total: 20000 requests become 10000
    // steps. If the POST fails, the GET is skipped.
    results.push_back(run("POST /save + GET /save", connections, options.requests / 2,
                          [&](Connection& conn, int, bool& ok) {
                            ok = conn.request(api + "/save", &save_body) == 200 &&
                                 conn.request(api + "/save?app_slug=spindrel", nullptr) == 200;
                          }));
    // The client index picks both the connection and the account, so concurrent sign-ins use
    // different accounts.
    results.push_back(run("POST /auth/login", connections, options.login_requests,
                          [&](Connection& conn, int c, bool& ok) {
                            const std::string body =
                                json{{"email", emails[static_cast<std::size_t>(c)]}, {"password", password}}.dump();
                            ok = conn.request(api + "/auth/login", &body) == 200;
                          }));

    // With no more clients than hashes run at once, a sign-in costs about one argon2id run.
    results.push_back(run("POST /auth/login", connections, options.login_requests / 4,
                          [&](Connection& conn, int c, bool& ok) {
                            const std::string body =
                                json{{"email", emails[static_cast<std::size_t>(c)]}, {"password", password}}.dump();
                            ok = conn.request(api + "/auth/login", &body) == 200;
                          },
                          4));

    std::printf("Backend: %s, %u hardware threads, TLS, keep-alive connections\n\n", options.backend.c_str(),
                std::thread::hardware_concurrency());
    std::printf("| scenario | requests | failures | seconds | req/s | p50 ms | p99 ms | max ms |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Result& r : results) {
      std::printf("| %s | %ld | %ld | %.2f | %.0f | %.2f | %.2f | %.2f |\n", r.name.c_str(), r.requests, r.failures,
                  r.seconds, r.requests / r.seconds, r.p50_ms, r.p99_ms, r.max_ms);
      // One failed step makes the exit status 1, but the table is still printed in full.
      if (r.failures) exit_code = 1;
    }
    // Closes the client side while the service still runs; the curl handles must also be gone
    // before curl_global_cleanup.
    connections.clear();
  }
  // The schema name is empty for SQLite, whose database file goes with the folder.
  if (!schema.empty()) {
    std::string error;
    if (auto admin = wendlass::open_postgres(options.pg_url, error)) admin->exec_script("DROP SCHEMA " + schema + " CASCADE");
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  curl_global_cleanup();
  return exit_code;
}

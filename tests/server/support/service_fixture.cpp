/*
 * Gives each test its own service, database and folder. SetUp builds them in order of need: the
 * folder, the database, the packs, then the service whose settings point to all three; the port it
 * receives ends up in origin_, from which api and api_query_form build URLs for client_. TearDown
 * takes them apart from the service back to the folder. The service reads its time from now_, so a
 * test moves time by changing that value.
 */
#include "service_fixture.hpp"

#include "sql_connection.hpp"

#include <unistd.h>

#include <cstdlib>

namespace wendlass_test {
namespace {

// The process id separates test programs running at once against one cluster, and the counter
// separates tests within one program, as in wendlass_test_4711_0.
std::string next_schema_name() {
  static std::atomic<int> counter{0};
  return "wendlass_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

// Returns null after recording a test failure, so callers have to check the pointer.
std::unique_ptr<wendlass::SqlConnection> admin_connection() {
  std::string error;
  auto connection = wendlass::open_postgres(postgres_test_url(), error);
  if (!connection) ADD_FAILURE() << "cannot reach PostgreSQL at WENDLASS_TEST_PG_URL: " << error;
  return connection;
}

} // namespace

// GoogleTest puts this into the test's name, where only letters, digits and underscores are
// allowed.
std::string backend_name(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
}

std::string postgres_test_url() {
  const char* url = std::getenv("WENDLASS_TEST_PG_URL");
  return url ? url : "";
}

// For SQLite this only settles the file path. For PostgreSQL the schema must exist before the
// service connects, so it is created here over a separate connection.
TestDatabase::TestDatabase(Backend backend, const std::filesystem::path& dir) : backend_(backend) {
  if (backend_ == Backend::sqlite) {
    location_ = (dir / "wendlass.sqlite3").string();
    return;
  }
  // A schema per test keeps runs apart and is much quicker than a database per test.
  schema_ = next_schema_name();
  if (auto admin = admin_connection()) {
    const auto created = admin->exec_script("CREATE SCHEMA " + schema_);
    if (!created.ok) ADD_FAILURE() << created.error;
  }
  const std::string base = postgres_test_url();
  // The option makes the schema the search path of connections opened with this URL, so
  // unqualified table names land there. %3D is an encoded "=", needed inside a query value. A URL
  // that already has a "?" is extended with "&".
  location_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
}

// The SQLite file goes away with the test's folder. CASCADE is needed because the schema still
// holds tables.
TestDatabase::~TestDatabase() {
  if (backend_ != Backend::postgres) return;
  if (auto admin = admin_connection()) admin->exec_script("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
}

void ServiceTest::SetUp() {
  // Skipping comes before anything is created. TearDown still runs after a skip, and resetting its
  // empty pointers does nothing.
  if (GetParam() == Backend::postgres && postgres_test_url().empty()) {
    GTEST_SKIP() << "WENDLASS_TEST_PG_URL is not set; start a cluster with "
                    "url=$(server/scripts/pg-test-cluster.sh start) and export WENDLASS_TEST_PG_URL=\"$url\"";
  }
  dir_ = std::make_unique<TempDir>();
  database_ = std::make_unique<TestDatabase>(GetParam(), dir_->path());
  packs_ = make_test_packs(dir_->path());
  service_ = start_service(test_settings());
  if (service_) origin_ = service_->origin();
}

// The service goes first, as it uses the database and the files. The folder goes last because the
// SQLite file lies in it.
void ServiceTest::TearDown() {
  service_.reset();
  database_.reset();
  dir_.reset();
}

// Needs dir_, database_ and packs_ to be set already. Port 0 asks the system for a free port. The
// limit of 3 failures per email is below the 5 per address, so a test can reach the first without
// the second.
wendlass::Settings ServiceTest::test_settings() const {
  wendlass::Settings settings;
  settings.listen_host = "127.0.0.1";
  settings.listen_port = 0;
  settings.tls_cert = test_certificate().cert_file;
  settings.tls_key = test_certificate().key_file;
  settings.database = database_->location();
  settings.packs_dir = packs_.string();
  settings.pack_cache_dir = (dir_->path() / "cache").string();
  settings.token_ttl_seconds = 3600;
  settings.login_max_failures_per_email = 3;
  settings.login_max_failures_per_address = 5;
  settings.login_window_seconds = 600;
  settings.max_body_bytes = 64 * 1024;
  settings.max_save_bytes = 4096;
  settings.threads = 8;
  settings.db_connections = 4;
  settings.access_log = (dir_->path() / "access.log").string();
  return settings;
}

// The clock function reads now_ at every call, so advance_clock also affects a service already
// running. It captures this, so the service must not outlive the fixture.
std::unique_ptr<wendlass::Service> ServiceTest::start_service(const wendlass::Settings& settings) {
  auto service = std::make_unique<wendlass::Service>(settings, [this] { return now_.load(); });
  const std::string error = service->start();
  if (!error.empty()) {
    ADD_FAILURE() << "the service did not start: " << error;
    return nullptr;
  }
  return service;
}

std::string ServiceTest::api(const std::string& route) const { return origin_ + "/wendlass/api/v1" + route; }

// "/save?app_slug=spindrel" becomes "index.php?route=%2Fsave&app_slug=spindrel": the path is
// encoded, the query is passed on as it stands. A lone "?" at the end adds nothing.
std::string ServiceTest::api_query_form(const std::string& route) const {
  const std::size_t question = route.find('?');
  const std::string path = route.substr(0, question);
  std::string url = origin_ + "/wendlass/api/v1/index.php?route=" + percent_encode(path);
  if (question != std::string::npos && question + 1 < route.size()) url += "&" + route.substr(question + 1);
  return url;
}

// Every account gets the same username and device, so email is what tells them apart. A failure is
// recorded without ending the test, because GoogleTest's ASSERT macros cannot be used in a
// function that returns a value.
std::string ServiceTest::register_account(const std::string& email, const std::string& birthdate,
                                          const std::string& password) {
  const HttpAnswer answer = client_.post_json(api("/auth/register"), {{"email", email},
                                                                     {"username", "player"},
                                                                     {"display_name", "Player"},
                                                                     {"birthdate", birthdate},
                                                                     {"password", password},
                                                                     {"device_id", "spindrel-1-2"},
                                                                     {"device_name", "Linux"}});
  EXPECT_EQ(answer.status, 201) << answer.body;
  const auto body = answer.json();
  return body.is_object() && body.contains("token") && body["token"].is_string() ? body["token"].get<std::string>() : "";
}

} // namespace wendlass_test

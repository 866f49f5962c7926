// Starts the real service in this process on an ephemeral loopback port,
// over HTTPS with the test certificate, against a fresh database: a SQLite
// file, or a schema of its own in the PostgreSQL cluster named by
// WENDLASS_TEST_PG_URL. Time comes from a clock the test moves.
#pragma once

#include "https_client.hpp"
#include "test_files.hpp"

#include "service.hpp"
#include "settings.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace wendlass_test {

enum class Backend { sqlite, postgres };

std::string backend_name(const testing::TestParamInfo<Backend>& info);

// 2030-06-15T12:00:00Z: birthdates in the tests are chosen around this day.
inline constexpr std::int64_t kTestNow = 1907755200;

// A database that lives for one test.
class TestDatabase {
public:
  explicit TestDatabase(Backend backend, const std::filesystem::path& dir);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  // What --database would be given.
  const std::string& location() const { return location_; }

private:
  Backend backend_;
  std::string location_;
  std::string schema_;
};

// The PostgreSQL cluster URL of the environment, or empty.
std::string postgres_test_url();

class ServiceTest : public testing::TestWithParam<Backend> {
protected:
  void SetUp() override;
  void TearDown() override;

  // Settings the tests start from: small limits so limits are cheap to reach.
  wendlass::Settings test_settings() const;
  // Starts a service with these settings (and the test clock); fails the test when it cannot.
  std::unique_ptr<wendlass::Service> start_service(const wendlass::Settings& settings);

  // "https://127.0.0.1:PORT/wendlass/api/v1" followed by the route.
  std::string api(const std::string& route) const;
  // The same route in the index.php form.
  std::string api_query_form(const std::string& route) const;

  // Registers an account and returns its token (empty on failure).
  std::string register_account(const std::string& email, const std::string& birthdate = "",
                               const std::string& password = "correct horse");

  void advance_clock(std::int64_t seconds) { now_ += seconds; }

  std::atomic<std::int64_t> now_{kTestNow};
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<TestDatabase> database_;
  std::filesystem::path packs_;
  std::unique_ptr<wendlass::Service> service_;
  HttpsClient client_{test_certificate().cert_file};
  std::string origin_;
};

} // namespace wendlass_test

// The wendlass-server executable as the game's tests and an operator start it.
#include "support/child_process.hpp"
#include "support/https_client.hpp"
#include "support/test_files.hpp"

#include <gtest/gtest.h>

#include <regex>

#ifndef WENDLASS_SERVER_EXE
#error "WENDLASS_SERVER_EXE must name the wendlass-server executable"
#endif

namespace wendlass_test {
namespace {

using nlohmann::json;

class ExecutableTest : public testing::Test {
protected:
  void SetUp() override { packs_ = make_test_packs(dir_.path()); }

  std::unique_ptr<ChildProcess> launch(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return std::make_unique<ChildProcess>(WENDLASS_SERVER_EXE, args, env, (dir_.path() / "stderr.txt").string());
  }

  std::string database() const { return (dir_.path() / "db.sqlite3").string(); }

  TempDir dir_;
  std::filesystem::path packs_;
};

TEST_F(ExecutableTest, PrintsOneListeningLineWithTheChosenPortAndServesHttps) {
  auto server = launch({"--listen", "127.0.0.1:0", "--tls-cert", test_certificate().cert_file, "--tls-key",
                        test_certificate().key_file, "--database", database(), "--packs", packs_.string()});
  ASSERT_TRUE(server->started());
  const std::string line = server->read_line(20000);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(listening on https://127\.0\.0\.1:(\d+))")))
      << "first line: " << line << "\n" << read_file(dir_.path() / "stderr.txt");
  const std::string port = match[1];
  EXPECT_NE(port, "0");

  const HttpsClient client(test_certificate().cert_file);
  const HttpAnswer health = client.get("https://localhost:" + port + "/wendlass/api/v1/health");
  EXPECT_EQ(health.status, 200) << health.curl_error;
  EXPECT_EQ(health.json()["ok"], true);
  // Without trusting the test certificate the client must refuse the server.
  EXPECT_EQ(HttpsClient("/nonexistent-ca.pem").get("https://localhost:" + port + "/wendlass/api/v1/health").status, 0);

  EXPECT_EQ(server->terminate(), 0);
  EXPECT_EQ(server->read_rest(1000), "");  // nothing else on standard output
}

TEST_F(ExecutableTest, TakesItsSettingsFromTheEnvironment) {
  auto server = launch({}, {"WENDLASS_LISTEN=127.0.0.1:0", "WENDLASS_INSECURE_HTTP=1", "WENDLASS_DATABASE=" + database(),
                            "WENDLASS_PACKS=" + packs_.string(), "WENDLASS_ACCESS_LOG=off"});
  const std::string line = server->read_line(20000);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
  const HttpAnswer catalog =
      HttpsClient().get("http://127.0.0.1:" + std::string(match[1]) + "/wendlass/api/v1/packs?app=spindrel");
  EXPECT_EQ(catalog.status, 200);
  EXPECT_EQ(catalog.json()["packs"].size(), 4u);
  EXPECT_EQ(server->terminate(), 0);
}

TEST_F(ExecutableTest, RefusesToStartWithoutCertificateUnlessPlainHttpIsAsked) {
  auto server = launch({"--listen", "127.0.0.1:0", "--database", database(), "--packs", packs_.string()});
  EXPECT_EQ(server->wait(20000), 1);
  EXPECT_EQ(server->read_rest(100), "");
  EXPECT_NE(read_file(dir_.path() / "stderr.txt").find("--insecure-http"), std::string::npos);

  auto broken_packs = launch({"--listen", "127.0.0.1:0", "--insecure-http", "--database", database(), "--packs",
                              (dir_.path() / "no-such-folder").string()});
  EXPECT_EQ(broken_packs->wait(20000), 1);
}

TEST_F(ExecutableTest, HelpListsEveryFlagAndItsVariable) {
  auto help = launch({"--help"});
  const std::string text = help->read_rest(20000);
  EXPECT_EQ(help->wait(5000), 0);
  for (const char* word : {"--listen", "--tls-cert", "--tls-key", "--insecure-http", "--database", "--packs",
                           "--token-ttl", "--login-max-failures", "WENDLASS_LISTEN", "WENDLASS_TLS_CERT",
                           "WENDLASS_TLS_KEY", "WENDLASS_INSECURE_HTTP", "WENDLASS_DATABASE", "WENDLASS_PACKS",
                           "saves restore"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

TEST_F(ExecutableTest, TheOperatorListsSavesAndRestoresAnOverwrittenOne) {
  auto server = launch({"--listen", "127.0.0.1:0", "--insecure-http", "--database", database(), "--packs",
                        packs_.string(), "--access-log", "off"});
  std::smatch match;
  const std::string line = server->read_line(20000);
  ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(listening on (http://127\.0\.0\.1:\d+))"))) << line;
  const std::string api = std::string(match[1]) + "/wendlass/api/v1";
  const HttpsClient client;
  const std::string token = client.post_json(api + "/auth/register", {{"email", "ops@example.org"},
                                                                      {"username", "ops"},
                                                                      {"password", "long enough"}})
                                .json()["token"];
  for (int level : {30, 2}) {
    client.post_json(api + "/save", {{"app_slug", "spindrel"}, {"save", {{"current_level", level}}}}, token);
  }

  auto list = launch({"--database", database(), "saves", "list", "OPS@example.org"});
  const std::string listing = list->read_rest(20000);
  EXPECT_EQ(list->wait(5000), 0);
  std::smatch newest_older;
  ASSERT_TRUE(std::regex_search(listing, newest_older, std::regex(R"(\n(\d+)\t[^\n]*\t2\n(\d+)\t[^\n]*\t30\n)")))
      << listing;

  auto restore = launch({"--database", database(), "saves", "restore", "ops@example.org", newest_older[2]});
  EXPECT_NE(restore->read_rest(20000).find("restored"), std::string::npos);
  EXPECT_EQ(restore->wait(5000), 0);
  EXPECT_EQ(client.get(api + "/save?app_slug=spindrel", token).json()["save"]["current_level"], 30);

  auto unknown = launch({"--database", database(), "saves", "restore", "ops@example.org", "999999"});
  EXPECT_EQ(unknown->wait(20000), 1);
  EXPECT_EQ(server->terminate(), 0);
}

} // namespace
} // namespace wendlass_test

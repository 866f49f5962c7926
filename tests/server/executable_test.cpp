// The wendlass-server executable as the game's tests and an operator start it.
#include "support/child_process.hpp"
#include "support/https_client.hpp"
#include "support/test_files.hpp"

#include <gtest/gtest.h>

#include <sstream>

#ifndef WENDLASS_SERVER_EXE
#error "WENDLASS_SERVER_EXE must name the wendlass-server executable"
#endif

namespace wendlass_test {
namespace {

using nlohmann::json;

// The port of a line "listening on PREFIX:PORT", or empty when the line is another.
std::string listening_port(const std::string& line, const std::string& origin_prefix) {
  // With this head, a line ending in ":8443" gives "8443", while ":84x" or nothing after the colon
  // gives an empty string. rfind from position 0 matches only at the start of the line, so it
  // works as a prefix test.
  const std::string head = "listening on " + origin_prefix + ":";
  if (line.rfind(head, 0) != 0 || line.size() == head.size()) return {};
  const std::string port = line.substr(head.size());
  return port.find_first_not_of("0123456789") == std::string::npos ? port : std::string();
}

// save_id of each row of a "saves list" whose last column is the level, newest first.
std::vector<std::pair<std::string, std::string>> listed_saves(const std::string& listing) {
  // A line holding 17, some middle columns and 30, separated by tabs, becomes {"17", "30"}. The
  // order of the listing is kept.
  std::vector<std::pair<std::string, std::string>> rows;
  std::istringstream lines(listing);
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    const std::size_t first_tab = line.find('\t');
    const std::size_t last_tab = line.rfind('\t');
    // A line without a tab is no row. It must be skipped before last_tab is used, which would be
    // npos as well.
    if (first_tab == std::string::npos) continue;
    rows.emplace_back(line.substr(0, first_tab), line.substr(last_tab + 1));
  }
  return rows;
}

// Starts the real program as a child process instead of a service inside the test. GoogleTest
// builds a new fixture for each test, so each one begins with its own folder and no database left
// over from another.
class ExecutableTest : public testing::Test {
protected:
  void SetUp() override { packs_ = make_test_packs(dir_.path()); }

  // All children of one test share stderr.txt, so read it before the next launch when the text has
  // to come from one particular child.
  std::unique_ptr<ChildProcess> launch(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return std::make_unique<ChildProcess>(WENDLASS_SERVER_EXE, args, env, (dir_.path() / "stderr.txt").string());
  }

  std::string database() const { return (dir_.path() / "db.sqlite3").string(); }

  // Holds the database, the packs and stderr.txt. The children are locals of the test bodies and
  // are destroyed before this folder is.
  TempDir dir_;
  std::filesystem::path packs_;
};

TEST_F(ExecutableTest, PrintsOneListeningLineWithTheChosenPortAndServesHttps) {
  // Port 0 lets the system choose a free port, so tests cannot clash over a fixed one. The real
  // number is known only from the listening line.
  auto server = launch({"--listen", "127.0.0.1:0", "--tls-cert", test_certificate().cert_file, "--tls-key",
                        test_certificate().key_file, "--database", database(), "--packs", packs_.string()});
  ASSERT_TRUE(server->started());
  // The line is also the signal that the server is ready: the request below follows without any
  // wait or retry.
  const std::string line = server->read_line(20000);
  const std::string port = listening_port(line, "https://127.0.0.1");
  ASSERT_FALSE(port.empty()) << "first line: " << line << "\n" << read_file(dir_.path() / "stderr.txt");
  EXPECT_NE(port, "0");

  const HttpsClient client(test_certificate().cert_file);
  const HttpAnswer health = client.get("https://localhost:" + port + "/wendlass/api/v1/health");
  EXPECT_EQ(health.status, 200) << health.curl_error;
  EXPECT_EQ(health.json()["ok"], true);
  // Without trusting the test certificate the client must refuse the server.
  EXPECT_EQ(HttpsClient("/nonexistent-ca.pem").get("https://localhost:" + port + "/wendlass/api/v1/health").status, 0);

  // Ending the server first lets read_rest see everything it ever printed, including output during
  // shutdown. The exit status must be 0 even though it was told to stop.
  EXPECT_EQ(server->terminate(), 0);
  EXPECT_EQ(server->read_rest(1000), "");  // nothing else on standard output
}

TEST_F(ExecutableTest, TakesItsSettingsFromTheEnvironment) {
  // With no arguments at all, every setting has to come from a variable. The http prefix expected
  // below shows that WENDLASS_INSECURE_HTTP took effect.
  auto server = launch({}, {"WENDLASS_LISTEN=127.0.0.1:0", "WENDLASS_INSECURE_HTTP=1", "WENDLASS_DATABASE=" + database(),
                            "WENDLASS_PACKS=" + packs_.string(), "WENDLASS_ACCESS_LOG=off"});
  const std::string line = server->read_line(20000);
  const std::string port = listening_port(line, "http://127.0.0.1");
  ASSERT_FALSE(port.empty()) << line;
  const HttpAnswer catalog = HttpsClient().get("http://127.0.0.1:" + port + "/wendlass/api/v1/packs?app=spindrel");
  EXPECT_EQ(catalog.status, 200);
  // The four are the two starter packs, deep-nebula and ready-made; the empty pack and the other
  // game's pack are not counted.
  EXPECT_EQ(catalog.json()["packs"].size(), 4u);
  EXPECT_EQ(server->terminate(), 0);
}

TEST_F(ExecutableTest, RefusesToStartWithoutCertificateUnlessPlainHttpIsAsked) {
  auto server = launch({"--listen", "127.0.0.1:0", "--database", database(), "--packs", packs_.string()});
  EXPECT_EQ(server->wait(20000), 1);
  // Nothing on standard output means no listening line, so a script that waits for one cannot take
  // a failed start for a running server.
  EXPECT_EQ(server->read_rest(100), "");
  EXPECT_NE(read_file(dir_.path() / "stderr.txt").find("--insecure-http"), std::string::npos);

  // Plain HTTP is allowed here, which leaves the missing packs folder as the only reason to exit
  // with 1.
  auto broken_packs = launch({"--listen", "127.0.0.1:0", "--insecure-http", "--database", database(), "--packs",
                              (dir_.path() / "no-such-folder").string()});
  EXPECT_EQ(broken_packs->wait(20000), 1);
}

TEST_F(ExecutableTest, HelpListsEveryFlagAndItsVariable) {
  auto help = launch({"--help"});
  // The output is read to its end before waiting, because a child that fills its output pipe
  // blocks until someone reads and would never exit.
  const std::string text = help->read_rest(20000);
  EXPECT_EQ(help->wait(5000), 0);
  // This list is kept by hand, so a new flag is checked only once it is added here.
  for (const char* word : {"--listen", "--tls-cert", "--tls-key", "--insecure-http", "--database", "--packs",
                           "--token-ttl", "--login-max-failures", "WENDLASS_LISTEN", "WENDLASS_TLS_CERT",
                           "WENDLASS_TLS_KEY", "WENDLASS_INSECURE_HTTP", "WENDLASS_DATABASE", "WENDLASS_PACKS",
                           "saves restore"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

TEST_F(ExecutableTest, TheOperatorListsSavesAndRestoresAnOverwrittenOne) {
  // This server keeps running while the operator commands below open the same database file from
  // processes of their own.
  auto server = launch({"--listen", "127.0.0.1:0", "--insecure-http", "--database", database(), "--packs",
                        packs_.string(), "--access-log", "off"});
  const std::string line = server->read_line(20000);
  const std::string port = listening_port(line, "http://127.0.0.1");
  ASSERT_FALSE(port.empty()) << line;
  const std::string api = "http://127.0.0.1:" + port + "/wendlass/api/v1";
  const HttpsClient client;
  const std::string token = client.post_json(api + "/auth/register", {{"email", "ops@example.org"},
                                                                      {"username", "ops"},
                                                                      {"password", "long enough"}})
                                .json()["token"];
  // The order matters: level 30 is saved first and then overwritten by level 2, so the listing
  // must show 2 above 30.
  for (int level : {30, 2}) {
    client.post_json(api + "/save", {{"app_slug", "spindrel"}, {"save", {{"current_level", level}}}}, token);
  }

  // Capitals in the e-mail check that the command finds the account as freely as a login does.
  auto list = launch({"--database", database(), "saves", "list", "OPS@example.org"});
  const std::string listing = list->read_rest(20000);
  EXPECT_EQ(list->wait(5000), 0);
  const auto rows = listed_saves(listing);
  // ASSERT guards the indexing below and also proves that both saves were stored, as the loop
  // above does not look at its answers.
  ASSERT_EQ(rows.size(), 2u) << listing;
  EXPECT_EQ(rows[0].second, "2");  // newest first
  EXPECT_EQ(rows[1].second, "30");

  // rows[1] is the older save, so its id brings level 30 back.
  auto restore = launch({"--database", database(), "saves", "restore", "ops@example.org", rows[1].first});
  EXPECT_NE(restore->read_rest(20000).find("restored"), std::string::npos);
  EXPECT_EQ(restore->wait(5000), 0);
  // Asked of the server that ran all along: it must see what another process changed, so it cannot
  // answer from a copy of the save held in memory.
  EXPECT_EQ(client.get(api + "/save?app_slug=spindrel", token).json()["save"]["current_level"], 30);

  // A fresh database with a handful of saves has no such id, and the command must report that
  // through its exit status.
  auto unknown = launch({"--database", database(), "saves", "restore", "ops@example.org", "999999"});
  EXPECT_EQ(unknown->wait(20000), 1);
  EXPECT_EQ(server->terminate(), 0);
}

} // namespace
} // namespace wendlass_test

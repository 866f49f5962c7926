#include <gtest/gtest.h>

#include "engine/net/http_client.h"
#include "tests/engine/net/http_test_helpers.h"
#include "tests/support/scripted_https_server.h"

namespace {

using engine::HttpClient;
using engine::HttpResult;
using net_test::fetch;
using test_support::ScriptedHttpsServer;
using test_support::TestCertificate;

TEST(HttpClientTrust, UntrustedCertificateFailsTheHandshake) {
  ScriptedHttpsServer server;
  server.answer("/health", {});
  HttpClient client;  // trusts only the system's bundle
  auto response = fetch(client, server.base_url() + "/health");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::TlsHandshakeError);
  EXPECT_EQ(response->raw_code, 60);
  EXPECT_EQ(server.request_count(), 0u);
}

// The extra CA is added to the system's trust, not put in its place: a server
// vouched for by the (stand-in) system bundle and one vouched for by the extra
// file are both reachable from one client.
TEST(HttpClientTrust, ExtraCaFileAddsToTheSystemBundle) {
  const TestCertificate system_ca = test_support::make_test_certificate("Stand-in system CA");
  const TestCertificate extra_ca = test_support::make_test_certificate("Self-hosted CA");
  ASSERT_FALSE(system_ca.cert_file.empty());
  ASSERT_FALSE(extra_ca.cert_file.empty());
  ScriptedHttpsServer public_server({ScriptedHttpsServer::Mode::Https, &system_ca});
  ScriptedHttpsServer self_hosted({ScriptedHttpsServer::Mode::Https, &extra_ca});
  public_server.answer("/x", {});
  self_hosted.answer("/x", {});

  engine::HttpClientOptions options;
  options.system_ca_bundle = system_ca.cert_file;
  options.extra_ca_file = extra_ca.cert_file;
  HttpClient client(options);
  auto to_public = fetch(client, public_server.base_url() + "/x");
  auto to_self_hosted = fetch(client, self_hosted.base_url() + "/x");
  ASSERT_TRUE(to_public && to_self_hosted);
  EXPECT_EQ(to_public->result, HttpResult::Success);
  EXPECT_EQ(to_self_hosted->result, HttpResult::Success);

  // Control: without the stand-in bundle the first server is not trusted.
  engine::HttpClientOptions extra_only;
  extra_only.extra_ca_file = extra_ca.cert_file;
  HttpClient strict(extra_only);
  auto refused = fetch(strict, public_server.base_url() + "/x");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->result, HttpResult::TlsHandshakeError);
}

TEST(HttpClientTrust, UnreadableExtraCaFileRefusesToStart) {
  engine::HttpClientOptions options;
  options.extra_ca_file = "/nonexistent/spindrel-ca.pem";
  HttpClient client(options);
  EXPECT_EQ(client.request("https://localhost:1/x", {}, "GET", ""), HttpClient::StartCaFileUnreadable);
  EXPECT_FALSE(client.busy());
}

}  // namespace

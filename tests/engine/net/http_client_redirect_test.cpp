/*
 * Runs the HTTP client against local scripted servers and checks how it follows redirects. The
 * tests look at both sides: the result the caller gets, and the requests the servers recorded,
 * which show what was really sent. They cover the redirect limit, the refusal of plain HTTP, where
 * the authorization header may go, the method and body after a redirect, and the overall time
 * limit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/http_client.h"
#include "tests/engine/net/http_test_helpers.h"
#include "tests/support/scripted_https_server.h"

namespace {

using engine::HttpClient;
using engine::HttpResult;
using net_test::body_text;
using net_test::fetch;
using net_test::trusting;
using test_support::redirect_to;
using test_support::ScriptedAnswer;
using test_support::ScriptedHttpsServer;

// Besides the token there is a harmless header, so a test can tell that the token alone was
// dropped and not all custom headers.
const std::vector<std::string> kAuthorizedHeaders = {"Accept: application/json", "Authorization: Bearer secret-token",
                                                     "X-Trace: 7"};

// A redirect within the same origin keeps the authorization header, and the query in its target
// has to arrive unchanged.
TEST(HttpClientRedirects, SameHostHttpsRedirectIsFollowedWithTheToken) {
  ScriptedHttpsServer server;
  server.answer("/old", redirect_to("/new?page=2", 301));
  ScriptedAnswer final_answer;
  final_answer.body = "moved here";
  final_answer.headers = {{"X-Final", "1"}};
  server.answer("/new", final_answer);
  HttpClient client(trusting(server));
  auto response = fetch(client, server.base_url() + "/old", kAuthorizedHeaders);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Success);
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(body_text(*response), "moved here");
  // Only the final answer's header lines are reported.
  EXPECT_EQ(std::count(response->headers.begin(), response->headers.end(), "Location: /new?page=2"), 0);
  auto received = server.requests();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].target, "/new?page=2");
  EXPECT_EQ(received[1].header("Authorization"), "Bearer secret-token");
}

TEST(HttpClientRedirects, RedirectLimitEndsTheRequest) {
  ScriptedHttpsServer server;
  server.answer("/loop", redirect_to("/loop"));
  engine::HttpClientOptions options = trusting(server);
  options.max_redirects = 3;
  HttpClient client(options);
  auto response = fetch(client, server.base_url() + "/loop");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::RedirectLimitReached);
  EXPECT_EQ(response->raw_code, 47);
  // Although redirect answers did arrive, a request that ends at the limit reports no HTTP status.
  EXPECT_EQ(response->status, 0);
  EXPECT_EQ(server.request_count(), 4u);  // the first request and three redirects
}

// The option allows plain HTTP to loopback, but a redirect from HTTPS must not make use of it.
TEST(HttpClientRedirects, RedirectToPlainHttpIsRefusedEvenWhenLoopbackHttpIsAllowed) {
  ScriptedHttpsServer plain({ScriptedHttpsServer::Mode::PlainHttp, nullptr});
  ScriptedHttpsServer server;
  server.answer("/go", redirect_to(plain.base_url() + "/landing"));
  engine::HttpClientOptions options = trusting(server);
  options.allow_plain_http_loopback = true;
  HttpClient client(options);
  auto response = fetch(client, server.base_url() + "/go", kAuthorizedHeaders);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::RequestFailed);
  EXPECT_EQ(response->status, 0);
  // No request at all may reach the plain server; a failure reported after contacting it would not
  // be enough.
  EXPECT_EQ(plain.request_count(), 0u);
}

// Host name and port each make a different origin, so each is changed on its own while the other
// stays the same.
TEST(HttpClientRedirects, AuthorizationNeverReachesAnotherOrigin) {
  ScriptedHttpsServer first;
  ScriptedHttpsServer other_port;
  ScriptedAnswer landing;
  landing.body = "landed";
  first.answer("/landing", landing);
  other_port.answer("/landing", landing);
  struct Case {
    const char* name;
    std::string target;
    // The server expected to get the redirected request; in the first case it is the redirecting
    // server itself, reached under another name.
    ScriptedHttpsServer* receiver;
  };
  const Case cases[] = {
      {"other host name, same port", first.base_url("127.0.0.1") + "/landing", &first},
      {"same host name, other port", other_port.base_url() + "/landing", &other_port},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    first.answer("/go", redirect_to(c.target, 307));
    HttpClient client(trusting(first));
    auto response = fetch(client, first.base_url() + "/go", kAuthorizedHeaders);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result, HttpResult::Success);
    EXPECT_EQ(body_text(*response), "landed");
    auto at_first = first.requests();
    // Searched from the back, because the first server records the requests of both cases and the
    // latest /go belongs to the current one.
    auto go = std::find_if(at_first.rbegin(), at_first.rend(), [](const auto& r) { return r.path == "/go"; });
    ASSERT_NE(go, at_first.rend());
    // The token must be present on the first request, or its absence after the redirect would
    // prove nothing.
    EXPECT_EQ(go->header("Authorization"), "Bearer secret-token");
    auto received = c.receiver->requests();
    ASSERT_FALSE(received.empty());
    const auto& landed = received.back();
    ASSERT_EQ(landed.path, "/landing");
    EXPECT_FALSE(landed.has_header("Authorization"));
    EXPECT_EQ(landed.header("X-Trace"), "7");  // only the token is held back
  }
}

// After 302 and 303 a POST continues as a GET without a body; 307 and 308 repeat the method and
// the body as they were.
TEST(HttpClientRedirects, MethodAndBodyFollowTheRedirectKind) {
  struct Case {
    int status;
    const char* method_after;
    const char* body_after;
  };
  const Case cases[] = {
      {303, "GET", ""},
      {302, "GET", ""},
      {307, "POST", R"({"a":1})"},
      {308, "POST", R"({"a":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // A new server for each case keeps the count below at two, the submit and the redirected
    // request.
    ScriptedHttpsServer server;
    server.answer("/submit", redirect_to("/result", c.status));
    server.answer("/result", ScriptedAnswer{});
    HttpClient client(trusting(server));
    auto response = fetch(client, server.base_url() + "/submit", {"Content-Type: application/json"}, "POST",
                          R"({"a":1})");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result, HttpResult::Success);
    auto received = server.requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].method, c.method_after);
    EXPECT_EQ(received[1].body, c.body_after);
  }
}

// Each answer takes 0.6 seconds, below the limit of 1.0, but the two together take at least 1.2. A
// limit that started again at each redirect would let this request succeed.
TEST(HttpClientRedirects, TimeLimitCoversTheWholeChain) {
  ScriptedHttpsServer server;
  ScriptedAnswer slow_redirect = redirect_to("/slow-target");
  slow_redirect.delay = std::chrono::milliseconds(600);
  server.answer("/start", slow_redirect);
  ScriptedAnswer slow_target;
  slow_target.delay = std::chrono::milliseconds(600);
  server.answer("/slow-target", slow_target);
  engine::HttpClientOptions options = trusting(server);
  // Each hop fits with room for a slow handshake, both together never do.
  options.timeout_seconds = 1.0;
  HttpClient client(options);
  auto response = fetch(client, server.base_url() + "/start");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Timeout);
}

}  // namespace

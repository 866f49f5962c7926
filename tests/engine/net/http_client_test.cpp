/*
 * Runs HttpClient against local servers whose answers are scripted per path, and checks both the
 * response the client reports and the requests the server saw. A typical test scripts an answer,
 * builds a client that accepts the server's certificate, runs one request through fetch, then
 * compares. A request that cannot start is reported by the return value of request(), while a
 * transfer that fails later arrives as a response with its own result. Progress happens only
 * through polling, so tests that watch the callback, the busy state or poll_all itself install
 * their own callback and poll by hand, up to a 20 second cap.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/net/http_test_helpers.h"
#include "tests/support/refusing_port.h"
#include "tests/support/scripted_https_server.h"

namespace {

using engine::HttpClient;
using engine::HttpResult;
using net_test::body_text;
using net_test::fetch;
using net_test::trusting;
using test_support::ScriptedAnswer;
using test_support::ScriptedHttpsServer;

TEST(HttpClient, PostDeliversStatusHeadersAndBodyAndSendsWhatItWasGiven) {
  ScriptedHttpsServer server;
  ASSERT_TRUE(server.started());
  ScriptedAnswer answer;
  answer.status = 201;
  answer.headers = {{"X-Thing", "yes"}, {"Content-Type", "application/json"}};
  answer.body = R"({"ok":true})";
  // The answer is scripted for the bare path while the request adds ?x=1. The target check further
  // down shows that the query still reaches the server.
  server.answer("/auth/login", answer);

  HttpClient client(trusting(server));
  auto response = fetch(client, server.base_url() + "/auth/login?x=1",
                        {"Accept: application/json", "Content-Type: application/json", "Authorization: Bearer t0k"},
                        "POST", R"({"email":"a@b.c"})");
  // Stops the test here when no response came, because the lines below dereference the optional.
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Success);
  EXPECT_EQ(response->raw_code, 0);
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(body_text(*response), R"({"ok":true})");
  EXPECT_NE(std::find(response->headers.begin(), response->headers.end(), "X-Thing: yes"), response->headers.end());
  // rfind with position 0 returns 0 only when the line begins with "HTTP/", so this requires that
  // the status line is kept out of the header list.
  for (const std::string& line : response->headers) EXPECT_NE(line.rfind("HTTP/", 0), 0u) << line;

  auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].target, "/auth/login?x=1");
  EXPECT_EQ(received[0].body, R"({"email":"a@b.c"})");
  EXPECT_EQ(received[0].header("Content-Type"), "application/json");
  EXPECT_EQ(received[0].header("Authorization"), "Bearer t0k");
  EXPECT_FALSE(client.busy());
}

// result describes the transport and status describes the server's answer. A 404 that arrives
// whole is therefore a Success, and its body is kept for the caller to read.
TEST(HttpClient, ErrorStatusIsACompletedRequestWithItsBody) {
  ScriptedHttpsServer server;
  ScriptedAnswer answer;
  answer.status = 404;
  answer.body = "<html>missing</html>";
  server.answer("/health", answer);
  HttpClient client(trusting(server));
  auto response = fetch(client, server.base_url() + "/health");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Success);
  EXPECT_EQ(response->status, 404);
  EXPECT_EQ(body_text(*response), "<html>missing</html>");
}

TEST(HttpClient, ChunkedBodyIsJoined) {
  ScriptedHttpsServer server;
  ScriptedAnswer answer;
  answer.chunked = true;
  // Two different halves make a lost, repeated or swapped stretch change the text, which 20000
  // equal letters would partly hide.
  answer.body = std::string(10000, 'a') + std::string(10000, 'b');
  server.answer("/big", answer);
  HttpClient client(trusting(server));
  auto response = fetch(client, server.base_url() + "/big");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Success);
  EXPECT_EQ(body_text(*response), answer.body);
}

TEST(HttpClient, LargeBodyArrivesWhole) {
  ScriptedHttpsServer server;
  ScriptedAnswer answer;
  answer.body.resize(24u << 20);
  // Multiplication binds tighter than the shift, so each byte is bits 24 to 31 of the product: i =
  // 0 gives 0x00 and i = 1 gives 0x9E. The varied pattern over 25165824 bytes lets a misplaced
  // piece show up, which a constant fill could not.
  for (std::size_t i = 0; i < answer.body.size(); ++i) answer.body[i] = static_cast<char>(i * 2654435761u >> 24);
  server.answer("/pack.zip", answer);
  HttpClient client(trusting(server));
  auto response = fetch(client, server.base_url() + "/pack.zip");
  ASSERT_TRUE(response);
  ASSERT_EQ(response->result, HttpResult::Success);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two 24 MiB strings.
  EXPECT_TRUE(body_text(*response) == answer.body);
}

// One row of the failure table. limits holds everything but the CA file, which the loop adds from
// the running server; expected is the client's own kind and expected_code is the raw code that
// must come with it.
struct FailureCase {
  const char* name;
  ScriptedAnswer answer;
  engine::HttpClientOptions limits;
  HttpResult expected;
  int expected_code;
};

// Starts from the five-byte body "hello" and applies edit last, so a case may replace the body
// too. edit is a plain function pointer, so the lambdas passed in cannot capture anything.
ScriptedAnswer with(void (*edit)(ScriptedAnswer&)) {
  ScriptedAnswer answer;
  answer.body = "hello";
  edit(answer);
  return answer;
}

// Leaves the other options at their defaults. No CA file is set here, so a caller that talks to
// the scripted HTTPS server must add it.
engine::HttpClientOptions limits(double timeout_seconds, std::size_t max_body) {
  engine::HttpClientOptions options;
  options.timeout_seconds = timeout_seconds;
  options.max_body_bytes = max_body;
  return options;
}

TEST(HttpClient, TransportFailuresReportTheirKindAndNoStatusOrBody) {
  // Each row forces one cause. The answer is delayed 3 s against a 0.3 s timeout, 50 bytes are
  // announced but 5 exist, "hello" is not valid gzip, and 5000 bytes meet a limit of 4096.
  const FailureCase cases[] = {
      {"stalled answer", with([](ScriptedAnswer& a) { a.delay = std::chrono::milliseconds(3000); }),
       limits(0.3, 1 << 20), HttpResult::Timeout, 28},
      {"hang-up without answer", with([](ScriptedAnswer& a) { a.close_without_answer = true; }),
       limits(10, 1 << 20), HttpResult::NoResponse, 52},
      {"body shorter than announced", with([](ScriptedAnswer& a) { a.announced_length = 50; }),
       limits(10, 1 << 20), HttpResult::ChunkedBodySizeMismatch, 18},
      {"broken gzip", with([](ScriptedAnswer& a) { a.headers = {{"Content-Encoding", "gzip"}}; }),
       limits(10, 1 << 20), HttpResult::BodyDecompressionFailed, 61},
      {"announced body over the limit", with([](ScriptedAnswer& a) { a.body = std::string(5000, 'x'); }),
       limits(10, 4096), HttpResult::BodySizeLimitExceeded, 63},
      {"chunked body over the limit",
       with([](ScriptedAnswer& a) {
         // A chunked answer announces no total length, so the limit has to be noticed while the
         // bytes arrive. The row before covers the case where the length is known up front.
         a.body = std::string(5000, 'x');
         a.chunked = true;
       }),
       limits(10, 4096), HttpResult::BodySizeLimitExceeded, 63},
  };
  ScriptedHttpsServer server;
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.answer("/case", c.answer);
    // Copied because the table is const and the CA path comes from the server, which is created
    // after the table.
    engine::HttpClientOptions options = c.limits;
    options.extra_ca_file = server.ca_file();
    HttpClient client(options);
    auto response = fetch(client, server.base_url() + "/case");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result, c.expected);
    EXPECT_EQ(response->raw_code, c.expected_code);
    // Status and body must be blank even when the server did send part of an answer, as in the
    // short body case, so a caller cannot mistake a fragment for a result.
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(response->body.empty());
    EXPECT_FALSE(client.busy());
  }
}

// The limit is inclusive: 4096 bytes pass with a limit of 4096, while the failure table shows 5000
// being refused. Chunked sending makes this check the running count.
TEST(HttpClient, BodyExactlyAtTheLimitIsDelivered) {
  ScriptedHttpsServer server;
  ScriptedAnswer answer;
  answer.body = std::string(4096, 'x');
  answer.chunked = true;
  server.answer("/case", answer);
  engine::HttpClientOptions options = limits(10, 4096);
  options.extra_ca_file = server.ca_file();
  HttpClient client(options);
  auto response = fetch(client, server.base_url() + "/case");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Success);
  EXPECT_EQ(response->body.size(), 4096u);
}

TEST(HttpClient, LoweredTimeoutAppliesToTheNextRequest) {
  ScriptedHttpsServer server;
  ScriptedAnswer slow;
  slow.delay = std::chrono::milliseconds(3000);
  server.answer("/slow", slow);
  HttpClient client(trusting(server));
  // Changed after construction and before the request, so the new value must be picked up when the
  // request starts. The answer comes after 3 s, far beyond 0.2 s.
  client.set_timeout_seconds(0.2);
  auto response = fetch(client, server.base_url() + "/slow");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Timeout);
}

TEST(HttpClient, RefusedConnectionCannotConnect) {
  test_support::RefusingPort refusing;
  ASSERT_NE(refusing.port(), 0);
  // Default options are enough because the connection is refused before any certificate is looked
  // at.
  HttpClient client;
  auto response = fetch(client, "https://127.0.0.1:" + std::to_string(refusing.port()) + "/health");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::CantConnect);
  EXPECT_EQ(response->raw_code, 7);
  EXPECT_EQ(response->status, 0);
}

// A request made while another is in flight is turned away with StartBusy; it is neither queued
// nor allowed to disturb the first one. The server seeing a single request, for /first, confirms
// both.
TEST(HttpClient, SecondRequestWhileBusyIsRefusedAndTheFirstCompletes) {
  ScriptedHttpsServer server;
  ScriptedAnswer slow;
  slow.delay = std::chrono::milliseconds(200);
  slow.body = "first";
  server.answer("/first", slow);
  HttpClient client(trusting(server));
  std::vector<std::string> bodies;
  // Polled by hand below, since fetch would install its own callback in place of this one and wait
  // for the end before a second request could be tried.
  client.set_on_completed([&](const engine::HttpResponse& r) { bodies.push_back(body_text(r)); });
  ASSERT_EQ(client.request(server.base_url() + "/first", {}, "GET", ""), 0);
  EXPECT_TRUE(client.busy());
  EXPECT_EQ(client.request(server.base_url() + "/second", {}, "GET", ""), HttpClient::StartBusy);
  std::optional<engine::HttpResponse> unused;
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (client.busy() && std::chrono::steady_clock::now() < cap) client.poll();
  EXPECT_EQ(bodies, std::vector<std::string>{"first"});
  auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].path, "/first");
}

// No server runs here: each refusal must come straight from request(), and the client must not be
// left busy by it.
TEST(HttpClient, RequestsThatCannotStartSayWhyAndLeaveTheClientFree) {
  struct StartCase {
    const char* url;
    std::vector<std::string> headers;
    const char* method;
    bool allow_plain_loopback;
    int expected;
  };
  // The loopback permission covers only plain http to a loopback host, so example.com and ftp are
  // refused even with it on. Method names must be upper case, and line breaks in a method or
  // header are refused because they would add extra lines to the request.
  const StartCase cases[] = {
      {"not a url", {}, "GET", false, HttpClient::StartBadUrl},
      {"https://", {}, "GET", false, HttpClient::StartBadUrl},
      {"http://localhost:9/x", {}, "GET", false, HttpClient::StartNotHttps},
      {"http://example.com/x", {}, "GET", true, HttpClient::StartNotHttps},
      {"ftp://localhost/x", {}, "GET", true, HttpClient::StartNotHttps},
      {"https://localhost/x", {}, "get", false, HttpClient::StartBadMethod},
      {"https://localhost/x", {}, "GET /y HTTP/1.1\r\nX:", false, HttpClient::StartBadMethod},
      {"https://localhost/x", {"X-A: 1\r\nX-Injected: 2"}, "GET", false, HttpClient::StartBadHeader},
      {"https://localhost/x", {"no colon"}, "GET", false, HttpClient::StartBadHeader},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.url);
    engine::HttpClientOptions options;
    options.allow_plain_http_loopback = c.allow_plain_loopback;
    HttpClient client(options);
    EXPECT_EQ(client.request(c.url, c.headers, c.method, ""), c.expected);
    EXPECT_FALSE(client.busy());
  }
}

TEST(HttpClient, PlainHttpReachesLoopbackOnlyWhenAllowed) {
  // The null certificate goes with plain mode, where there is no TLS handshake to present one.
  ScriptedHttpsServer server({ScriptedHttpsServer::Mode::PlainHttp, nullptr});
  ScriptedAnswer answer;
  answer.body = "plain";
  server.answer("/health", answer);
  engine::HttpClientOptions options;
  options.allow_plain_http_loopback = true;
  HttpClient client(options);
  auto response = fetch(client, server.base_url() + "/health");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->result, HttpResult::Success);
  EXPECT_EQ(body_text(*response), "plain");

  // A default client must refuse the same address. The count staying at 1 shows that its request
  // never reached the server.
  HttpClient strict;
  EXPECT_EQ(strict.request(server.base_url() + "/health", {}, "GET", ""), HttpClient::StartNotHttps);
  EXPECT_EQ(server.request_count(), 1u);
}

TEST(HttpClient, CompletionMayStartTheNextRequest) {
  ScriptedHttpsServer server;
  server.answer("/one", ScriptedAnswer{});
  server.answer("/two", ScriptedAnswer{});
  HttpClient client(trusting(server));
  std::vector<long> statuses;
  // Starts at -1 so that a callback that never ran cannot be confused with 0, the value for a
  // started request.
  int started_from_callback = -1;
  client.set_on_completed([&](const engine::HttpResponse& r) {
    statuses.push_back(r.status);
    // The client must already count as free when the callback runs, or this call would return
    // StartBusy. The size check keeps the second completion from starting a third request.
    if (statuses.size() == 1) started_from_callback = client.request(server.base_url() + "/two", {}, "GET", "");
  });
  ASSERT_EQ(client.request(server.base_url() + "/one", {}, "GET", ""), 0);
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (statuses.size() < 2 && std::chrono::steady_clock::now() < cap) client.poll();
  EXPECT_EQ(started_from_callback, 0);
  EXPECT_EQ(statuses, (std::vector<long>{200, 200}));
  EXPECT_EQ(server.request_count(), 2u);
}

TEST(HttpClient, IdlePollNeverCallsBackAndACompletionIsDeliveredOnce) {
  ScriptedHttpsServer server;
  server.answer("/once", ScriptedAnswer{});
  HttpClient client(trusting(server));
  int calls = 0;
  client.set_on_completed([&](const engine::HttpResponse&) { ++calls; });
  // Polling with nothing in flight must stay silent. The same number of polls after the completion
  // would expose a second delivery, which would raise calls to 2.
  for (int i = 0; i < 1000; ++i) client.poll();
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(client.request(server.base_url() + "/once", {}, "GET", ""), 0);
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (client.busy() && std::chrono::steady_clock::now() < cap) client.poll();
  for (int i = 0; i < 1000; ++i) client.poll();
  EXPECT_EQ(calls, 1);
}

TEST(HttpClient, PollAllDrivesEveryLiveClient) {
  ScriptedHttpsServer server;
  server.answer("/a", ScriptedAnswer{});
  server.answer("/b", ScriptedAnswer{});
  HttpClient first(trusting(server));
  HttpClient second(trusting(server));
  int done = 0;
  // Adds 1 only for status 200. Any other outcome leaves done below 2, so the loop runs to its cap
  // and the final check fails.
  first.set_on_completed([&](const engine::HttpResponse& r) { done += r.status == 200; });
  second.set_on_completed([&](const engine::HttpResponse& r) { done += r.status == 200; });
  ASSERT_EQ(first.request(server.base_url() + "/a", {}, "GET", ""), 0);
  ASSERT_EQ(second.request(server.base_url() + "/b", {}, "GET", ""), 0);
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (done < 2 && std::chrono::steady_clock::now() < cap) HttpClient::poll_all();
  EXPECT_EQ(done, 2);
}

// Destroying the client is the way to cancel here. The flag lives outside the inner scope, so a
// late callback would still have a valid variable to write to and would be caught.
TEST(HttpClient, DestroyingABusyClientCancelsWithoutCallingBack) {
  ScriptedHttpsServer server;
  ScriptedAnswer slow;
  slow.delay = std::chrono::milliseconds(300);
  server.answer("/slow", slow);
  bool called = false;
  {
    HttpClient client(trusting(server));
    client.set_on_completed([&](const engine::HttpResponse&) { called = true; });
    ASSERT_EQ(client.request(server.base_url() + "/slow", {}, "GET", ""), 0);
    // Lets the transfer get under way before the client is destroyed at the end of the scope.
    for (int i = 0; i < 50; ++i) client.poll();
  }
  // Polls for 500 ms, longer than the 300 ms delay, so the moment the answer would have arrived
  // passes while poll_all is still running.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) HttpClient::poll_all();
  EXPECT_FALSE(called);
}

TEST(HttpClient, CurlCodesWithoutALoopbackScenarioMapToTheirKinds) {
  // Several codes may share one kind: 35, 58 and 77 all become TlsHandshakeError. A number the
  // mapping does not know, such as 9999, must fall back to Other.
  const std::pair<int, HttpResult> cases[] = {
      {6, HttpResult::CantResolve},       {35, HttpResult::TlsHandshakeError},
      {58, HttpResult::TlsHandshakeError}, {77, HttpResult::TlsHandshakeError},
      {55, HttpResult::ConnectionError},  {56, HttpResult::ConnectionError},
      {3, HttpResult::RequestFailed},     {47, HttpResult::RedirectLimitReached},
      {0, HttpResult::Success},           {9999, HttpResult::Other},
  };
  for (auto [code, kind] : cases) EXPECT_EQ(engine::http_result_from_curl_code(code), kind) << code;
}

}  // namespace

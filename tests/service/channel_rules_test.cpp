// The request channel's pure rules: URL forms, percent-encoding, headers,
// the excerpt, the fallback test and the result-kind texts.
#include <gtest/gtest.h>

#include "engine/net/http_client.h"
#include "src/main.h"

namespace {

// Exercises the request channel's helper functions on a bare Main node, without the booted game
// and silent port that the fixture-based tests use. Each test takes its own node from here and
// sets public members such as the route mode or token directly before calling a helper. Table
// tests share one node across rows, so they assign the mode anew for each row. The last test
// relies on the node having no HTTP client, which makes a request stop before anything is
// recorded.
std::shared_ptr<Main> make_main(const std::string& base = "https://h.example/wendlass/api/v1") {
  auto m = engine::make_node<Main>();
  m->WL_API_BASE = base;
  return m;
}

TEST(WlChannelRules, BuildsCleanAndQueryUrls) {
  struct Row {
    bool query_mode;
    const char* route;
    const char* url;
  };
  // Clean mode joins base and route, adding a missing slash. Query mode percent-encodes the path
  // into the route parameter and appends the original query after an ampersand. That query is
  // copied as it stands: "a%20b" must not become "a%2520b". An empty query, as in "/packs?",
  // leaves no dangling ampersand.
  const Row rows[] = {
      {false, "/health", "https://h.example/wendlass/api/v1/health"},
      {false, "me/library", "https://h.example/wendlass/api/v1/me/library"},
      {false, "/save?app_slug=spindrel", "https://h.example/wendlass/api/v1/save?app_slug=spindrel"},
      {true, "/save?app_slug=spindrel", "https://h.example/wendlass/api/v1/index.php?route=%2Fsave&app_slug=spindrel"},
      {true, "/me/library", "https://h.example/wendlass/api/v1/index.php?route=%2Fme%2Flibrary"},
      {true, "health", "https://h.example/wendlass/api/v1/index.php?route=%2Fhealth"},
      {true, "/download/pack?slug=a%20b&x=1", "https://h.example/wendlass/api/v1/index.php?route=%2Fdownload%2Fpack&slug=a%20b&x=1"},
      {true, "/packs?", "https://h.example/wendlass/api/v1/index.php?route=%2Fpacks"},
  };
  auto m = make_main();
  for (const Row& row : rows) {
    m->wl_use_query_routes = row.query_mode;
    EXPECT_EQ(m->_wl_build_url(row.route), row.url) << row.route;
  }
  m->wl_use_query_routes = false;
  EXPECT_EQ(m->_wl_route_mode_label(), "clean URL");
  m->wl_use_query_routes = true;
  EXPECT_EQ(m->_wl_route_mode_label(), "index.php fallback");
}

TEST(WlChannelRules, PercentEncodesAllButTheUnreservedSet) {
  EXPECT_EQ(Main::_wl_percent_encode("AZaz09-._~"), "AZaz09-._~");
  // A space becomes %20, not a plus sign, and a real plus becomes %2B, so the two stay distinct
  // when decoded.
  EXPECT_EQ(Main::_wl_percent_encode("a b/c?d&e=f+g"), "a%20b%2Fc%3Fd%26e%3Df%2Bg");
  EXPECT_EQ(Main::_wl_percent_encode("\xC3\xA9"), "%C3%A9");  // é as UTF-8 bytes, upper-case hex
  EXPECT_EQ(Main::_wl_percent_encode(""), "");
}

TEST(WlChannelRules, HeadersInOrderWithBodyAndTokenOnlyWhenNeeded) {
  auto m = make_main();
  // With no body and no token only the two general headers appear. The second call supplies both
  // and gains a line for each; comparing vectors fixes the order too.
  EXPECT_EQ(m->_wl_headers(false), (std::vector<std::string>{"Accept: application/json",
                                                            "User-Agent: WendlassTarrow/spindrel"}));
  m->wl_token = "tok123";
  EXPECT_EQ(m->_wl_headers(true),
            (std::vector<std::string>{"Accept: application/json", "User-Agent: WendlassTarrow/spindrel",
                                      "Content-Type: application/json", "Authorization: Bearer tok123"}));
}

TEST(WlChannelRules, ExcerptFlattensTrimsAndCuts) {
  auto m = make_main();
  // The carriage return and the line feed each become one space, which is why two remain between
  // the letters. Outer white space is then trimmed.
  EXPECT_EQ(m->_wl_excerpt("  a\r\nb\n "), "a  b");
  const std::string long_text(300, 'x');
  // The dots come on top of the limit, so 300 characters shrink to 223. A text of exactly 220 is
  // left whole.
  EXPECT_EQ(m->_wl_excerpt(long_text), std::string(220, 'x') + "...");
  EXPECT_EQ(m->_wl_excerpt(std::string(220, 'y')), std::string(220, 'y'));
  EXPECT_EQ(m->_wl_excerpt("abcdef", 3), "abc...");
  // Characters, not bytes: two-byte letters are never split.
  EXPECT_EQ(m->_wl_excerpt("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");
}

TEST(WlChannelRules, FallbackTestTable) {
  struct Row {
    bool query_mode;
    int code;
    const char* body;
    const char* tag;
    bool retry;
  };
  // In clean mode a 404 or 405 retries whatever the body, and so does a success code whose body is
  // not a JSON object: HTML, nothing, or an array. White space before the object is tolerated, and
  // a pack download may be binary. The 500 and 401 rows are final answers. In query mode the same
  // 404 and HTML cases give no retry, so the fallback cannot repeat itself.
  const Row rows[] = {
      {false, 404, "{\"error\":\"x\"}", "health", true},
      {false, 405, "", "login", true},
      {false, 404, "", "download_pack", true},
      {false, 200, "<html></html>", "health", true},
      {false, 204, "", "health", true},
      {false, 200, "[1,2]", "library", true},
      {false, 200, "  \n{\"ok\":true}", "health", false},
      {false, 200, "PK\x03\x04", "download_pack", false},
      {false, 500, "<html>", "health", false},
      {false, 401, "{}", "library", false},
      {true, 404, "", "health", false},
      {true, 200, "<html>", "health", false},
  };
  auto m = make_main();
  for (const Row& row : rows) {
    // Set before each call because the verdict depends on the mode as well as on the arguments.
    m->wl_use_query_routes = row.query_mode;
    EXPECT_EQ(m->_wl_should_retry_with_query_route(row.code, row.body, row.tag), row.retry)
        << row.code << " " << row.body << " " << row.tag << " query=" << row.query_mode;
  }
}

TEST(WlChannelRules, ResultKindTexts) {
  using R = engine::HttpResult;
  const std::pair<R, const char*> rows[] = {
      {R::Success, "Success"},
      {R::ChunkedBodySizeMismatch, "Download size mismatch"},
      {R::CantConnect, "Cannot connect to server"},
      {R::CantResolve, "DNS lookup failed"},
      {R::ConnectionError, "Connection error"},
      {R::TlsHandshakeError, "SSL/TLS handshake failed"},
      {R::NoResponse, "No response from server"},
      {R::BodySizeLimitExceeded, "Response too large"},
      {R::BodyDecompressionFailed, "Response decompression failed"},
      {R::RequestFailed, "Request failed"},
      {R::DownloadFileCantOpen, "Cannot open download file"},
      {R::DownloadFileWriteError, "Cannot write download file"},
      {R::RedirectLimitReached, "Too many redirects"},
      {R::Timeout, "Request timed out"},
  };
  auto m = make_main();
  for (const auto& [kind, text] : rows) EXPECT_EQ(m->_wl_result_to_text(kind), text);
  // A kind without its own text shows the numeric code from the second argument, which the calls
  // above could leave out.
  EXPECT_EQ(m->_wl_result_to_text(R::Other, 99), "Network error 99");
}

TEST(WlChannelRules, RequestWithoutFacilityIsRefusedAndRecordsNothing) {
  auto m = make_main();
  m->_wl_request("/health", "GET", engine::Json::object(), "health");
  // An empty tag matters beyond this call: one left set would make later requests be refused as
  // already running.
  EXPECT_EQ(m->wl_pending_request, "");
  EXPECT_EQ(m->wl_last_route, "");
  EXPECT_EQ(m->wl_last_url, "");
  EXPECT_EQ(m->wl_last_status, "Offline/local mode");
}

}  // namespace

// The channel against a scripted server that gives the answers a correct
// Wendlass never gives: route fallbacks, pages that are not JSON, errors in
// both route modes, refused credentials and transport failures.
#include <sys/stat.h>

#include "engine/net/http_client.h"
#include "tests/service/service_fixture.h"
#include "tests/support/refusing_port.h"
#include "tests/support/scripted_https_server.h"

namespace {

using test_support::ScriptedAnswer;
using test_support::ScriptedHttpsServer;

// Path prefix that the scripted answers and the URL checks of WlScripted share, so what is
// registered and what the client is pointed at cannot drift apart.
const char* kApi = "/wendlass/api/v1";

// The body goes out exactly as given and is not checked, so a caller can pair the JSON content
// type with an error object or an empty one. The WlTransport tests further down use it too.
ScriptedAnswer json_answer(int status, const std::string& body) {
  ScriptedAnswer a;
  a.status = status;
  a.headers = {{"Content-Type", "application/json"}};
  a.body = body;
  return a;
}


// Each test registers answers by path on its own HTTPS server, boots the game against it, and then
// compares the game's wl_ state and message with the requests the server recorded. Answers for the
// first request have to be registered before boot(), because that request starts on its own.
class WlScripted : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    server = std::make_unique<ScriptedHttpsServer>();
    ASSERT_TRUE(server->started());
    // Has to run before boot(), and needs the server up already because its base URL and CA file
    // are passed on here.
    point_at(server->base_url() + kApi, server->ca_file());
  }
  // An account file as a signed-in player leaves it (no protected storage in tests).
  void write_account(bool query_routes, const std::string& token = "tok-1") {
    // With the default token the game starts signed in, and its first request is the library sync
    // instead of the health check.
    engine::Json account = {{"token", token}, {"email", "p@x.org"}, {"display_name", "P"},
                            {"use_query_routes", query_routes}, {"saved_at", "2024-01-01T00:00:00"}};
    ASSERT_TRUE(engine::files::write_atomic(Main::WL_ACCOUNT_PATH, engine::dump_json_tabs(account)));
  }
  // Frames until `done` holds; false after `seconds`.
  template <class Pred>
  bool frames_until(Pred done, double seconds = 10) {
    // The predicate is tested after each frame, so a short-lived state can be caught before later
    // frames replace it. The short sleep gives the network real time to make progress between
    // frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      frames(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // The clean URL form; `rest` brings its own leading slash, as in url("/health").
  std::string url(const std::string& rest) const { return server->base_url() + kApi + rest; }

  // SetUp() replaces the server, so tests that loop over rows by calling TearDown() and SetUp()
  // begin each row with an empty request log.
  std::unique_ptr<ScriptedHttpsServer> server;
};

TEST_F(WlScripted, HealthCheckConnectsInCleanUrlMode) {
  server->answer(std::string(kApi) + "/health", json_answer(200, "{\"ok\":true}"));
  boot(1);
  // Checked straight after the first frame, while the request is still in flight; wait_idle()
  // would let the final status overwrite this one.
  EXPECT_EQ(game->wl_pending_request, "health");
  EXPECT_EQ(game->wl_last_status, "Connecting: health");
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_status, "Connected to Wendlass (clean URL)");
  EXPECT_EQ(game->wl_last_http_code, 200);
  EXPECT_EQ(game->wl_last_url, url("/health"));
  EXPECT_EQ(game->wl_last_response_excerpt, "{\"ok\":true}");
  EXPECT_EQ(message(), "Wendlass connected.");
  auto got = server->requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "GET");
  EXPECT_EQ(got[0].header("Accept"), "application/json");
  EXPECT_EQ(got[0].header("User-Agent"), "WendlassTarrow/spindrel");
  // No account file exists, so there is no token to send, and a GET without a body names no
  // content type.
  EXPECT_FALSE(got[0].has_header("Authorization"));
  EXPECT_FALSE(got[0].has_header("Content-Type"));
}

// 404 or 405 in clean URL mode: the mode switches for good, the account file
// records it, and the same request goes to the query route URL.
TEST_F(WlScripted, NotFoundOrNotAllowedSwitchesToQueryRoutesAndRepeatsTheRequest) {
  for (int code : {404, 405}) {
    SCOPED_TRACE(code);
    // The switch to query routes is permanent and saved, so the second code needs a fresh game and
    // server to begin in clean URL mode again.
    TearDown();
    SetUp();
    server->answer(std::string(kApi) + "/health", json_answer(code, "{\"error\":\"no route\"}"));
    ScriptedAnswer fallback = json_answer(200, "{\"ok\":true}");
    // Holds the repeated request in flight for 300 ms, so the retry message, the pending tag and
    // the account file can be checked before its answer changes the status.
    fallback.delay = std::chrono::milliseconds(300);
    server->answer(std::string(kApi) + "/index.php", fallback);
    boot(1);
    ASSERT_TRUE(frames_until([&] { return game->wl_use_query_routes; }));
    const std::string retry = "API route returned HTTP " + std::to_string(code) + ". Retrying with index.php route mode.";
    EXPECT_EQ(message(), retry);
    EXPECT_EQ(game->wl_pending_request, "health");
    EXPECT_EQ(game->wl_last_status, "Connecting: health");
    // Read while the retry is still waiting: the new mode is saved when the switch happens, not
    // when the retry succeeds.
    engine::Json account = account_file();
    ASSERT_TRUE(account.is_object());
    EXPECT_EQ(account["use_query_routes"], true);
    ASSERT_TRUE(wait_idle());
    EXPECT_EQ(game->wl_last_status, "Connected to Wendlass (index.php fallback)");
    auto got = server->requests();
    ASSERT_EQ(got.size(), 2u);
    // got[0] is the clean URL attempt. The route travels as a query value, so the slash of
    // "/health" is encoded as %2F.
    EXPECT_EQ(got[1].target, std::string(kApi) + "/index.php?route=%2Fhealth");
  }
}

TEST_F(WlScripted, SwitchRepeatsMethodBodyAndTag) {
  server->answer(std::string(kApi) + "/health", json_answer(200, "{\"ok\":true}"));
  boot(1);
  ASSERT_TRUE(wait_idle());
  // Registered only after the health check succeeded, so the game is still in clean URL mode and
  // the login itself is what triggers the switch.
  server->answer(std::string(kApi) + "/auth/login", json_answer(405, "{}"));
  server->answer(std::string(kApi) + "/index.php",
                json_answer(200, "{\"token\":\"T-9\",\"user\":{\"email\":\"a@b.c\",\"display_name\":\"Ann\"}}"));
  // A fixed id makes the whole request body predictable, so it can be compared with a literal
  // below.
  game->wl_device_id = "dev-1";
  auto email = engine::make_node<engine::LineEdit>();
  email->text = " a@b.c ";
  auto password = engine::make_node<engine::LineEdit>();
  password->text = "secret pw";
  game->_wl_login_from_fields(email.get(), password.get());
  ASSERT_TRUE(frames_until([&] { return !game->wl_token.empty(); }));
  auto got = server->requests();
  // Health, the refused login and its repeat make three. More may follow, because signing in can
  // start further requests.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[1].method, "POST");
  EXPECT_EQ(got[2].method, "POST");
  EXPECT_EQ(got[2].target, std::string(kApi) + "/index.php?route=%2Fauth%2Flogin");
  EXPECT_EQ(got[1].body, got[2].body);
  EXPECT_EQ(got[2].body,
            "{\"device_id\":\"dev-1\",\"device_name\":\"Linux\",\"email\":\"a@b.c\",\"password\":\"secret pw\"}");
  EXPECT_EQ(got[2].header("Content-Type"), "application/json");
  EXPECT_EQ(game->wl_display_name, "Ann");
}

// Answers that are not JSON objects: the reason of the switch, and what query
// route mode makes of the same answer.
TEST_F(WlScripted, NonObjectAnswersInBothModes) {
  // A 2xx answer whose text does not begin like an object is reported by its code, while a broken
  // object or a 500 page is reported as non-JSON. The body is the same for both modes in each row.
  struct Row {
    int code;
    const char* body;
    const char* reason;  // in clean URL mode
  };
  const Row rows[] = {
      {200, "<html>Welcome</html>", "API route returned HTTP 200"},
      {200, "[1,2,3]", "API route returned HTTP 200"},
      {201, "", "API route returned HTTP 201"},
      {200, "{not json", "Server returned non-JSON"},
      {500, "<html>Internal error</html>", "Server returned non-JSON"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.body) + " " + std::to_string(row.code));
    TearDown();
    SetUp();
    ScriptedAnswer answer;
    answer.status = row.code;
    answer.body = row.body;
    server->answer(std::string(kApi) + "/health", answer);
    ScriptedAnswer fallback = answer;
    // Keeps the repeat from finishing before the switch message is read; its own answer then
    // replaces that message.
    fallback.delay = std::chrono::milliseconds(300);
    server->answer(std::string(kApi) + "/index.php", fallback);
    boot(1);
    ASSERT_TRUE(frames_until([&] { return game->wl_use_query_routes; }));
    EXPECT_EQ(message(), std::string(row.reason) + ". Retrying with index.php route mode.");
    ASSERT_TRUE(wait_idle());
    // The same answer in query route mode is a bad response, not another switch.
    EXPECT_EQ(server->request_count(), 2u);
    // The excerpt comes from the game's own helper, so this pins the wording around it and not how
    // the text is shortened.
    EXPECT_EQ(game->wl_last_status,
              "Bad server response: HTTP " + std::to_string(row.code) + " \u2014 " + game->_wl_excerpt(row.body));
    EXPECT_EQ(message(), "Bad server response. Open Account for details.");
    EXPECT_EQ(game->wl_last_http_code, row.code);
  }
}

TEST_F(WlScripted, QueryModeNotFoundIsAnErrorNotARetry) {
  // Starts in query route mode with an empty token, so no earlier switch is involved and the
  // single request goes straight to index.php.
  write_account(true, "");
  server->answer(std::string(kApi) + "/index.php", json_answer(404, "{\"error\":\"Unknown route\"}"));
  boot(1);
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(server->request_count(), 1u);
  EXPECT_EQ(game->wl_last_status, "HTTP 404: Unknown route");
  EXPECT_EQ(message(), "HTTP 404: Unknown route");
}

TEST_F(WlScripted, OkAndErrorMembers) {
  struct Row {
    const char* body;
    const char* status;
  };
  // Error text counts unless "ok" is true, even with HTTP 200. A false "ok" without any error text
  // still passes as connected.
  const Row rows[] = {
      {"{\"ok\":false,\"error\":\"nope\"}", "HTTP 200: nope"},
      {"{\"ok\":false}", "Connected to Wendlass (clean URL)"},
      {"{\"ok\":true,\"error\":\"ignored\"}", "Connected to Wendlass (clean URL)"},
      {"{\"error\":\"bare error\"}", "HTTP 200: bare error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    TearDown();
    SetUp();
    server->answer(std::string(kApi) + "/health", json_answer(200, row.body));
    boot(1);
    ASSERT_TRUE(wait_idle());
    EXPECT_EQ(game->wl_last_status, row.status);
  }
}

// The "detail" member is not used, so the generic text stands in for the missing "error". A 503
// carrying a JSON object is a proper API answer and does not change the route mode.
TEST_F(WlScripted, ServerErrorWithJsonAndWithoutErrorText) {
  server->answer(std::string(kApi) + "/health", json_answer(503, "{\"detail\":\"down\"}"));
  boot(1);
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_status, "HTTP 503: Server error");
  EXPECT_FALSE(game->wl_use_query_routes);
}

// Unlike a 401, a 403 refuses only the request: the token survives and the server's error text is
// shown.
TEST_F(WlScripted, ForbiddenKeepsThePlayerSignedIn) {
  write_account(false);
  server->answer(std::string(kApi) + "/me/library", json_answer(403, "{\"error\":\"Not for you\"}"));
  boot(1);
  EXPECT_EQ(game->wl_pending_request, "library");
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_status, "HTTP 403: Not for you");
  EXPECT_EQ(message(), "HTTP 403: Not for you");
  EXPECT_EQ(game->wl_token, "tok-1");
  EXPECT_EQ(server->requests()[0].header("Authorization"), "Bearer tok-1");
}

TEST_F(WlScripted, UnauthorizedSignsOutAndLaterRequestsCarryNoToken) {
  write_account(false);
  server->answer(std::string(kApi) + "/me/library", json_answer(401, "{}"));
  // Serves the explicit health check below, which is sent only to look at its headers after the
  // sign-out.
  server->answer(std::string(kApi) + "/health", json_answer(200, "{\"ok\":true}"));
  boot(1);
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_token, "");
  EXPECT_EQ(game->wl_email, "");
  EXPECT_EQ(game->wl_last_status, "Logged out; local mode");
  EXPECT_EQ(message(), "Logged out; local mode");
  // Signing out is written to disk as well, so the next start does not bring the refused token
  // back.
  engine::Json account = account_file();
  EXPECT_EQ(account["token"], "");
  EXPECT_EQ(account["email"], "");
  EXPECT_EQ(account["use_query_routes"], false);
  game->_wl_check_health();
  ASSERT_TRUE(wait_idle());
  auto got = server->requests();
  ASSERT_EQ(got.size(), 2u);
  // got[0] is the library request that was refused; got[1] is the later health check.
  EXPECT_FALSE(got[1].has_header("Authorization"));
}

TEST_F(WlScripted, TokenIsMaskedInTheExcerptAndTheFileIsOwnerOnly) {
  server->answer(std::string(kApi) + "/health", json_answer(200, "{\"ok\":true}"));
  server->answer(std::string(kApi) + "/auth/login",
                json_answer(200, "{\"token\":\"SECRET-TOKEN-77\",\"user\":{\"username\":\"pat\"}}"));
  // The token comes back under the name "echo", so hiding just a member called "token" would not
  // cover this answer.
  server->answer(std::string(kApi) + "/me/library", json_answer(200, "{\"owned_packs\":[],\"echo\":\"SECRET-TOKEN-77\"}"));
  server->answer(std::string(kApi) + "/packs", json_answer(200, "{\"packs\":[]}"));
  boot(1);
  ASSERT_TRUE(wait_idle());
  auto email = engine::make_node<engine::LineEdit>();
  email->text = "pat@x.org";
  auto password = engine::make_node<engine::LineEdit>();
  password->text = "pw";
  game->_wl_login_from_fields(email.get(), password.get());
  // Stops at the login answer, whose excerpt must keep the member name but not its value.
  ASSERT_TRUE(frames_until([&] { return !game->wl_token.empty(); }));
  EXPECT_EQ(game->wl_last_response_excerpt.find("SECRET-TOKEN-77"), std::string::npos);
  EXPECT_NE(game->wl_last_response_excerpt.find("token"), std::string::npos);
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_response_excerpt.find("SECRET-TOKEN-77"), std::string::npos);
  // The user object has no display_name, so the username is taken.
  EXPECT_EQ(game->wl_display_name, "pat");
  struct stat st {};
  ASSERT_EQ(::stat(engine::files::resolve(Main::WL_ACCOUNT_PATH).c_str(), &st), 0);
  // The mask leaves the permission bits; 0600 means read and write for the owner and nothing for
  // others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(WlScripted, DownloadAnsweredUnauthorizedDoesNotSignOut) {
  write_account(false);
  server->answer(std::string(kApi) + "/me/library",
                json_answer(200, "{\"owned_packs\":[{\"slug\":\"pack-a\"},{\"slug\":\"pack-b\"}]}"));
  // Registered without a query, this answers pack-a; pack-b has an entry with its full target
  // below.
  server->answer(std::string(kApi) + "/download/pack", json_answer(401, "{\"error\":\"expired\"}"));
  ScriptedAnswer slow_b = json_answer(401, "{\"error\":\"expired\"}");
  // Holds pack-b in flight for 400 ms while the state after pack-a's failure is checked.
  slow_b.delay = std::chrono::milliseconds(400);
  server->answer(std::string(kApi) + "/download/pack?slug=pack-b", slow_b);
  server->answer(std::string(kApi) + "/packs", json_answer(200, "{\"packs\":[]}"));
  boot(1);
  ASSERT_TRUE(frames_until([&] { return message() == "Pack download failed: HTTP 401"; }));
  EXPECT_EQ(game->wl_token, "tok-1");
  // The next queued download follows at once, and its start replaces the status.
  EXPECT_EQ(game->wl_pending_request, "download_pack");
  EXPECT_EQ(game->wl_pending_pack_slug, "pack-b");
  EXPECT_EQ(game->wl_last_status, "Connecting: download_pack");
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_status, "Pack download failed: HTTP 401 \u2014 {\"error\":\"expired\"}");
  auto got = server->requests();
  // The library and one attempt per pack: a refused download is neither repeated nor retried
  // through index.php.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].target, std::string(kApi) + "/download/pack?slug=pack-a");
  EXPECT_EQ(got[2].target, std::string(kApi) + "/download/pack?slug=pack-b");
  // wait_idle() also accepts a filled queue once the token is empty, so the queue is checked on
  // its own.
  EXPECT_TRUE(game->wl_download_queue.empty());
}

TEST_F(WlScripted, TimeoutWithALoweredLimit) {
  ScriptedAnswer slow = json_answer(200, "{\"ok\":true}");
  slow.delay = std::chrono::milliseconds(3000);
  server->answer(std::string(kApi) + "/health", slow);
  start_only();
  // The answer takes 3 seconds against a limit of 0.4, so the client gives up long before it
  // arrives, and well within the 10 seconds of wait_idle().
  game->wl_http->set_timeout_seconds(0.4);
  ASSERT_TRUE(wait_idle(10));
  EXPECT_EQ(game->wl_last_status, "Request timed out. URL: " + url("/health"));
  EXPECT_EQ(message(), "Request timed out");
  // No HTTP answer arrived, so there is no status code to report.
  EXPECT_EQ(game->wl_last_http_code, 0);
}

}  // namespace

// Transport failures need no scripted answers.
class WlTransport : public ServiceFixture {};

TEST_F(WlTransport, RefusedConnection) {
  // Held for the whole test, so no other process can start listening there.
  test_support::RefusingPort refusing;
  ASSERT_NE(refusing.port(), 0);
  const std::string base = "https://127.0.0.1:" + std::to_string(refusing.port()) + "/wendlass/api/v1";
  // An empty CA path removes the variable instead of setting it to an empty value.
  point_at(base, "");
  boot(1);
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_status, "Cannot connect to server. URL: " + base + "/health");
  EXPECT_EQ(message(), "Cannot connect to server");
  EXPECT_EQ(game->wl_last_http_code, 0);
}

TEST_F(WlTransport, UntrustedCertificateFailsTheHandshake) {
  test_support::ScriptedHttpsServer server;
  ASSERT_TRUE(server.started());
  // Would connect if it were reached; the request count of 0 below shows that the failure comes
  // before any HTTP is exchanged.
  server.answer("/wendlass/api/v1/health", json_answer(200, "{\"ok\":true}"));
  point_at(server.base_url() + "/wendlass/api/v1", "");  // the test CA is not trusted
  boot(1);
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_status, "SSL/TLS handshake failed. URL: " + server.base_url() + "/wendlass/api/v1/health");
  EXPECT_EQ(message(), "SSL/TLS handshake failed");
  EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(WlTransport, RequestThatCannotStartLeavesTheChannelFree) {
  point_at("http://example.invalid/wendlass/api/v1", "");  // plain HTTP is never sent
  boot(1);
  // A second attempt after the one made at start-up. The checks follow without waiting, because a
  // request that cannot start fails within the call.
  game->_wl_check_health();
  EXPECT_EQ(game->wl_pending_request, "");
  // rfind with position 0 tests for a prefix, leaving the reason after it open.
  EXPECT_EQ(game->wl_last_status.rfind("Request failed to start: ", 0), 0u);
  EXPECT_EQ(message(), game->wl_last_status);
  EXPECT_EQ(game->wl_last_url, "http://example.invalid/wendlass/api/v1/health");
}

// Both addressing forms reach every route, and 404/405 mean only "no such
// route" or "no such method": the game changes its addressing for good on them.
#include "support/service_fixture.hpp"

namespace wendlass_test {
namespace {

using nlohmann::json;

// Adds nothing to the fixture, but a type of its own gives these tests a separate suite name and
// instantiation.
class AddressingTest : public ServiceTest {};

TEST_P(AddressingTest, EveryRouteAnswersTheSameInBothForms) {
  // Every case sends this token, so the public routes must put up with one as well.
  const std::string token = register_account("router@example.org");
  struct Case {
    std::string method;
    std::string route;
    json body;  // null: no body
    long status;
  };
  // Each case runs twice, once per form, so it must answer the same both times. That is why the
  // sign-up uses a password that is too short: a valid one would give 201 and then 409. The save
  // is read before one is written, so an account without a save must also get 200.
  const Case cases[] = {
      {"GET", "/health", nullptr, 200},
      {"POST", "/auth/login", {{"email", "router@example.org"}, {"password", "correct horse"}}, 200},
      {"POST", "/auth/register", {{"email", "x@example.org"}, {"username", "x"}, {"password", "short"}}, 400},
      {"GET", "/me/library", nullptr, 200},
      {"GET", "/packs?app=spindrel", nullptr, 200},
      {"GET", "/save?app_slug=spindrel", nullptr, 200},
      {"POST", "/save", {{"app_slug", "spindrel"}, {"save", {{"level", 1}}}}, 200},
  };
  for (const Case& c : cases) {
    for (const std::string& url : {api(c.route), api_query_form(c.route)}) {
      std::vector<std::string> headers = {"Accept: application/json", "Authorization: Bearer " + token};
      if (!c.body.is_null()) headers.push_back("Content-Type: application/json");
      const HttpAnswer answer = client_.send(c.method, url, c.body.is_null() ? "" : c.body.dump(), headers);
      EXPECT_EQ(answer.status, c.status) << c.method << " " << url << ": " << answer.body;
      // ASSERT stops here because indexing a JSON array or string by name throws, which would hide
      // the body that caused it.
      ASSERT_TRUE(answer.json().is_object()) << url;
      EXPECT_EQ(answer.json()["ok"], c.status == 200) << url;
    }
  }
  // Besides reading back the stored save, this shows that a route's own parameter survives next to
  // the route parameter.
  EXPECT_EQ(client_.get(api_query_form("/save?app_slug=spindrel"), token).json()["save"], (json{{"level", 1}}));
  // Downloads stay out of the table because a successful one answers with an archive, not with a
  // JSON object holding "ok".
  const HttpAnswer download = client_.get(api_query_form("/download/pack?slug=starter-city-lights"), token);
  EXPECT_EQ(download.status, 200);
  EXPECT_TRUE(read_zip(download.body).opened);
  // A route given without its leading slash still finds it.
  EXPECT_EQ(client_.get(origin_ + "/wendlass/api/v1/index.php?route=health").status, 200);
  // HEAD is answered like GET.
  EXPECT_EQ(client_.send("HEAD", api("/health")).status, 200);
}

TEST_P(AddressingTest, OnlyPathsThatAreNoRouteAnswer404) {
  // Most entries are near misses: a trailing slash, other capitals, the first part of a real
  // route, another API version, and index.php with no route. Matching must therefore be exact.
  const std::vector<std::string> urls = {
      api("/nothing"),
      api(""),
      api("/health/"),
      api("/me"),
      api("/HEALTH"),
      origin_ + "/",
      origin_ + "/wendlass/api/v2/health",
      origin_ + "/wendlass/api/v1/index.php",
      api_query_form("/nothing"),
      api_query_form("/index.php"),
      api("/" + std::string(6000, 'a')),
  };
  for (const std::string& url : urls) {
    const HttpAnswer answer = client_.get(url);
    // Cutting the URL keeps the failure message readable for the path of 6000 letters.
    EXPECT_EQ(answer.status, 404) << url.substr(0, 120);
    EXPECT_EQ(answer.json()["ok"], false) << url.substr(0, 120);
    EXPECT_TRUE(answer.json()["error"].is_string()) << url.substr(0, 120);
  }
}

TEST_P(AddressingTest, OnlyMethodsARouteDoesNotTakeAnswer405) {
  // Every route here exists, so 404 would be wrong. HEAD is missing because it is answered like
  // GET.
  const std::pair<std::string, std::string> cases[] = {
      {"GET", "/auth/login"}, {"GET", "/auth/register"}, {"GET", "/auth/logout"}, {"POST", "/health"},
      {"PUT", "/save"},       {"DELETE", "/save"},       {"POST", "/packs"},       {"PATCH", "/me/library"},
      {"OPTIONS", "/download/pack"},
  };
  for (const auto& [method, route] : cases) {
    for (const std::string& url : {api(route), api_query_form(route)}) {
      // No token is sent although /save and /me/library need one, so the method must be judged
      // before the account; otherwise these would answer 401.
      const HttpAnswer answer = client_.send(method, url, method == "GET" || method == "OPTIONS" ? "" : "{}");
      EXPECT_EQ(answer.status, 405) << method << " " << url;
      EXPECT_EQ(answer.json()["ok"], false) << method << " " << url;
      // HTTP requires an Allow header with a 405. The lookup uses the lower-case name.
      EXPECT_TRUE(answer.headers.count("allow")) << method << " " << url;
    }
  }
}

TEST_P(AddressingTest, ErrorsOnExistingRoutesAreNever404Or405) {
  // Signed in, so that /save and /me/library get past the account check and fail on their
  // parameters instead of with 401.
  const std::string token = register_account("errors@example.org");
  const std::vector<std::string> routes = {
      "/download/pack?slug=missing", "/download/pack?slug=empty-pack", "/packs", "/packs?app=..",
      "/save",                       "/save?app_slug=nope",            "/me/library?app=%2E%2E",
  };
  for (const std::string& route : routes) {
    for (const std::string& url : {api(route), api_query_form(route)}) {
      const HttpAnswer answer = client_.get(url, token);
      // Either status will do, since the point is only that a client cannot mistake a refused
      // request for a missing route.
      EXPECT_TRUE(answer.status == 400 || answer.status == 403) << url << " answered " << answer.status;
      EXPECT_EQ(answer.json()["ok"], false) << url;
    }
  }
}

TEST_P(AddressingTest, TheAccessLogHoldsRoutesAndStatusesButNoSecrets) {
  const std::string password = "very secret words";
  const std::string token = register_account("logged@example.org", "", password);
  client_.post_json(api("/auth/login"), {{"email", "logged@example.org"}, {"password", password}});
  // Sent in the query form, yet expected in the log as plain "POST /save 200": the log names the
  // route, not the URL that was used.
  client_.post_json(api_query_form("/save"), {{"app_slug", "spindrel"}, {"save", {{"marker", "save-body-marker"}}}},
                    token);
  client_.get(api("/save?app_slug=spindrel"), token);
  service_.reset();  // flushes and closes the log

  const std::string log = read_file(dir_->path() / "access.log");
  EXPECT_NE(log.find("POST /auth/register 201"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /auth/login 200"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /save 200"), std::string::npos) << log;
  // The request carried ?app_slug=spindrel, so this text matches only if the query string is left
  // out of the log.
  EXPECT_NE(log.find("GET /save 200"), std::string::npos) << log;
  EXPECT_EQ(log.find(password), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
  EXPECT_EQ(log.find("save-body-marker"), std::string::npos);
  EXPECT_EQ(log.find("logged@example.org"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, AddressingTest, testing::Values(Backend::sqlite, Backend::postgres), backend_name);

} // namespace
} // namespace wendlass_test

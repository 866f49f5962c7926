// Accounts over HTTPS: sign-up, sign-in, rate limits, token expiry and revocation.
#include "support/service_fixture.hpp"

namespace wendlass_test {
namespace {

using nlohmann::json;

// Every TEST_P of this class runs once per backend named in the instantiation at the end of the
// file, so an expectation here has to hold for SQLite and PostgreSQL alike.
class AccountTest : public ServiceTest {
protected:
  // Asserts nothing and hands back the raw answer, so callers can use it for expected refusals
  // (403, 429) as well as for successes. The device members are fixed because no check here
  // depends on them.
  HttpAnswer login(const std::string& email, const std::string& password) {
    return client_.post_json(api("/auth/login"),
                             {{"email", email}, {"password", password}, {"device_id", "d"}, {"device_name", "Linux"}});
  }
};

TEST_P(AccountTest, RegisterSignsInAtOnceAndTheTokenOpensTheLibrary) {
  // The e-mail carries outer spaces and capitals so that the check on the answer proves trimming
  // and lower-casing. "eight ch" is exactly eight characters with its space; seven are refused in
  // RegisterRefusesBadFieldsWithAnErrorText, so this is the shortest accepted password.
  const HttpAnswer answer = client_.post_json(api("/auth/register"), {{"email", "  Ann.Lee@Example.org "},
                                                                      {"username", "ann_lee"},
                                                                      {"display_name", ""},
                                                                      {"birthdate", "2001-02-03"},
                                                                      {"password", "eight ch"},
                                                                      {"device_id", "spindrel-1-2"},
                                                                      {"device_name", "Linux"}});
  ASSERT_EQ(answer.status, 201) << answer.body;
  EXPECT_EQ(answer.content_type, "application/json");
  const json body = answer.json();
  EXPECT_EQ(body["ok"], true);
  ASSERT_TRUE(body["token"].is_string());
  EXPECT_EQ(body["token"].get<std::string>().size(), 64u);
  EXPECT_EQ(body["user"]["email"], "ann.lee@example.org");
  EXPECT_EQ(body["user"]["username"], "ann_lee");
  EXPECT_EQ(body["user"]["display_name"], "ann_lee");  // empty display name falls back to the username

  // The token goes straight from the sign-up answer into a request, with no login in between.
  EXPECT_EQ(client_.get(api("/me/library"), body["token"]).status, 200);
}

TEST_P(AccountTest, LoginAnswersTokenAndUserAndEachLoginGetsItsOwnToken) {
  // The login below works only while register_account's default password is "correct horse", and
  // the later checks need its defaults "player" and "Player". Changing those defaults in the
  // fixture breaks this test.
  const std::string first = register_account("kim@example.org", "1990-01-01");
  const HttpAnswer answer = login("KIM@example.org", "correct horse");
  ASSERT_EQ(answer.status, 200) << answer.body;
  const json body = answer.json();
  EXPECT_EQ(body["ok"], true);
  EXPECT_EQ(body["user"]["email"], "kim@example.org");
  EXPECT_EQ(body["user"]["username"], "player");
  EXPECT_EQ(body["user"]["display_name"], "Player");
  ASSERT_TRUE(body["token"].is_string());
  // Sharing one token between logins would let a logout on one device sign out the others, which
  // LogoutRevokesOnlyThePresentedToken rules out.
  EXPECT_NE(body["token"], first);
  EXPECT_EQ(client_.get(api("/me/library"), body["token"]).status, 200);
}

TEST_P(AccountTest, RegisterRefusesBadFieldsWithAnErrorText) {
  // Each case below changes one member of this body, so a 400 can be put down to that member
  // alone. 2000-02-29 is a real leap day, and no device members are given, so the final 201 also
  // shows that both are acceptable.
  const json valid = {{"email", "new@example.org"}, {"username", "new"},   {"display_name", "New"},
                      {"birthdate", "2000-02-29"},  {"password", "long enough"}};
  struct Case {
    const char* what;
    const char* key;
    json value;  // null removes the member
  };
  // 2001-02-29 is refused because 2001 is no leap year, the counterpart of the valid 2000-02-29.
  // 2031-01-01 counts as future because the test day is 2030-06-15. The cases with another JSON
  // type must end in a 400 too, not in a server error.
  const Case cases[] = {
      {"no @", "email", "new.example.org"},
      {"no domain dot", "email", "new@example"},
      {"two @", "email", "a@b@example.org"},
      {"email of another type", "email", 42},
      {"missing email", "email", nullptr},
      {"seven characters", "password", "1234567"},
      {"missing password", "password", nullptr},
      {"password of another type", "password", json::array({"x"})},
      {"missing username", "username", nullptr},
      {"blank username", "username", "   "},
      {"long username", "username", std::string(65, 'u')},
      {"not a date", "birthdate", "13/01/2000"},
      {"no such day", "birthdate", "2001-02-29"},
      {"month 13", "birthdate", "2001-13-01"},
      {"in the future", "birthdate", "2031-01-01"},
      {"birthdate of another type", "birthdate", 20000229},
      {"long device name", "device_name", std::string(129, 'd')},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps an erased or altered member from leaking into the next one.
    json body = valid;
    // Since null stands for absence here, the table cannot express a member that is sent as JSON
    // null.
    if (c.value.is_null()) body.erase(c.key);
    else body[c.key] = c.value;
    const HttpAnswer answer = client_.post_json(api("/auth/register"), body);
    EXPECT_EQ(answer.status, 400) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.json()["ok"], false) << c.what;
    EXPECT_TRUE(answer.json()["error"].is_string()) << c.what;
  }
  // The length is counted in characters: seven "ä" are fourteen bytes, still too short.
  json seven_umlauts = valid;
  // The escapes spell out the UTF-8 bytes, so the request does not depend on the encoding the
  // compiler assumes for this source. A byte count would see 14, pass the minimum of eight and let
  // the password through.
  seven_umlauts["password"] = "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4";
  EXPECT_EQ(client_.post_json(api("/auth/register"), seven_umlauts).status, 400);
  EXPECT_EQ(client_.post_json(api("/auth/register"), valid).status, 201);
}

TEST_P(AccountTest, AnEmailRegistersOnceWhateverItsCaseOrSpaces) {
  register_account("dup@example.org");
  // Username and password differ from the first account's, so only the e-mail can collide, and it
  // does so only after trimming and lower-casing.
  const HttpAnswer again = client_.post_json(api("/auth/register"), {{"email", " DUP@example.org"},
                                                                     {"username", "other"},
                                                                     {"password", "another one"}});
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.json()["ok"], false);
  // The refused sign-up must not have replaced the first account's password, so its own password
  // gets the ordinary wrong-password answer.
  EXPECT_EQ(login("dup@example.org", "another one").status, 403);
}

TEST_P(AccountTest, WrongPasswordAndUnknownEmailGetTheSameAnswer) {
  register_account("known@example.org");
  // These two failures stay under the limits of three per e-mail and five per client address that
  // later tests reach, so neither answer can be a 429.
  const HttpAnswer wrong_password = login("known@example.org", "not the password");
  const HttpAnswer unknown_email = login("nobody@example.org", "not the password");
  EXPECT_EQ(wrong_password.status, 403);  // a 401 would make the game show its sign-out notice instead
  EXPECT_EQ(wrong_password.status, unknown_email.status);
  // Whole bodies are compared because any difference would tell a caller which addresses have an
  // account.
  EXPECT_EQ(wrong_password.body, unknown_email.body);
  EXPECT_EQ(wrong_password.json()["error"], "Wrong e-mail or password.");
  EXPECT_FALSE(wrong_password.json().contains("token"));
}

TEST_P(AccountTest, LoginRefusesMissingOrMalformedFields) {
  EXPECT_EQ(client_.post_json(api("/auth/login"), {{"email", "a@b.org"}}).status, 400);
  EXPECT_EQ(client_.post_json(api("/auth/login"), {{"email", 7}, {"password", "x"}}).status, 400);
  EXPECT_EQ(client_.post_json(api("/auth/login"), {{"email", " "}, {"password", "x"}}).status, 400);
  // The JSON text breaks off after the colon. post_json takes a JSON value and cannot produce
  // that, so the raw send is used and has to set the content type itself.
  EXPECT_EQ(client_.send("POST", api("/auth/login"), "{\"email\":", {"Content-Type: application/json"}).status, 400);
}

TEST_P(AccountTest, FailedLoginsPerEmailAreLimitedUntilTheWindowPasses) {
  register_account("target@example.org");
  // Three failures reach the limit for one e-mail but stay below the five allowed per client
  // address, so the 429 that follows comes from the e-mail's count.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(login("target@example.org", "guess").status, 403);
  // The password is right this time: once the limit is reached, even correct credentials get no
  // token.
  const HttpAnswer limited = login("target@example.org", "correct horse");
  EXPECT_EQ(limited.status, 429);
  EXPECT_TRUE(limited.json()["error"].is_string());
  EXPECT_FALSE(limited.json().contains("token"));

  // Moving the test clock replaces real waiting. The step has to be longer than the failure window
  // in the test settings, so a longer window there needs a larger number here.
  advance_clock(601);
  EXPECT_EQ(login("target@example.org", "correct horse").status, 200);
}

TEST_P(AccountTest, FailedLoginsPerClientAddressAreLimitedAcrossEmails) {
  // Five addresses with one failure each keep every per-e-mail count at one, so only the count per
  // client can cause the 429 below. It also shows that failures for unregistered e-mails are
  // counted.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(login("victim" + std::to_string(i) + "@example.org", "guess").status, 403);
  EXPECT_EQ(login("fresh@example.org", "guess").status, 429);
}

TEST_P(AccountTest, ForwardedForCountsOnlyWhenTheProxyIsTrusted) {
  // The origin is a parameter so that the same request can go to the plain service and to the one
  // behind a proxy.
  const auto login_from = [&](const std::string& origin, const std::string& forwarded, const std::string& email) {
    return client_.send("POST", origin + "/wendlass/api/v1/auth/login",
                        json{{"email", email}, {"password", "guess"}}.dump(),
                        {"Content-Type: application/json", "X-Forwarded-For: " + forwarded});
  };
  // Made-up forwarding headers do not spread one client over many addresses.
  for (int i = 0; i < 5; ++i) {
    // Each round claims another forwarded address. If the service believed the header, no address
    // would have more than one failure and the sixth attempt would get 403, not 429.
    EXPECT_EQ(login_from(origin_, "198.51.100." + std::to_string(i), "e" + std::to_string(i) + "@example.org").status,
              403);
  }
  EXPECT_EQ(login_from(origin_, "198.51.100.99", "late@example.org").status, 429);

  // Behind a trusted proxy the last entry is the client, and it has no failures yet.
  wendlass::Settings behind_proxy = test_settings();
  behind_proxy.trust_forwarded_for = true;
  auto proxied = start_service(behind_proxy);
  ASSERT_TRUE(proxied);
  // The next test shows that services started from the test settings share their counts, so going
  // by the connection's address would give 429 here. The 403 proves that the last forwarded entry
  // was used.
  EXPECT_EQ(login_from(proxied->origin(), "10.0.0.1, 203.0.113.9", "late@example.org").status, 403);
}

TEST_P(AccountTest, TheLoginLimitHoldsAcrossInstancesOfOneDatabase) {
  register_account("shared@example.org");
  auto second = start_service(test_settings());
  ASSERT_TRUE(second);
  const std::string second_login = second->origin() + "/wendlass/api/v1/auth/login";
  for (int i = 0; i < 3; ++i) login("shared@example.org", "guess");
  // The failures went to the first instance and the correct password goes to the second. With
  // counts kept in each process's memory, this would answer 200.
  EXPECT_EQ(client_.post_json(second_login, {{"email", "shared@example.org"}, {"password", "correct horse"}}).status,
            429);
}

TEST_P(AccountTest, ASuccessfulLoginClearsTheEmailsFailures) {
  register_account("forgetful@example.org");
  for (int i = 0; i < 2; ++i) login("forgetful@example.org", "guess");
  EXPECT_EQ(login("forgetful@example.org", "correct horse").status, 200);
  // Two earlier failures plus two here make four. Had the success not cleared the count, the first
  // guess would bring it to three and the second would get 429. Four also stays below the limit of
  // five per client.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(login("forgetful@example.org", "guess").status, 403);
  EXPECT_EQ(login("forgetful@example.org", "correct horse").status, 200);
}

TEST_P(AccountTest, TokensExpireAfterTheirLifetime) {
  const std::string token = register_account("brief@example.org");
  advance_clock(3599);
  EXPECT_EQ(client_.get(api("/me/library"), token).status, 200);
  // The token works at 3599 and is refused at exactly 3600, so the lifetime's end is exclusive.
  // The request at 3599 must not have extended it.
  advance_clock(1);
  const HttpAnswer expired = client_.get(api("/me/library"), token);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.json()["ok"], false);
  EXPECT_TRUE(expired.json()["error"].is_string());
}

TEST_P(AccountTest, LogoutRevokesOnlyThePresentedToken) {
  const std::string phone = register_account("two.devices@example.org");
  const std::string desktop = login("two.devices@example.org", "correct horse").json()["token"];
  const HttpAnswer out = client_.post_json(api("/auth/logout"), json::object(), phone);
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(out.json()["ok"], true);
  EXPECT_EQ(client_.get(api("/me/library"), phone).status, 401);
  // A revoked token no longer identifies anyone, so a repeated logout is refused like any other
  // request without a valid token.
  EXPECT_EQ(client_.post_json(api("/auth/logout"), json::object(), phone).status, 401);
  EXPECT_EQ(client_.get(api("/me/library"), desktop).status, 200);
}

TEST_P(AccountTest, RoutesThatNeedAnAccountAnswer401WithoutAValidToken) {
  const std::string token = register_account("holder@example.org");
  std::string altered = token;
  // Picking between two letters guarantees a change; always writing 'a' would leave a token that
  // starts with 'a' intact.
  altered[0] = altered[0] == 'a' ? 'b' : 'a';
  // The last two entries carry the genuine token under the wrong scheme and with extra characters,
  // so the scheme must be checked and the token compared in full, not by its beginning.
  const std::vector<std::vector<std::string>> headers = {
      {},
      {"Authorization: Bearer " + altered},
      {"Authorization: Bearer short"},
      {"Authorization: Basic " + token},
      {"Authorization: Bearer " + token + "00"},
  };
  for (const auto& header : headers) {
    for (const auto& [method, route] : std::vector<std::pair<std::string, std::string>>{
             {"GET", "/me/library"}, {"GET", "/save?app_slug=spindrel"}, {"POST", "/save"}, {"POST", "/auth/logout"}}) {
      // POST sends an empty object, so the 401 has to win over any complaint about missing fields.
      const HttpAnswer answer = client_.send(method, api(route), method == "POST" ? "{}" : "", header);
      EXPECT_EQ(answer.status, 401) << method << " " << route << " with " << (header.empty() ? "none" : header[0]);
      EXPECT_EQ(answer.json()["ok"], false);
    }
  }
  // Five headers times four routes make twenty refused requests, logouts among them, and none may
  // have harmed the real token.
  EXPECT_EQ(client_.get(api("/me/library"), token).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountTest, testing::Values(Backend::sqlite, Backend::postgres), backend_name);

} // namespace
} // namespace wendlass_test

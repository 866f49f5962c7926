// The account's own rules: what account creation sends (the username rule,
// trimming, the display-name fallback), the device id file, the sign-in
// answer's fallbacks and the mask over tokens in the diagnostics excerpt.

#include "engine/net/http_client.h"
#include "tests/service/service_fixture.h"

namespace {

// "spindrel-<digits>-<digits>". Checked by hand: std::regex trips GCC 12's
// maybe-uninitialized warning in sanitizer builds.
bool is_device_id_form(const std::string& id) {
  const std::string head = "spindrel-";
  if (id.rfind(head, 0) != 0) return false;
  const std::string rest = id.substr(head.size());
  // For "spindrel-1-2" the rest is "1-2" and the dash is at index 1.
  const std::size_t dash = rest.find('-');
  // Both digit groups must be non-empty, so "-5" and "5-" fail here.
  if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) return false;
  // The character test alone would let "1-2-3" through, since hyphens are allowed in it; the
  // second search rejects that extra group.
  return rest.find_first_not_of("0123456789-") == std::string::npos && rest.find('-', dash + 1) == std::string::npos;
}

// Calls the account handlers of a booted game directly and inspects the request they leave in
// flight. Booting occupies the single request channel, so a test that expects something to be sent
// must call free_channel first, and again for each table row.
class WlAccountRules : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    boot(1);  // the start-up health check stays in flight on the fixture's silent port
  }
  // A fresh facility with nothing in flight; what goes out next stays in flight.
  void free_channel() {
    // Both steps are needed: a new client drops the old request, while a tag left behind would
    // make the next request be refused as already running.
    game->wl_http = std::make_shared<engine::HttpClient>();
    game->wl_pending_request.clear();
  }
  // The caller must keep the returned pointer, because the registration call is given only raw
  // pointers to the fields.
  static std::shared_ptr<engine::LineEdit> field(const std::string& text) {
    auto input = engine::make_node<engine::LineEdit>();
    input->text = text;
    return input;
  }
};

TEST_F(WlAccountRules, AccountCreationSendsTheDerivedUsernameAndTrimmedFields) {
  struct Row {
    const char* display_name;
    const char* email;
    const char* password;
    const char* birthday;
    const char* sent_email;
    const char* username;
    const char* sent_display_name;
    const char* birthdate;
  };
  const Row rows[] = {
      {"", "  new.player-1@example.org ", "longenough", "", "new.player-1@example.org", "new_player_1", "new_player_1",
       ""},
      {" Ann Lee ", "no-at.sign", " pass word ", " 2001-02-03 ", "no-at.sign", "no_at_sign", "Ann Lee", "2001-02-03"},
      {"   ", "a.b@c.d@e", "12345678", "tomorrow", "a.b@c.d@e", "a_b", "a_b", "tomorrow"},
      {"", "Mixed+Case_x@y", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "", "Mixed+Case_x@y",
       "Mixed+Case_x", "Mixed+Case_x", ""},
  };
  // A fixed id makes the whole payload predictable.
  game->wl_device_id = "dev-7";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.email);
    free_channel();
    auto name = field(row.display_name), email = field(row.email), password = field(row.password),
         confirm = field(row.password), birthday = field(row.birthday);
    game->_wl_register_from_register_fields(name.get(), email.get(), password.get(), confirm.get(), birthday.get());
    // Stops here if the form was refused, since the recorded route and payload would then belong
    // to an earlier request.
    ASSERT_EQ(game->wl_pending_request, "register");
    EXPECT_EQ(game->wl_last_route, "/auth/register");
    EXPECT_EQ(game->wl_last_method, "POST");
    EXPECT_EQ(game->wl_email, row.sent_email);
    // Comparing the whole object also catches an extra or missing key. The device name expects a
    // Linux build.
    const engine::Json expected = {{"email", row.sent_email},        {"username", row.username},
                                   {"display_name", row.sent_display_name}, {"birthdate", row.birthdate},
                                   {"password", row.password},         {"device_id", "dev-7"},
                                   {"device_name", "Linux"}};
    EXPECT_EQ(game->wl_last_payload, expected);
  }
}

TEST_F(WlAccountRules, DeviceIdIsKeptTrimmedOrMadeAnew) {
  // A held identifier is read back trimmed.
  ASSERT_TRUE(engine::files::write_atomic(Main::WL_DEVICE_PATH, "  spindrel-1-2\n"));
  EXPECT_EQ(game->_wl_get_or_create_device_id(), "spindrel-1-2");
  // White space alone, or no file, gives a new one, which is written without a line break.
  for (bool have_file : {true, false}) {
    SCOPED_TRACE(have_file);
    if (have_file) {
      ASSERT_TRUE(engine::files::write_atomic(Main::WL_DEVICE_PATH, " \n\t "));
    } else {
      // The previous pass left a file holding a new id, so it must go for this pass to test
      // absence. The user path has to be resolved to a real one before the standard library can
      // remove it.
      std::filesystem::remove(engine::files::resolve(Main::WL_DEVICE_PATH));
    }
    const std::string id = game->_wl_get_or_create_device_id();
    EXPECT_TRUE(is_device_id_form(id)) << id;
    // An exact comparison, so an id that was returned but never saved fails, as does a trailing
    // line break.
    EXPECT_EQ(engine::files::read_text(Main::WL_DEVICE_PATH).value_or(""), id);
    EXPECT_EQ(game->_wl_get_or_create_device_id(), id);
  }
}

TEST_F(WlAccountRules, SignInAnswerFallbacks) {
  struct Row {
    const char* answer;
    const char* token;
    const char* email;
    const char* display_name;
    const char* status;
  };
  // A missing email falls back to the typed one. A missing display name falls back to the
  // username, then to the email. In the last row the display name is present but empty: it is
  // stored as empty, and only the status text uses the email instead.
  const Row rows[] = {
      {R"({"token":"t1","user":{"email":"srv@x.org","display_name":"Srv"}})", "t1", "srv@x.org", "Srv",
       "Logged in as Srv"},
      {R"({"token":"t2","user":{"username":"pat"}})", "t2", "typed@x.org", "pat", "Logged in as pat"},
      {R"({"token":"t3"})", "t3", "typed@x.org", "typed@x.org", "Logged in as typed@x.org"},
      {R"({"token":"t4","user":"not an object"})", "t4", "typed@x.org", "typed@x.org", "Logged in as typed@x.org"},
      {R"({"token":"t5","user":{"email":"e@x.org","display_name":""}})", "t5", "e@x.org", "", "Logged in as e@x.org"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    free_channel();
    // Each row overwrites these members, so they are reset to keep one row's result from
    // satisfying the next.
    game->wl_token.clear();
    game->wl_email = "typed@x.org";
    game->_wl_handle_login_response(engine::parse_json(row.answer));
    EXPECT_EQ(game->wl_token, row.token);
    EXPECT_EQ(game->wl_email, row.email);
    EXPECT_EQ(game->wl_display_name, row.display_name);
    // The library request replaced the status at once; the message stays.
    EXPECT_EQ(message(), row.status);
    // The handler was called with a free channel, so the library sync it starts can take it at
    // once.
    EXPECT_EQ(game->wl_pending_request, "library");
    const engine::Json account = account_file();
    EXPECT_EQ(account["email"], row.email);
    EXPECT_EQ(account["display_name"], row.display_name);
  }
}

TEST_F(WlAccountRules, ExcerptMasksBothTokensWhicheverIsLonger) {
  struct Row {
    const char* held;
    const char* body;
  };
  // In each row one token is the beginning of the other. Masking the shorter first would turn
  // "SECRETLONGER" into a mask followed by "LONGER", exposing the tail. The rows swap which of the
  // two is held and which arrives in the answer.
  const Row rows[] = {
      {"SECRETLONGER", R"({"token":"SECRET","echo":"SECRETLONGER"})"},
      {"SECRET", R"({"token":"SECRETLONGER","echo":"SECRET"})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    free_channel();
    game->wl_token = row.held;
    // With this tag the body is not handled as a sign-in, and a 200 holding a JSON object does not
    // trigger the query-route retry.
    game->wl_pending_request = "health";
    const std::string body = row.body;
    game->_on_wl_request_completed(engine::HttpResult::Success, 200, {},
                                   std::vector<std::uint8_t>(body.begin(), body.end()));
    EXPECT_EQ(game->wl_last_response_excerpt.find("SECRET"), std::string::npos) << game->wl_last_response_excerpt;
    EXPECT_EQ(game->wl_last_response_excerpt.find("LONGER"), std::string::npos) << game->wl_last_response_excerpt;
    // Guards against passing trivially: an empty or wholly masked excerpt would satisfy both
    // checks above.
    EXPECT_NE(game->wl_last_response_excerpt.find("\"echo\""), std::string::npos);
  }
}

}  // namespace

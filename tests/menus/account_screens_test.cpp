// The account screens: their rows in order, the status card's accent for
// each status, the busy refusal, the form checks, and what Create Account
// carries over from the sign-in form.
#include "tests/service/service_fixture.h"

namespace {

// These repeat the border colours the screens use, so a palette change there must be made here
// too.
const engine::Color kGreen{0.18f, 0.75f, 0.42f, 0.95f};
const engine::Color kBlue{0.22f, 0.55f, 0.9f, 0.95f};
const engine::Color kRed{0.92f, 0.28f, 0.22f, 0.95f};
const engine::Color kGrey{0.55f, 0.6f, 0.68f, 0.95f};

// Reads the content menu back as text, colour and input fields. A rebuild within the same frame
// can leave the old rows in the list beside the new ones, so each helper skips children queued for
// deletion.
class AccountScreens : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    boot(1);  // the start-up health check stays in flight on the fixture's silent port
  }
  // The rows of the content menu as one readable line each.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const auto& child : game->content_menu_vbox->children()) {
      if (child->is_queued_for_deletion()) continue;
      if (auto* card = dynamic_cast<engine::Panel*>(child.get())) {
        std::string text = "card:";
        // The card's first child holds its labels. Each text is closed with a bar, so an empty
        // label would still show up in the line.
        for (const auto& line : card->children()[0]->children()) text += dynamic_cast<engine::Label*>(line.get())->text + "|";
        out.push_back(text);
      } else if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
        out.push_back(label->text);
      } else if (auto* input = dynamic_cast<engine::LineEdit*>(child.get())) {
        // An empty password field reads "input:Password (secret)=", so the masking, the
        // placeholder and the typed text are checked together.
        out.push_back(std::string("input:") + input->placeholder + (input->secret ? " (secret)" : "") + "=" + input->text);
      } else {
        // Whatever is not a panel, label or input is taken for a row made up of buttons, so a new
        // kind of row needs its own branch above.
        std::string text = "buttons:";
        for (const auto& b : child->children()) text += dynamic_cast<engine::Button*>(b.get())->text + "|";
        out.push_back(text);
      }
    }
    return out;
  }
  // The first live panel counts as the card. Without one the result is a default colour.
  engine::Color card_accent() const {
    for (const auto& child : game->content_menu_vbox->children()) {
      if (child->is_queued_for_deletion()) continue;
      if (auto* card = dynamic_cast<engine::Panel*>(child.get())) return card->style.border_color;
    }
    return {};
  }
  // Matches the whole placeholder and gives null when no live field has it. The menu owns the
  // field, so look it up again after a screen is rebuilt instead of keeping the pointer.
  engine::LineEdit* input(const std::string& placeholder) const {
    for (const auto& child : game->content_menu_vbox->children()) {
      auto* e = dynamic_cast<engine::LineEdit*>(child.get());
      if (e && !child->is_queued_for_deletion() && e->placeholder == placeholder) return e;
    }
    return nullptr;
  }
};

TEST_F(AccountScreens, GuestScreenWhileTheFirstRequestRuns) {
  ASSERT_EQ(game->wl_pending_request, "health");
  ASSERT_TRUE(press("Account"));
  EXPECT_EQ(game->content_menu_title->text, "Wendlass");
  // The address, the pack counts and the last URL come from the game, so the test pins the wording
  // and the order of the rows and not the set-up's own values.
  const std::vector<std::string> expected = {
      "card:Guest|Playing offline with bundled starter packs.|",
      "Server\nServer: " + game->WL_API_BASE + "\nConnection: Connecting: health\nRoute mode: clean URL",
      "buttons:Test|",
      "Sign In\nUse one Wendlass account across all games.",
      "input:Email=",
      "input:Password (secret)=",
      "buttons:Sign In|Create Account|",
      "Library\nPacks: " + std::to_string(game->image_packs.size()) + "\nActive packs: " +
          std::to_string(game->_active_pack_count()) + "\nGallery images: 0\nDiscovered images: 0",
      "Diagnostics\nLast URL: " + game->wl_last_url,
  };
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(card_accent(), kGrey);
}

TEST_F(AccountScreens, SignedInScreenShowsCloudToolsLastHttpAndResponse) {
  game->wl_token = "t";
  game->wl_email = "ann@x.org";
  game->wl_display_name = "";
  game->wl_last_http_code = 403;
  game->wl_last_status = "HTTP 403: nope";
  game->wl_last_response_excerpt = "{\"error\":\"nope\"}";
  // The fields are set by hand and the screen is built directly, so no answer from a server is
  // needed.
  game->_show_account_menu();
  const std::vector<std::string> r = rows();
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[0], "card:ann@x.org|Signed in as ann@x.org|");
  // The guest screen before any answer has no such line in its server row; it shows here with a
  // code of 403.
  EXPECT_NE(r[1].find("\nLast HTTP: 403"), std::string::npos);
  EXPECT_EQ(r[3], "Cloud\nSync image packs and saves for this game.");
  EXPECT_EQ(r[4], "buttons:Sync Packs|Load Save|Save Now|");
  EXPECT_EQ(r[5], "buttons:Logout|");
  // Searching backwards from position 0 can only match at the start, so this is a starts-with
  // check.
  EXPECT_EQ(r[6].rfind("Library\n", 0), 0u);
  // Cutting off the heading and comparing all the rest means that the response must be the last
  // line, with nothing after it.
  EXPECT_EQ(r[7].substr(r[7].find('\n')), "\nLast URL: " + game->wl_last_url + "\nResponse: {\"error\":\"nope\"}");
  EXPECT_EQ(card_accent(), kGreen);  // green whatever the status, a 403 included
}

TEST_F(AccountScreens, StatusCardAccentTable) {
  struct Row {
    const char* status;
    engine::Color accent;
  };
  // While signed out, the wording of the status picks the colour: "Request failed" is red, but
  // "Request timed out" and "Network error 99" stay grey although they report trouble too.
  const Row rows_[] = {
      {"Connected to Wendlass (clean URL)", kBlue},
      {"Cannot connect to server. URL: https://h/x", kRed},
      {"DNS lookup failed. URL: https://h/x", kRed},
      {"SSL/TLS handshake failed. URL: https://h/x", kRed},
      {"Request failed. URL: https://h/x", kRed},
      {"Request failed to start: 3", kRed},
      {"Pack download failed: HTTP 404 \u2014 x", kRed},
      {"Bad server response: HTTP 200 \u2014 x", kRed},
      {"HTTP 500: Server error", kRed},
      {"Offline/local mode", kGrey},
      {"Checking Wendlass server...", kGrey},
      {"Connecting: library", kGrey},
      {"Logged out; local mode", kGrey},
      {"Signing in...", kGrey},
      {"Request timed out. URL: https://h/x", kGrey},
      {"Connection error. URL: https://h/x", kGrey},
      {"No response from server. URL: https://h/x", kGrey},
      {"Too many redirects. URL: https://h/x", kGrey},
      {"Response too large. URL: https://h/x", kGrey},
      {"Download size mismatch. URL: https://h/x", kGrey},
      {"Network error 99. URL: https://h/x", kGrey},
      {"Request timed out. URL: https://h/HTTPfailed", kRed},  // a word in the URL counts too
  };
  for (const Row& row : rows_) {
    game->wl_last_status = row.status;
    game->_show_account_menu();
    EXPECT_EQ(card_accent(), row.accent) << row.status;
  }
  // The loop ends on a red status, yet the register screen's card is blue, so it does not follow
  // the last status.
  game->_show_register_menu();
  EXPECT_EQ(card_accent(), kBlue);
}

TEST_F(AccountScreens, ValidationMessagesSendNothing) {
  struct Row {
    const char* email;
    const char* password;
    const char* confirm;
    const char* message;
  };
  // The rows also fix the order of the checks. An email of blanks counts as empty. "seven77" is
  // one character short, and its different confirmation goes unreported because the length comes
  // first. "eight888" has exactly eight, so it gets as far as the comparison.
  const Row rows_[] = {
      {"   ", "longenough", "longenough", "Use an email and an 8+ character password."},
      {"a@b.c", "seven77", "different", "Use an email and an 8+ character password."},
      {"a@b.c", "eight888", "eight889", "Passwords do not match."},
  };
  game->_show_register_menu();
  // The refused form stays open, so every round fills the same three fields again.
  for (const Row& row : rows_) {
    input("Email")->text = row.email;
    input("Password \u2014 at least 8 characters")->text = row.password;
    input("Confirm password")->text = row.confirm;
    // A marker value: if a refused form stored its email, the check below would find the typed one
    // instead.
    game->wl_email = "before";
    ASSERT_TRUE(press_in_menu("Create"));
    EXPECT_EQ(message(), row.message) << row.email << " " << row.password;
    EXPECT_EQ(game->wl_email, "before");
    // The start-up request is still the pending one, so Create has not put another in its place.
    EXPECT_EQ(game->wl_pending_request, "health");
  }
  game->_show_account_menu();
  // A tab is trimmed like a space, so this email counts as missing even though a password is
  // given.
  input("Email")->text = "  \t ";
  input("Password")->text = "pw";
  ASSERT_TRUE(press_in_menu("Sign In"));
  EXPECT_EQ(message(), "Enter email and password.");
}

TEST_F(AccountScreens, BusyChannelRefusesSignInAndTestStaysSilent) {
  ASSERT_EQ(game->wl_pending_request, "health");
  ASSERT_TRUE(press("Account"));
  input("Email")->text = "a@b.c";
  input("Password")->text = "   ";  // blanks are a password, sent as typed
  // This message is planted so that silence can be seen: if Test reported the busy channel,
  // "quiet" would be replaced.
  game->_show_message("quiet", 10);
  ASSERT_TRUE(press_in_menu("Test"));
  EXPECT_EQ(message(), "quiet");
  ASSERT_TRUE(press_in_menu("Sign In"));
  EXPECT_EQ(message(), "Server request already running: health");
  // The status and the email are set before the busy channel turns the request away, so both have
  // changed although nothing was sent.
  EXPECT_EQ(game->wl_last_status, "Signing in...");
  EXPECT_EQ(game->wl_email, "a@b.c");
  EXPECT_EQ(game->wl_last_route, "/health");  // the refused request recorded nothing
}

TEST_F(AccountScreens, CreateAccountCarriesEmailAndPasswordOver) {
  ASSERT_TRUE(press("Account"));
  input("Email")->text = "  pat@x.org  ";
  // The two fields are treated differently: the email loses its outer blanks, while the password
  // keeps its own and fills the confirmation as well.
  input("Password")->text = " pass word ";
  ASSERT_TRUE(press_in_menu("Create Account"));
  EXPECT_EQ(game->content_menu_title->text, "Create Account");
  const std::vector<std::string> r = rows();
  // Row 0 is the status card; the checks below cover the six form rows under it.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[1], "input:Display name=");
  EXPECT_EQ(r[2], "input:Email=pat@x.org");
  EXPECT_EQ(r[3], "input:Password \u2014 at least 8 characters (secret)= pass word ");
  EXPECT_EQ(r[4], "input:Confirm password (secret)= pass word ");
  EXPECT_EQ(r[5], "input:Birthday for age-restricted packs, YYYY-MM-DD=");
  EXPECT_EQ(r[6], "buttons:Create|Back|");
  // Back rebuilds the account screen with wl_email and an empty password.
  game->wl_email = "kept@x.org";
  ASSERT_TRUE(press_in_menu("Back"));
  EXPECT_EQ(input("Email")->text, "kept@x.org");
  EXPECT_EQ(input("Password")->text, "");
}

TEST_F(AccountScreens, LogoutWithoutTokenRewritesTheFileAndRebuildsTheScreen) {
  game->wl_email = "x@y.z";
  // No token was ever set here, so the checks show that logging out still clears the email and
  // writes the account file.
  game->_wl_logout();
  EXPECT_EQ(game->wl_email, "");
  EXPECT_EQ(game->wl_last_status, "Logged out; local mode");
  EXPECT_EQ(game->content_menu_title->text, "Wendlass");
  engine::Json account = account_file();
  // Make sure the file parsed to an object before its keys are read.
  ASSERT_TRUE(account.is_object());
  EXPECT_EQ(account["token"], "");
  EXPECT_TRUE(account.contains("saved_at"));
}

}  // namespace

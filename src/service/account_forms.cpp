// Signing in, creating an account and signing out, and taking in the answer
// to a sign-in or account creation.
#include "src/main.h"
#include "src/service/text_helpers.h"

namespace {

// A missing input field reads as empty text, so the checks for blank fields cover it too.
std::string input_text(const engine::LineEdit* input) { return input ? input->text : std::string(); }

// The part of the e-mail before its first "@", with "." and "-" made "_".
std::string username_from_email(const std::string& email) {
  // Without an "@" find returns npos and the whole text is kept. A name part of ann.lee-2 becomes
  // ann_lee_2.
  std::string name = email.substr(0, email.find('@'));
  for (char& c : name) {
    if (c == '.' || c == '-') c = '_';
  }
  return name;
}

}  // namespace

// Only the e-mail is trimmed; the password goes out exactly as typed, since spaces can be part of
// it. The token arrives later, in _wl_handle_login_response.
void Main::_wl_login_from_fields(const engine::LineEdit* email_input, const engine::LineEdit* password_input) {
  const std::string email = wl::trim(input_text(email_input));
  const std::string password = input_text(password_input);
  if (email.empty() || password.empty()) {
    _show_message("Enter email and password.", 1.6);
    return;
  }
  // Set before the answer comes, because the answer handler falls back on this address when the
  // reply names none.
  wl_email = email;
  wl_last_status = "Signing in...";
  engine::Json body = engine::Json::object();
  body["email"] = email;
  body["password"] = password;
  body["device_id"] = wl_device_id;
  body["device_name"] = wl::os_name();
  _wl_request("/auth/login", "POST", body, "login");
}

// All checks come before the first change of state, so a refused form leaves wl_email as it was
// and sends nothing.
void Main::_wl_register_from_register_fields(const engine::LineEdit* display_name_input,
                                             const engine::LineEdit* email_input,
                                             const engine::LineEdit* password_input,
                                             const engine::LineEdit* confirm_input,
                                             const engine::LineEdit* birthday_input) {
  const std::string email = wl::trim(input_text(email_input));
  const std::string password = input_text(password_input);
  const std::string confirm = input_text(confirm_input);
  std::string display_name = wl::trim(input_text(display_name_input));
  // Passwords are counted in characters, not bytes.
  std::size_t password_chars = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such as
  // é counts once.
  for (unsigned char c : password) password_chars += (c & 0xC0) != 0x80;
  if (email.empty() || password_chars < 8) {
    _show_message("Use an email and an 8+ character password.", 2.0);
    return;
  }
  if (password != confirm) {
    _show_message("Passwords do not match.", 2.0);
    return;
  }
  const std::string username = username_from_email(email);
  if (display_name.empty()) display_name = username;
  wl_email = email;
  engine::Json body = engine::Json::object();
  body["email"] = email;
  body["username"] = username;
  body["display_name"] = display_name;
  body["birthdate"] = wl::trim(input_text(birthday_input));
  body["password"] = password;
  body["device_id"] = wl_device_id;
  body["device_name"] = wl::os_name();
  _wl_request("/auth/register", "POST", body, "register");
}

// Without a token there is no session to end on the server, so the account is cleared locally at
// once. With one, the token is kept here because the logout request needs it for its Authorization
// header.
void Main::_wl_logout() {
  if (wl_token.empty()) {
    _clear_wl_account();
    _show_account_menu();
    return;
  }
  _wl_request("/auth/logout", "POST", engine::Json::object(), "logout");
}

void Main::_wl_handle_login_response(const engine::Json& answer) {
  // Returns false for a missing or null member and leaves out untouched, which is how wl_email
  // survives a reply without an e-mail. Values that are not strings are taken as their JSON text.
  auto text_of = [](const engine::Json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return false;
    out = it->is_string() ? it->get<std::string>() : it->dump();
    return true;
  };
  std::string token;
  text_of(answer, "token", token);
  wl_token = token;
  engine::Json user = engine::Json::object();
  if (auto it = answer.find("user"); it != answer.end() && it->is_object()) user = *it;
  text_of(user, "email", wl_email);
  std::string name;
  // The first member present wins: display_name, then username, then the e-mail. An empty string
  // counts as present, so the status line below checks for it again.
  if (!text_of(user, "display_name", name) && !text_of(user, "username", name)) name = wl_email;
  wl_display_name = name;
  // Saving also raises wl_account_revision, so a token lookup still under way from start-up cannot
  // act on this new account.
  _save_wl_account();
  wl_last_status = "Logged in as " + (wl_display_name.empty() ? wl_email : wl_display_name);
  _show_message(wl_last_status, 2.0);
  _wl_sync_library();
}

// The account screen: who is playing, the server card, the sign-in form or
// the cloud tools, the library summary and the diagnostics of the last request.
#include "src/main.h"

namespace {

// The row comes back detached; callers add it to the list and fill it through the pointer that
// add_child returns.
std::shared_ptr<engine::HBoxContainer> make_button_row() {
  auto row = engine::make_node<engine::HBoxContainer>("WendlassButtons");
  row->separation = 10;
  return row;
}

}  // namespace

void Main::_on_account_pressed() { _show_account_menu(); }

// Builds the whole screen from the current account state, so it has to run again for a change to
// show. Opening comes first because it hides and frees the previous rows; the parts below then
// append theirs from top to bottom.
void Main::_show_account_menu() {
  _open_content_menu("Wendlass");
  // An empty token means guest. The same test below picks the sign-in form or the cloud tools, so
  // the card and the controls agree.
  if (wl_token.empty()) {
    _add_wl_status_card("Guest", "Playing offline with bundled starter packs.", _wl_account_status_color());
  } else {
    // Without a display name the e-mail serves as the title and so appears twice on the card.
    _add_wl_status_card(wl_display_name.empty() ? wl_email : wl_display_name, "Signed in as " + wl_email,
                        _wl_account_status_color());
  }
  _add_wl_server_card();
  if (wl_token.empty()) {
    _add_wl_sign_in_form();
  } else {
    _add_wl_cloud_tools();
  }
  _add_wl_library_summary();
  _add_wl_debug_summary();
}

void Main::_add_wl_server_card() {
  std::string body = "Server: " + WL_API_BASE + "\nConnection: " + wl_last_status +
                     "\nRoute mode: " + _wl_route_mode_label();
  // The line is left out while the code is zero or less, when there is no HTTP answer to show.
  if (wl_last_http_code > 0) body += "\nLast HTTP: " + std::to_string(wl_last_http_code);
  _add_wl_section("Server", body);
  engine::VBoxContainer* list = content_menu_vbox.get();
  if (!list) return;
  engine::HBoxContainer* row = list->add_child(make_button_row());
  _add_small_menu_button(row, "Test", [this] { _wl_check_health(); });
}

void Main::_add_wl_sign_in_form() {
  engine::VBoxContainer* list = content_menu_vbox.get();
  if (!list) return;
  _add_wl_section("Sign In", "Use one Wendlass account across all games.");
  auto email = _wl_make_input("Email", false);
  email->text = wl_email;
  email->set_caret(email->text.size());
  auto password = _wl_make_input("Password", true);
  list->add_child(email);
  list->add_child(password);
  // Through the handles the callbacks read the text as it stands at the press, not as it was when
  // the form was built. Both buttons share the two fields, which is how typed text reaches the
  // registration screen.
  engine::Handle<engine::LineEdit> email_input(email);
  engine::Handle<engine::LineEdit> password_input(password);
  engine::HBoxContainer* row = list->add_child(make_button_row());
  _add_small_menu_button(row, "Sign In", [this, email_input, password_input] {
    _wl_login_from_fields(email_input.get(), password_input.get());
  });
  _add_small_menu_button(row, "Create Account", [this, email_input, password_input] {
    _wl_show_register_menu_prefill(email_input.get(), password_input.get());
  });
}

void Main::_add_wl_cloud_tools() {
  engine::VBoxContainer* list = content_menu_vbox.get();
  if (!list) return;
  _add_wl_section("Cloud", "Sync image packs and saves for this game.");
  engine::HBoxContainer* tools = list->add_child(make_button_row());
  _add_small_menu_button(tools, "Sync Packs", [this] { _wl_sync_library(); });
  _add_small_menu_button(tools, "Load Save", [this] { _wl_download_cloud_save(); });
  _add_small_menu_button(tools, "Save Now", [this] { _wl_upload_cloud_save(); });
  engine::HBoxContainer* account = list->add_child(make_button_row());
  _add_small_menu_button(account, "Logout", [this] { _wl_logout(); });
}

void Main::_add_wl_library_summary() {
  std::size_t active = 0;
  // A pack adds 1 when active and 0 otherwise: three packs with one active show as "Packs: 3" and
  // "Active packs: 1".
  for (const ImagePack& pack : image_packs) active += pack.active ? 1 : 0;
  _add_wl_section("Library", "Packs: " + std::to_string(image_packs.size()) +
                                 "\nActive packs: " + std::to_string(active) +
                                 "\nGallery images: " + std::to_string(saved_gallery_paths.size()) +
                                 "\nDiscovered images: " + std::to_string(discovered_image_paths.size()));
}

void Main::_add_wl_debug_summary() {
  std::string body = "Last URL: " + (wl_last_url.empty() ? std::string("No request yet") : wl_last_url);
  // The response line is dropped when there is no excerpt, while the URL line stays and falls back
  // to a fixed text.
  if (!wl_last_response_excerpt.empty()) body += "\nResponse: " + wl_last_response_excerpt;
  _add_wl_section("Diagnostics", body);
}

// The Create Account screen, opened from the sign-in form with its e-mail
// and password carried over.
#include "src/main.h"
#include "src/service/text_helpers.h"

// The fields are read when the button is pressed, and a null field counts as empty text. The
// e-mail is trimmed, while the password goes on exactly as typed, since spaces may be part of it.
void Main::_wl_show_register_menu_prefill(const engine::LineEdit* email_input,
                                          const engine::LineEdit* password_input) {
  _show_register_menu(wl::trim(email_input ? email_input->text : std::string()),
                      password_input ? password_input->text : std::string());
}

void Main::_show_register_menu(const std::string& email, const std::string& password) {
  _open_content_menu("Create Account");
  _add_wl_status_card("Wendlass",
                      "Create one account for cloud saves, gallery storage and image packs across all Wendlass games.",
                      {0.22f, 0.55f, 0.9f, 0.95f});
  engine::VBoxContainer* list = content_menu_vbox.get();
  if (!list) return;
  auto display_name = _wl_make_input("Display name", false);
  auto email_field = _wl_make_input("Email", false);
  email_field->text = email;
  email_field->set_caret(email.size());
  auto password_field = _wl_make_input("Password \u2014 at least 8 characters", true);
  password_field->text = password;
  password_field->set_caret(password.size());
  auto confirm_field = _wl_make_input("Confirm password", true);
  // Both password fields start with the carried text, so a password typed on the sign-in form need
  // not be repeated here; with none carried over, both start empty.
  confirm_field->text = password;
  confirm_field->set_caret(password.size());
  auto birthday = _wl_make_input("Birthday for age-restricted packs, YYYY-MM-DD", false);
  for (const auto& input : {display_name, email_field, password_field, confirm_field, birthday}) list->add_child(input);

  // The button's callback outlives this function, so it holds handles and looks the fields up when
  // pressed; a field freed by then comes through as null.
  engine::Handle<engine::LineEdit> name_h(display_name), email_h(email_field), password_h(password_field),
      confirm_h(confirm_field), birthday_h(birthday);
  auto row = engine::make_node<engine::HBoxContainer>("WendlassButtons");
  row->separation = 10;
  engine::HBoxContainer* buttons = list->add_child(row);
  _add_small_menu_button(buttons, "Create", [this, name_h, email_h, password_h, confirm_h, birthday_h] {
    _wl_register_from_register_fields(name_h.get(), email_h.get(), password_h.get(), confirm_h.get(),
                                      birthday_h.get());
  });
  // Back builds the account screen anew and hands over nothing that was typed here.
  _add_small_menu_button(buttons, "Back", [this] { _show_account_menu(); });
}

// The building blocks of the account screens: the status card with its
// accent, sections and text inputs.
#include "src/main.h"

namespace {

const engine::Color kCardBackground{0.07f, 0.09f, 0.13f, 0.94f};
const engine::Color kInputBackground{0.1f, 0.13f, 0.18f, 0.96f};
const engine::Color kInputBorder{0.32f, 0.38f, 0.48f, 0.9f};

}  // namespace

// The first match wins: a token gives green whatever the last request reported, then blue for a
// connection, red for a failure and grey for anything else. The status is judged by its wording,
// so changing those messages elsewhere can change the colour here.
engine::Color Main::_wl_account_status_color() const {
  if (!wl_token.empty()) return {0.18f, 0.75f, 0.42f, 0.95f};
  // A search limited to position 0 tests the beginning of the text, so "Connected" further along
  // does not count. The words below may stand anywhere, but their case must match.
  if (wl_last_status.rfind("Connected", 0) == 0) return {0.22f, 0.55f, 0.9f, 0.95f};
  for (const char* word : {"Cannot", "failed", "HTTP", "Bad"}) {
    if (wl_last_status.find(word) != std::string::npos) return {0.92f, 0.28f, 0.22f, 0.95f};
  }
  return {0.55f, 0.6f, 0.68f, 0.95f};
}

// Appends the card at the end of the open screen, so the order of calls is the order on screen.
// The accent colours the border alone.
void Main::_add_wl_status_card(const std::string& title, const std::string& detail, engine::Color accent) {
  engine::VBoxContainer* list = content_menu_vbox.get();
  if (!list) return;
  auto card = engine::make_node<engine::Panel>("WendlassStatusCard");
  card->style = _make_style(kCardBackground, 12, accent, 2);
  card->style.set_margins(16, 12);
  card->custom_min_size = {0, 92};
  card->mouse_filter = engine::MouseFilter::Pass;
  auto column = engine::make_node<engine::VBoxContainer>("Lines");
  column->separation = 6;
  auto title_label = engine::make_node<engine::Label>("Title");
  title_label->text = title;
  title_label->font_size = 23;
  title_label->color = {1, 1, 1, 1};
  title_label->autowrap = true;
  auto detail_label = engine::make_node<engine::Label>("Detail");
  detail_label->text = detail;
  detail_label->font_size = 14;
  detail_label->color = {0.8f, 0.85f, 0.92f, 1};
  detail_label->autowrap = true;
  column->add_child(title_label);
  column->add_child(detail_label);
  card->add_child(column);
  list->add_child(card);
}

// Heading and body share one label and therefore one font and colour; the line break between them
// is the only separation.
void Main::_add_wl_section(const std::string& title, const std::string& body) {
  engine::VBoxContainer* list = content_menu_vbox.get();
  if (!list) return;
  auto label = engine::make_node<engine::Label>("WendlassSection");
  label->text = title + "\n" + body;
  label->font_size = 16;
  label->color = {0.88f, 0.92f, 0.98f, 1};
  label->autowrap = true;
  label->shadow_color = {0, 0, 0, 0.45f};
  label->shadow_offset = {1, 1};
  list->add_child(label);
}

std::shared_ptr<engine::LineEdit> Main::_wl_make_input(const std::string& placeholder, bool secret) {
  auto input = engine::make_node<engine::LineEdit>("WendlassInput");
  input->placeholder = placeholder;
  input->secret = secret;
  input->font_size = 16;
  input->custom_min_size = {0, 52};
  input->style = _make_style(kInputBackground, 8, kInputBorder, 1);
  input->style.set_margins(12, 8);
  // A style made afresh does not take over the margins set above, so they are repeated; with equal
  // margins the focused field differs in colour and border width, not in padding.
  input->focus_style = _make_style(kInputBackground.lightened(0.12f), 8, kInputBorder.lightened(0.45f), 2);
  input->focus_style.set_margins(12, 8);
  return input;
}

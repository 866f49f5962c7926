#include "src/main.h"
#include "src/menus/menu_look.h"

// The content menu: one overlay shared by the packs, gallery and account
// screens. Each opening clears the rows and the screen appends its own.

void Main::_build_content_menu_panel() {
  engine::Control* root = root_control.get();
  if (!root) return;
  auto panel = engine::make_node<engine::Panel>("ContentMenu");
  panel->style = _make_style(menu_look::kPanelBg, 24, menu_look::kPanelBorder, 2);
  panel->style.set_margins(0);  // the pieces below are placed by fractions of the whole panel
  panel->set_anchors(0.045f, 0.115f, 0.955f, 0.89f);
  panel->visible = false;
  panel->mouse_filter = engine::MouseFilter::Stop;  // taps on the menu never reach what lies beneath
  content_menu_panel = root->add_child(panel);

  auto frame = engine::make_node<engine::Control>();
  frame->set_full_rect();
  frame->mouse_filter = engine::MouseFilter::Pass;
  panel->add_child(frame);

  auto title = engine::make_node<engine::Label>();
  title->font_size = 26;
  title->color = menu_look::kTitle;
  title->h_align = engine::HAlign::Center;
  title->v_align = engine::VAlign::Center;
  title->set_anchors(0.05f, 0.0f, 0.95f, 0.09f);
  content_menu_title = frame->add_child(title);

  auto scroll = engine::make_node<engine::ScrollContainer>();
  scroll->set_anchors(0.05f, 0.09f, 0.95f, 0.87f);
  scroll->mouse_filter = engine::MouseFilter::Stop;
  content_menu_scroll = frame->add_child(scroll);

  auto rows = engine::make_node<engine::VBoxContainer>();
  rows->separation = 8;
  content_menu_vbox = scroll->add_child(rows);

  auto close = _make_button("Close");
  close->expand_h = false;
  // Centred in the band below the scroll area, whatever the window's shape.
  close->set_anchors(0.5f, 0.935f, 0.5f, 0.935f);
  close->set_offsets(-90, -26, 90, 26);
  close->on_pressed = [this] { _close_content_menu(); };
  frame->add_child(close);
}

void Main::_open_content_menu(const std::string& title) {
  engine::Panel* panel = content_menu_panel.get();
  if (!panel) return;
  bool same_screen = false;
  if (auto* t = content_menu_title.get()) {
    same_screen = panel->visible && t->text == title;
    t->text = title;
  }
  if (auto* rows = content_menu_vbox.get()) {
    // The old rows go at the end of the frame; they must not show meanwhile.
    for (const auto& child : rows->children()) {
      if (auto* c = dynamic_cast<engine::Control*>(child.get())) c->visible = false;
      child->queue_free();
    }
  }
  // A screen built again in place keeps its scroll position; another screen starts at the top.
  if (auto* scroll = content_menu_scroll.get(); scroll && !same_screen) scroll->set_scroll_y(0);
  panel->visible = true;
}

void Main::_close_content_menu() {
  if (auto* panel = content_menu_panel.get()) panel->visible = false;
}

void Main::_add_menu_info(const std::string& text_value) {
  engine::VBoxContainer* rows = content_menu_vbox.get();
  if (!rows) return;
  auto label = engine::make_node<engine::Label>();
  label->text = text_value;
  label->autowrap = true;
  label->font_size = 18;
  label->color = menu_look::kInfoText;
  rows->add_child(label);
}

void Main::_add_small_menu_button(engine::HBoxContainer* parent, const std::string& text_value,
                                  std::function<void()> target) {
  if (!parent) return;
  auto button = engine::make_node<engine::Button>();
  button->text = text_value;
  button->font_size = 18;
  button->custom_min_size = {0, 52};
  button->expand_h = true;
  _style_action_button(button.get(), menu_look::kActionBg, menu_look::kActionBorder);
  button->on_pressed = std::move(target);
  parent->add_child(button);
}

void Main::_on_packs_pressed() { _show_packs_menu(); }

void Main::_on_gallery_pressed() { _show_gallery_menu(); }

/*
 * Lists the registered packs as cards in the shared content menu. Opening the menu clears the old
 * rows, then an introductory line and one card per pack are appended in the order of image_packs.
 * Each card is a snapshot of its pack, so a switched pack shows its new state once the screen is
 * built again.
 */
#include "src/main.h"
#include "src/menus/menu_look.h"

// The packs screen: one row per registered pack with its image count and
// state, and a button that switches it.

void Main::_show_packs_menu() {
  _open_content_menu("Image Packs");
  _add_menu_info("Active packs decide which images appear behind levels. Bundled starter packs work offline.");
  for (const auto& pack : image_packs) _add_pack_row(pack);
}

void Main::_add_pack_row(const ImagePack& pack) {
  engine::VBoxContainer* rows = content_menu_vbox.get();
  if (!rows) return;
  auto card = engine::make_node<engine::Panel>();
  card->style = _make_style(menu_look::kCardBg, 16, menu_look::kCardBorder, 1);
  card->custom_min_size = {0, 88};
  card->mouse_filter = engine::MouseFilter::Pass;
  rows->add_child(card);

  auto row = engine::make_node<engine::HBoxContainer>();
  row->separation = 12;
  card->add_child(row);

  auto label = engine::make_node<engine::Label>();
  label->text = pack.title + "\n" + std::to_string(pack.image_paths.size()) + " images  \u2022  " +
                (pack.active ? "Active" : "Inactive");
  label->autowrap = true;
  label->expand_h = true;
  label->v_align = engine::VAlign::Center;
  label->font_size = 18;
  row->add_child(label);

  // The button keeps its own height, centred in the row.
  auto column = engine::make_node<engine::VBoxContainer>();
  column->separation = 0;
  row->add_child(column);
  column->add_child(menu_spacer());
  // The button names the action and the label the present state, so an active pack reads "Active"
  // beside "Deactivate".
  auto button = _make_button(pack.active ? "Deactivate" : "Activate");
  button->expand_h = false;
  button->custom_min_size = {145, 58};
  if (pack.active) {
    _style_button(button.get(), menu_look::kDeactivateBg, menu_look::kDeactivateBorder);
  } else {
    _style_button(button.get(), menu_look::kActivateBg, menu_look::kActivateBorder);
  }
  // The callback takes a copy of the id because it runs long after this call, when the reference
  // to the pack may no longer be valid.
  std::string id = pack.id;
  button->on_pressed = [this, id] { _on_toggle_pack_pressed(id); };
  column->add_child(button);
  column->add_child(menu_spacer());
}

/*
 * Tracks pictures by path in two lists, discovered_image_paths and saved_gallery_paths, and skips
 * a path that is already there before adding it. The completion panel's handlers work on
 * current_level_image_path, where an empty string means that the level has no picture. Saving
 * extends the lists, writes the progress and then refreshes the button. The gallery screen is made
 * anew from the saved list whenever it is shown, and the handlers of a row carry their own copy of
 * its path into the preview or the removal.
 */
#include <algorithm>

#include "src/images/thumbnail_frame.h"
#include "src/main.h"
#include "src/menus/menu_look.h"

// Discovered pictures, the completion panel's View and Save buttons, and the
// gallery screen with its thumbnails.

namespace {
// Thumbnails are decoded at reduced size; this keeps them sharp on dense screens.
constexpr int kThumbnailSide = 256;

bool holds(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// "packs/a.png" gives "a.png"; a path without a slash comes back whole.
std::string file_name_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Changes the list in memory only; the caller has to save the progress afterwards. A second call
// for the same picture adds nothing.
void Main::_mark_current_image_discovered() {
  if (current_level_image_path.empty() || holds(discovered_image_paths, current_level_image_path)) return;
  discovered_image_paths.push_back(current_level_image_path);
}

void Main::_on_save_current_image_pressed() {
  if (current_level_image_path.empty()) {
    _show_message("No level image to save.", 1.3);
    return;
  }
  // Marked before the duplicate check, so a saved picture also counts as discovered.
  _mark_current_image_discovered();
  if (holds(saved_gallery_paths, current_level_image_path)) {
    _show_message("Already saved in gallery.", 1.3);
    return;
  }
  saved_gallery_paths.push_back(current_level_image_path);
  // Written after both lists have changed, so one save covers the discovery and the gallery slot.
  _save_progress();
  _update_save_image_button();
  _show_message("Image saved to gallery.", 1.5);
}

// The button's state is derived from the current path and the saved list, so this has to run again
// after either of them changes. The empty path is tested first, because it is a missing picture
// and not an unsaved one.
void Main::_update_save_image_button() {
  engine::Button* button = save_image_button.get();
  if (!button) return;
  if (current_level_image_path.empty()) {
    button->text = "No Image";
    button->disabled = true;
  } else if (holds(saved_gallery_paths, current_level_image_path)) {
    button->text = "Saved";
    button->disabled = true;
  } else {
    button->text = "Save Image";
    button->disabled = false;
  }
}

void Main::_update_view_image_button() {
  if (engine::Button* button = view_image_button.get()) button->disabled = current_level_image_path.empty();
}

void Main::_on_view_current_image_pressed() {
  if (current_level_image_path.empty()) {
    _show_message("No level image to view.", 1.4);
    return;
  }
  _show_image_preview(current_level_image_path);
}

void Main::_show_gallery_menu() {
  _open_content_menu("Gallery");
  _add_menu_info("Unlocked images are discovered when you clear levels. Save your favorites into gallery slots.");
  _add_menu_info("Saved " + std::to_string(saved_gallery_paths.size()) + "  \u2022  Discovered " +
                 std::to_string(discovered_image_paths.size()));
  if (saved_gallery_paths.empty()) {
    _add_menu_info("No saved images yet. Clear a level, then tap Save Image on the completion screen.");
    return;
  }
  // A copy: a row's handlers may change the list while the rows are made.
  const std::vector<std::string> paths = saved_gallery_paths;
  // All thumbnails in one go, so that they decode side by side.
  auto thumbnails = _load_gallery_textures(paths, kThumbnailSide);
  // The batch loader returns one entry per path in the same order, so index i names the same
  // picture in both vectors.
  for (std::size_t i = 0; i < paths.size(); ++i) _add_gallery_row(paths[i], thumbnails[i]);
}

void Main::_add_gallery_row(const std::string& path, std::optional<std::shared_ptr<engine::Texture>> thumbnail) {
  engine::VBoxContainer* rows = content_menu_vbox.get();
  if (!rows) return;
  auto card = engine::make_node<engine::Panel>();
  card->style = _make_style(menu_look::kCardBg, 16, menu_look::kCardBorder, 1);
  card->style.set_margins(10, 8);
  card->custom_min_size = {0, 118};
  card->mouse_filter = engine::MouseFilter::Pass;
  rows->add_child(card);

  auto row = engine::make_node<engine::HBoxContainer>();
  row->separation = 12;
  card->add_child(row);

  // Thumbnail, centred in its column.
  auto thumb_column = engine::make_node<engine::VBoxContainer>();
  thumb_column->separation = 0;
  row->add_child(thumb_column);
  thumb_column->add_child(menu_spacer());
  auto frame = engine::make_node<ThumbnailFrame>();
  frame->style = _make_style(engine::Color(0.01f, 0.02f, 0.04f, 0.95f), 10, menu_look::kCardBorder, 1);
  frame->style.set_margins(0);
  frame->custom_min_size = {128, 104};  // as tall as the button column, wide enough for landscape pictures
  // The path is captured by value: the parameter refers to a local list of _show_gallery_menu,
  // which is gone by the time a tap arrives.
  frame->on_opened = [this, path] { _show_image_preview(path); };
  thumb_column->add_child(frame);
  thumb_column->add_child(menu_spacer());
  auto inset = engine::make_node<engine::Control>();
  inset->set_full_rect();
  inset->mouse_filter = engine::MouseFilter::Pass;
  frame->add_child(inset);
  auto picture = engine::make_node<engine::TextureRect>();
  // Leaves a margin of 4 % on each side, about 5 px across and 4 px down at the frame's minimum
  // size of 128 by 104.
  picture->set_anchors(0.04f, 0.04f, 0.96f, 0.96f);
  // An empty optional means that no thumbnail was handed in, so one is loaded here. An optional
  // holding a null pointer still counts as present, so a null result from the batch is not tried a
  // second time.
  picture->texture = thumbnail ? *thumbnail : _load_gallery_texture(path, kThumbnailSide);
  inset->add_child(picture);

  auto label = engine::make_node<engine::Label>();
  label->text = file_name_of(path) + "\nTap thumbnail or View to enlarge.";
  label->autowrap = true;
  label->expand_h = true;
  label->v_align = engine::VAlign::Center;
  label->font_size = 17;
  row->add_child(label);

  // The two buttons sit together, 8 px apart, centred in the row's height.
  auto button_column = engine::make_node<engine::VBoxContainer>();
  button_column->separation = 0;
  row->add_child(button_column);
  button_column->add_child(menu_spacer());
  auto buttons = engine::make_node<engine::VBoxContainer>();
  buttons->separation = 8;
  button_column->add_child(buttons);
  button_column->add_child(menu_spacer());
  auto view = _make_button("View");
  view->expand_h = false;
  view->custom_min_size = {104, 44};
  view->on_pressed = [this, path] { _show_image_preview(path); };
  buttons->add_child(view);
  auto remove = _make_button("Remove");
  remove->expand_h = false;
  remove->custom_min_size = {104, 44};
  _style_button(remove.get(), menu_look::kDeactivateBg, menu_look::kDeactivateBorder);
  remove->on_pressed = [this, path] { _on_remove_gallery_image(path); };
  buttons->add_child(remove);
}

// Frees the gallery slot but leaves discovered_image_paths alone, so the picture still counts as
// discovered. A path that is no longer in the list erases nothing; the progress is still saved and
// the screen still rebuilt, which also brings the "Saved" count up to date.
void Main::_on_remove_gallery_image(const std::string& path) {
  auto it = std::find(saved_gallery_paths.begin(), saved_gallery_paths.end(), path);
  if (it != saved_gallery_paths.end()) saved_gallery_paths.erase(it);
  _save_progress();
  _show_gallery_menu();
}

// max_side limits a fresh decode only: a packaged picture still in use comes back whole, because
// _load_texture_compat looks for it before decoding.
std::shared_ptr<engine::Texture> Main::_load_gallery_texture(const std::string& path, int max_side) {
  return _load_texture_compat(path, max_side);
}

std::vector<std::shared_ptr<engine::Texture>> Main::_load_gallery_textures(const std::vector<std::string>& paths,
                                                                           int max_side) {
  return _load_textures_compat(paths, max_side);
}

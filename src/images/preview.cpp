/*
 * Builds one hidden panel with a title, a picture area and a Close button, and keeps handles to
 * the parts that change. Showing a picture swaps the texture and the title and makes the panel
 * visible, so _build_image_preview_panel has to run first; without the panel, _show_image_preview
 * returns and does nothing. Closing just hides the panel, which is then used again.
 */
#include "src/main.h"
#include "src/menus/menu_look.h"

// The full-screen image preview, above every other screen element.

namespace {
std::string file_name_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void Main::_build_image_preview_panel() {
  engine::Control* root = root_control.get();
  if (!root) return;
  auto panel = engine::make_node<engine::Panel>("ImagePreview");
  // Opaque: nothing of the screens beneath distracts from the picture.
  panel->style = _make_style(engine::Color(0.01f, 0.02f, 0.05f, 1.0f), 24, menu_look::kPanelBorder, 2);
  panel->style.set_margins(0);
  panel->set_anchors(0.035f, 0.065f, 0.965f, 0.935f);
  panel->visible = false;
  panel->mouse_filter = engine::MouseFilter::Stop;  // nothing beneath receives a tap
  image_preview_panel = root->add_child(panel);

  auto frame = engine::make_node<engine::Control>();
  frame->set_full_rect();
  frame->mouse_filter = engine::MouseFilter::Pass;
  panel->add_child(frame);

  auto title = engine::make_node<engine::Label>();
  title->text = "Gallery Image";
  title->font_size = 24;
  title->color = menu_look::kTitle;
  title->h_align = engine::HAlign::Center;
  title->v_align = engine::VAlign::Center;
  title->set_anchors(0.05f, 0.0f, 0.95f, 0.09f);
  image_preview_label = frame->add_child(title);

  auto picture = engine::make_node<engine::TextureRect>();
  picture->set_anchors(0.035f, 0.09f, 0.965f, 0.86f);
  picture->mouse_filter = engine::MouseFilter::Pass;
  image_preview_texture = frame->add_child(picture);

  auto close = _make_button("Close");
  close->expand_h = false;
  // Centred in the band below the picture area.
  close->set_anchors(0.5f, 0.93f, 0.5f, 0.93f);
  // The anchors meet in one point, so these offsets alone set the size: 180 by 52 px around it.
  close->set_offsets(-90, -26, 90, 26);
  close->on_pressed = [this] { _close_image_preview(); };
  frame->add_child(close);
}

void Main::_show_image_preview(const std::string& path) {
  engine::Panel* panel = image_preview_panel.get();
  engine::TextureRect* picture = image_preview_texture.get();
  if (!panel || !picture) return;
  auto texture = _load_gallery_texture(path);
  // Tested before the panel is touched, so after a failed load the earlier picture, title and
  // visibility remain.
  if (!texture) {
    _show_message("Could not load gallery image.", 1.6);
    return;
  }
  picture->texture = texture;
  if (auto* title = image_preview_label.get()) title->text = file_name_of(path);
  panel->visible = true;
}

void Main::_close_image_preview() {
  // The texture stays referenced while the panel is hidden, until another picture replaces it.
  if (auto* panel = image_preview_panel.get()) panel->visible = false;
}

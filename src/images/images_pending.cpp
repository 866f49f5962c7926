#include "src/main.h"

// Image packs, backgrounds, gallery and preview: being built.
void Main::_scan_background_images() {}
void Main::_apply_level_background(std::int64_t) {}
void Main::_sync_background_to_camera() {}
void Main::_build_image_preview_panel() {}
void Main::_update_save_image_button() {}
void Main::_update_view_image_button() {}
void Main::_on_view_current_image_pressed() {}
void Main::_on_save_current_image_pressed() {}
void Main::_load_progress() {}
void Main::_save_progress() {}
void Main::_build_content_menu_panel() {}
void Main::_on_packs_pressed() {}
void Main::_on_gallery_pressed() {}
// Taken over by the images subsystem: the level's picture joins the discovered ones.
void Main::_mark_current_image_discovered() {}

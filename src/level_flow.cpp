#include "src/main.h"

// Level flow: being built.
void Main::_finish_startup() {}
void Main::_start_level(std::int64_t, bool) {}
void Main::_clear_rack() {}
std::string Main::_completed_key(std::int64_t) const { return {}; }
bool Main::_is_level_completed(std::int64_t) const { return false; }
void Main::_mark_level_completed(std::int64_t) {}
void Main::_show_completed_level_state() {}
void Main::_on_restart_pressed() {}
void Main::_on_previous_pressed() {}
void Main::_on_next_pressed() {}
void Main::_show_message(const std::string&, double) {}
void Main::_update_message_timer(double) {}
void Main::_build_ui() {}
void Main::_build_complete_panel(engine::Control*) {}
void Main::_update_ui() {}
std::shared_ptr<engine::Button> Main::_make_button(const std::string&) { return nullptr; }
void Main::_style_button(engine::Button*, engine::Color, engine::Color) {}
void Main::_style_action_button(engine::Button*, engine::Color, engine::Color) {}
engine::StyleBox Main::_make_style(engine::Color, int, engine::Color, int) { return {}; }

#include <cmath>

#include "src/main.h"
#include "src/persistence/whole_number.h"

// ---- start-up's second half, at the end of the first frame

void Main::_finish_startup() {
  _scan_background_images();
  _start_level(current_level);
}

// ---- level start

void Main::_start_level(std::int64_t level_num, bool force_restart) {
  // A level left during its completion pause is settled first, once.
  _settle_pending_completion();
  level_completed = false;
  selected_cable_id = -1;
  highlighted_port_ids.clear();
  level_penalty = 0;

  if (auto* panel = complete_panel.get()) panel->visible = false;
  if (auto* msg = message_label.get()) msg->visible = false;
  message_timer = 0.0;

  _clear_rack();
  // The level's picture is chosen and shown before the level is generated.
  _apply_level_background(level_num);
  _generate_level(level_num);

  if (_is_level_completed(level_num) && !force_restart) {
    _show_completed_level_state();
  } else {
    _update_ui();
    _show_message("Find the blinking red device. Reroute its cables, then pull it out.", 2.2);
  }
  _save_progress();
}

void Main::_clear_rack() {
  auto* rack = rack_root.get();
  if (rack) rack->visible = true;
  devices.clear();
  ports.clear();
  cables.clear();
  target_device_id = -1;
  if (!rack) return;
  // Copy first: outside a running tree a freed child leaves at once.
  const std::vector<std::shared_ptr<engine::Node>> old = rack->children();
  for (const auto& child : old) child->queue_free();
  cable_root = rack->add_child(engine::make_node<engine::Node3D>("Cables"));
}

// ---- completed levels

std::string Main::_completed_key(std::int64_t level_num) const { return std::to_string(level_num); }


bool Main::_is_level_completed(std::int64_t level_num) const {
  std::string key = _completed_key(level_num);
  if (!completed_level_ids.is_array()) return false;
  for (const auto& entry : completed_level_ids) {
    // An entry may be a text ("3") or a number (3, 3.0) from a cloud save.
    if (!entry.is_string() && !entry.is_number()) continue;
    if (std::to_string(read_whole_number(entry)) == key) return true;
  }
  return false;
}

void Main::_mark_level_completed(std::int64_t level_num) {
  if (_is_level_completed(level_num)) return;
  if (!completed_level_ids.is_array()) completed_level_ids = engine::Json::array();
  completed_level_ids.push_back(_completed_key(level_num));
}

void Main::_show_completed_level_state() {
  level_completed = true;
  level_penalty = 0;
  selected_cable_id = -1;
  highlighted_port_ids.clear();
  // The level stays in the records, out of sight and out of the pointer's reach.
  if (auto* rack = rack_root.get()) rack->visible = false;
  _update_ui();
  if (auto* t = complete_title_label.get()) t->text = "Rack Already Restored";
  if (auto* b = complete_body_label.get()) {
    b->text = "Rack " + std::to_string(current_level) + " is already complete.\nUse Redo to replay it.\nCash $" +
              std::to_string(money);
  }
  _update_save_image_button();
  _update_view_image_button();
  if (auto* panel = complete_panel.get()) panel->visible = true;
  _show_message("Completed rack. Press Redo to replay it.", 1.8);
}

// ---- navigation

void Main::_on_restart_pressed() { _start_level(current_level, true); }

void Main::_on_previous_pressed() {
  if (current_level <= 1) return;
  current_level -= 1;
  _start_level(current_level);
}

void Main::_on_next_pressed() {
  bool panel_hidden = !complete_panel.get() || !complete_panel->visible;
  if (!level_completed && panel_hidden && current_level + 1 > highest_level) {
    _show_message("Finish this rack first.", 1.4);
    return;
  }
  current_level += 1;
  if (current_level > highest_level) highest_level = current_level;
  _start_level(current_level);
}

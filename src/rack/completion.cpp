#include <cmath>
#include <cstdio>

#include "src/core/economy_manager.h"
#include "src/main.h"

// The end of a level: the faulty unit drops, 0.42 s later everything but the
// rails falls away, and 0.75 s after that the level is settled. The game runs
// on during both waits; only `level_completed` keeps the pointer off the rack.

namespace {
constexpr double kRevealDelay = 0.42;
constexpr double kSettleDelay = 0.75;
constexpr double kFaultyDropSeconds = 0.55;
constexpr double kCableDropSeconds = 0.55;
constexpr double kDeviceDropSeconds = 0.7;

// Moves `node` by `offset` and turns it by `roll` degrees about z, then frees
// it. A holder freed earlier (a level start) simply ends the animation.
void drop_and_free(engine::SceneTree& tree, engine::Handle<engine::Node3D> node, engine::Vec3 offset, float roll,
                   double seconds) {
  engine::Node3D* n = node.get();
  if (!n) return;
  auto tween = tree.create_tween();
  tween->position(node, n->position() + offset, seconds);
  if (roll != 0.0f) tween->parallel().rotation_degrees(node, n->rotation_degrees() + engine::Vec3(0, 0, roll), seconds);
  tween->callback([node] {
    if (engine::Node3D* held = node.get()) held->queue_free();
  });
}
}  // namespace

void Main::_remove_faulty_device_and_complete(DeviceData& dev) {
  level_completed = true;
  _select_cable(-1);
  _show_message("Faulty unit removed. Image revealed.", 1.3);
  dev.removed = true;

  completion_pending = true;
  completion_level = current_level;
  engine::SceneTree* tree = scene_tree();
  if (!tree) {
    // Without a running tree nothing can wait; settle at once.
    _reveal_image_animation();
    _complete_level();
    return;
  }
  // The fault light rides down with the unit and goes with its holder.
  drop_and_free(*tree, dev.node, engine::Vec3(0, -1.25f, 0.55f), 18.0f, kFaultyDropSeconds);
  // Both waits are timed from the tap, so the panel opens 1.17 s after it.
  completion_reveal_timer = tree->create_timer(kRevealDelay, [this] {
    completion_reveal_timer = 0;
    _reveal_image_animation();
  });
  completion_settle_timer = tree->create_timer(kRevealDelay + kSettleDelay, [this] {
    completion_settle_timer = 0;
    _complete_level();
  });
}

void Main::_reveal_image_animation() {
  engine::SceneTree* tree = scene_tree();
  if (!tree) return;
  for (CableData& cable : cables) {
    if (!cable.node) continue;
    drop_and_free(*tree, cable.node, engine::Vec3(0, -1.8f, 0.5f), 0.0f, kCableDropSeconds);
  }
  // Draws continue the level's own sequence: the sideways offset, then the
  // roll, device by device; a device already taken out draws nothing.
  for (DeviceData& dev : devices) {
    if (dev.removed || !dev.node) continue;
    auto x = static_cast<float>(rng.randf_range(-0.45, 0.45));
    auto roll = static_cast<float>(rng.randf_range(-25.0, 25.0));
    drop_and_free(*tree, dev.node, engine::Vec3(x, -4.0f, 0.6f), roll, kDeviceDropSeconds);
  }
}

void Main::_settle_pending_completion() {
  if (!completion_pending) return;
  // The level is left before its timers ran: settle it now, exactly as the
  // timers would have. The reveal is skipped, since the rack is about to be
  // cleared and nothing of the old level may move over the new one.
  if (engine::SceneTree* tree = scene_tree(); tree && completion_reveal_timer != 0) {
    tree->cancel_timer(completion_reveal_timer);
  }
  completion_reveal_timer = 0;
  _complete_level();
}

void Main::_abandon_pending_completion() {
  if (!completion_pending) return;
  completion_pending = false;
  if (engine::SceneTree* tree = scene_tree()) {
    if (completion_reveal_timer != 0) tree->cancel_timer(completion_reveal_timer);
    if (completion_settle_timer != 0) tree->cancel_timer(completion_settle_timer);
  }
  completion_reveal_timer = 0;
  completion_settle_timer = 0;
}

void Main::_complete_level() {
  // The level settled is the one whose faulty unit came out, even when a
  // level change has already moved `current_level` on.
  std::int64_t level_num = completion_pending ? completion_level : current_level;
  completion_pending = false;
  if (engine::SceneTree* tree = scene_tree(); tree && completion_settle_timer != 0) {
    tree->cancel_timer(completion_settle_timer);
  }
  completion_settle_timer = 0;

  _mark_level_completed(level_num);
  level_completed = true;
  std::int64_t due = debt_balance + level_penalty;
  std::int64_t next_debt = floor_half(due);
  money += base_reward;
  money -= due;
  debt_balance = next_debt;
  _mark_current_image_discovered();
  if (level_num >= highest_level) highest_level = level_num + 1;

  if (engine::Label* title = complete_title_label.get()) title->text = "Rack Restored";
  if (engine::Label* body = complete_body_label.get()) {
    char text[256];
    std::snprintf(text, sizeof text, "Reward +$%lld\nDebt charged -$%lld\nNext rack debt $%lld\nCash $%lld",
                  static_cast<long long>(base_reward), static_cast<long long>(due),
                  static_cast<long long>(next_debt), static_cast<long long>(money));
    body->text = text;
  }
  _update_save_image_button();
  _update_view_image_button();
  if (engine::Panel* panel = complete_panel.get()) panel->visible = true;
  level_penalty = 0;
  _update_ui();
  _save_progress();
}

void Main::_update_fault_blink() {
  DeviceData* dev = _get_device(target_device_id);
  if (!dev) return;
  engine::MeshInstance3D* light = dev->fault_light.get();
  if (!light) return;  // freed with the unit's holder at the end of its drop
  double pulse = (std::sin(fault_blink_time * 6.5) + 1.0) * 0.5;
  light->set_scale(static_cast<float>(0.85 + pulse * 0.55));
  if (light->material) light->material->emission_energy = static_cast<float>(0.65 + pulse * 2.8);
}

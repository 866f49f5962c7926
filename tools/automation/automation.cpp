/*
 * Turns rack positions, ids and labels into window points and controls, and queues pointer events
 * at such points. The id lookups each reduce to one rack-frame point and share a single
 * projection, handing back nullopt as soon as a step has nothing to give. The queue functions only
 * push events onto the scene tree, so their effect shows once the tree has handled them.
 */
#include "tools/automation/automation.h"

namespace automation {

using engine::Vec2;
using engine::Vec3;

std::optional<Vec2> rack_point_on_screen(const Main& game, Vec3 rack_pos) {
  auto* rack = game.rack_root.get();
  auto* cam = game.camera.get();
  engine::SceneTree* tree = game.scene_tree();
  if (!rack || !cam || !tree) return std::nullopt;
  // The w of 1 makes the rack's translation count as well as its rotation and scale. A port's
  // world_pos comes through here too, so it is relative to the rack in spite of its name.
  Vec3 world = Vec3(rack->global_matrix() * glm::vec4(rack_pos, 1.0f));
  // Must come before the projection, since a perspective divide would give a point behind the
  // camera a plausible but mirrored screen position.
  if (cam->is_position_behind(world)) return std::nullopt;
  return cam->unproject_position(world, tree->viewport_size());
}

std::optional<Vec2> port_screen(Main& game, std::int64_t id) {
  PortData* p = game._get_port(id);
  if (!p) return std::nullopt;
  return rack_point_on_screen(game, p->world_pos);
}

std::optional<Vec2> cable_screen(Main& game, std::int64_t id) {
  CableData* c = game._get_cable(id);
  if (!c) return std::nullopt;
  auto path = game._cable_path_points(*c);
  if (path.size() < 6) return std::nullopt;
  // The middle segment runs from the third to the fourth path point.
  return rack_point_on_screen(game, (path[2] + path[3]) * 0.5f);
}

// With a depth of 0.3 the projected point lies 0.02 + 0.15 = 0.17 in front of the device's own
// position.
std::optional<Vec2> device_screen(Main& game, std::int64_t id) {
  DeviceData* d = game._get_device(id);
  if (!d) return std::nullopt;
  // The face sits 0.02 in front of the holder; its front is half the depth further.
  return rack_point_on_screen(game, d->pos + Vec3(0, 0, 0.02f + d->size.z * 0.5f));
}

engine::Button* find_button(engine::SceneTree& tree, const std::string& label) {
  std::vector<engine::Control*> controls;
  tree.visible_controls(controls);
  // Walks backwards so that, among controls with the same label, the one listed last wins.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    auto* b = dynamic_cast<engine::Button*>(*it);
    if (b && !b->disabled && b->text == label) return b;
  }
  return nullptr;
}

engine::LineEdit* find_line_edit(engine::SceneTree& tree, const std::string& placeholder) {
  std::vector<engine::Control*> controls;
  tree.visible_controls(controls);
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    auto* e = dynamic_cast<engine::LineEdit*>(*it);
    if (e && e->placeholder == placeholder) return e;
  }
  return nullptr;
}

Vec2 control_center_px(const engine::SceneTree& tree, const engine::Control& control) {
  // A centre at (100, 40) with a scale of 1.5 becomes (150, 60).
  return control.rect().center() * tree.ui_scale();
}

namespace {
engine::PointerEvent make(engine::PointerKind kind, Vec2 p, bool touch) {
  engine::PointerEvent e;
  e.kind = kind;
  e.source = touch ? engine::PointerSource::Touch : engine::PointerSource::Mouse;
  // Motion carries no button of its own; queue_motion reports the held one through left_held
  // instead, so its events describe a drag and not a hover.
  e.button = (touch || kind == engine::PointerKind::Motion) ? 0 : 1;
  e.position = p;
  return e;
}
}  // namespace

void queue_press(engine::SceneTree& tree, Vec2 p, bool touch) {
  tree.push_pointer(make(engine::PointerKind::Press, p, touch));
}

void queue_motion(engine::SceneTree& tree, Vec2 p, Vec2 relative, bool touch) {
  auto e = make(engine::PointerKind::Motion, p, touch);
  e.relative = relative;
  e.left_held = true;
  tree.push_pointer(e);
}

void queue_release(engine::SceneTree& tree, Vec2 p, bool touch) {
  tree.push_pointer(make(engine::PointerKind::Release, p, touch));
}

void queue_tap(engine::SceneTree& tree, Vec2 p, bool touch) {
  queue_press(tree, p, touch);
  queue_release(tree, p, touch);
}

}  // namespace automation

#include <algorithm>

#include "src/main.h"

// Pointer gestures on the rack: a press, motion and a release make either a
// turn of the rack or a tap. Only events that no on-screen control took
// arrive here.

namespace {
constexpr double kDragThreshold = 9.0;   // motion beyond this turns the rack
constexpr double kTapLimit = 12.0;       // a release below this is a tap
constexpr float kTurnDegreesPerPixel = 0.15f;
constexpr float kYawLimit = 58.0f;
}  // namespace

void Main::unhandled_pointer(const engine::PointerEvent& event) {
  // Nothing on the rack can be touched once its faulty unit is out.
  if (level_completed) return;
  using engine::PointerKind;
  if (event.is_touch()) {
    // Every finger counts alike.
    if (event.kind == PointerKind::Press) {
      _begin_pointer(event.position);
    } else if (event.kind == PointerKind::Release) {
      _end_pointer(event.position);
    } else if (event.kind == PointerKind::Motion) {
      _update_pointer_drag(event.position, event.relative);
    }
    return;
  }
  switch (event.kind) {
    case PointerKind::Press:
      if (event.button == 1) _begin_pointer(event.position);
      break;
    case PointerKind::Release:
      if (event.button == 1) _end_pointer(event.position);
      break;
    case PointerKind::Motion:
      if (dragging && event.left_held) _update_pointer_drag(event.position, event.relative);
      break;
    case PointerKind::Wheel:
      break;
  }
}

void Main::_begin_pointer(engine::Vec2 position) {
  dragging = true;
  drag_started = false;
  drag_start_pos = position;
  last_pointer_pos = position;
  drag_total = 0.0;
  started_on_pickable = _has_pickable_near_screen(position);
}

void Main::_update_pointer_drag(engine::Vec2 position, engine::Vec2 relative) {
  if (!dragging) return;
  drag_total += static_cast<double>(glm::length(relative));
  last_pointer_pos = position;
  if (drag_total > kDragThreshold) drag_started = true;
  // A gesture that began on something pickable never turns the rack, so a
  // shaky tap on a port cannot swing the rack away from under the finger.
  if (drag_started && !started_on_pickable) _rotate_rack(relative);
}

void Main::_end_pointer(engine::Vec2 position) {
  if (!dragging) return;
  dragging = false;
  if (drag_total < kTapLimit) _handle_tap(position);
}

void Main::_rotate_rack(engine::Vec2 relative) {
  engine::Node3D* rack = rack_root.get();
  if (!rack) return;
  engine::Vec3 rot = rack->rotation_degrees();
  rot.y = std::clamp(rot.y - relative.x * kTurnDegreesPerPixel, -kYawLimit, kYawLimit);
  rack->set_rotation_degrees(rot);
}

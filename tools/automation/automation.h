#pragma once
// Driving the running game as a player would: where things are on screen,
// which button carries a label, and gestures made of pointer events.
#include <optional>
#include <string>

#include "engine/math/types.h"
#include "engine/scene/scene_tree.h"
#include "src/main.h"

namespace automation {

// Screen point of a rack-frame position through the Rack node and the
// camera; nullopt when it lies behind the camera or the world is missing.
std::optional<engine::Vec2> rack_point_on_screen(const Main& game, engine::Vec3 rack_pos);
// The projected port, the midpoint of a cable's middle segment, a device's face centre.
std::optional<engine::Vec2> port_screen(Main& game, std::int64_t id);
std::optional<engine::Vec2> cable_screen(Main& game, std::int64_t id);
std::optional<engine::Vec2> device_screen(Main& game, std::int64_t id);

// The visible, enabled button with exactly this label that is drawn on top; null if none.
engine::Button* find_button(engine::SceneTree& tree, const std::string& label);
// The visible text input whose placeholder is exactly this text; null if none.
engine::LineEdit* find_line_edit(engine::SceneTree& tree, const std::string& placeholder);

// Centre of a control in window pixels (controls are laid out in interface units).
engine::Vec2 control_center_px(const engine::SceneTree& tree, const engine::Control& control);

// Queues a left-button press and release at `p` (handled in the next frame).
void queue_tap(engine::SceneTree& tree, engine::Vec2 p, bool touch = false);
void queue_press(engine::SceneTree& tree, engine::Vec2 p, bool touch = false);
void queue_motion(engine::SceneTree& tree, engine::Vec2 p, engine::Vec2 relative, bool touch = false);
void queue_release(engine::SceneTree& tree, engine::Vec2 p, bool touch = false);

}  // namespace automation

#pragma once
// Turns the window system's input into the engine's pointer and key events:
// window coordinates become drawable pixels (the camera's pixels, high-DPI
// included), touch positions arrive as fractions of the window, and input the
// system synthesises (mouse from touch) is dropped so nothing arrives twice.
// Free of SDL so it can be checked without a display.
#include <cstdint>
#include <string_view>

#include "engine/input/events.h"
#include "engine/math/types.h"

namespace engine {

class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void pointer(const PointerEvent& e) = 0;
  virtual void key(const KeyEvent& e) = 0;
  virtual void left_held(bool held) = 0;
};

class InputTranslator {
 public:
  static constexpr int kMaxFingers = 10;

  // Window size in the system's units and the drawable size in pixels.
  void set_sizes(Vec2 window_size, Vec2 drawable_size);
  Vec2 to_pixels(Vec2 window_pos) const { return window_pos * scale_; }

  // `from_touch`: the system made this mouse event up from a touch.
  void mouse_button(bool pressed, int button, Vec2 window_pos, bool from_touch, InputSink& out);
  void mouse_motion(Vec2 window_pos, Vec2 window_rel, bool left_down, bool from_touch, InputSink& out);
  void mouse_wheel(float wheel_y, Vec2 window_pos, bool from_touch, InputSink& out);
  // Positions and motion as fractions (0..1) of the window.
  void finger(PointerKind kind, std::int64_t finger_id, Vec2 position, Vec2 motion, InputSink& out);

  void text(std::string_view utf8, InputSink& out);
  void named_key(Key key, InputSink& out);
  void paste(std::string_view clipboard, InputSink& out);

  bool left_held() const { return mouse_left_ || fingers_down_ > 0; }

 private:
  int finger_slot(std::int64_t id, bool claim);
  void update_held(InputSink& out, bool before);

  Vec2 scale_{1, 1};
  Vec2 drawable_{0, 0};
  bool mouse_left_ = false;
  int fingers_down_ = 0;
  std::int64_t finger_ids_[kMaxFingers] = {};
  bool finger_used_[kMaxFingers] = {};
};

}  // namespace engine

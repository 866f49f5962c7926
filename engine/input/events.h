#pragma once
// Pointer and key events in window pixels, the same pixels the camera
// projects into (high-DPI included).
#include <cstdint>
#include <string>

#include "engine/math/types.h"

namespace engine {

enum class PointerKind { Press, Release, Motion, Wheel };
enum class PointerSource { Mouse, Touch };

struct PointerEvent {
  PointerKind kind = PointerKind::Motion;
  PointerSource source = PointerSource::Mouse;
  int button = 0;   // mouse: 1 left, 2 middle, 3 right; 0 for touch and motion
  int finger = 0;   // touch: which finger
  Vec2 position{0, 0};
  Vec2 relative{0, 0};
  bool left_held = false;  // mouse motion: the left button is down
  float wheel_y = 0;       // Wheel: positive scrolls up

  bool is_touch() const { return source == PointerSource::Touch; }
  bool is_left_press() const {
    return kind == PointerKind::Press && (is_touch() || button == 1);
  }
};

enum class Key { None, Backspace, Delete, Left, Right, Home, End, Enter, Paste, Tab, Escape };

struct KeyEvent {
  Key key = Key::None;   // a named key, or None with `text` set
  std::string text;      // typed text (UTF-8) when key is None
};

}  // namespace engine

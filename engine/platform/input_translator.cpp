/*
 * Keeps the window-to-pixel scale, the mouse's left button and the fingers that are down, and
 * turns each raw input into at most one event for the sink. Handlers that can change the held
 * state sample left_held() first, update their fields, then let update_held() report a change
 * before the event itself goes out. Positions are in pixels only once set_sizes() has run.
 */
#include "engine/platform/input_translator.h"

#include <string>

namespace engine {

// A 1280-wide window with a 2560-pixel drawable gives a scale of 2. An axis of size zero falls
// back to 1 instead of dividing by zero.
void InputTranslator::set_sizes(Vec2 window_size, Vec2 drawable_size) {
  drawable_ = drawable_size;
  scale_ = {window_size.x > 0 ? drawable_size.x / window_size.x : 1.0f,
            window_size.y > 0 ? drawable_size.y / window_size.y : 1.0f};
}

void InputTranslator::update_held(InputSink& out, bool before) {
  bool now = left_held();
  if (now != before) out.left_held(now);
}

void InputTranslator::mouse_button(bool pressed, int button, Vec2 window_pos, bool from_touch, InputSink& out) {
  if (from_touch) return;  // the touch itself arrives as a finger event
  bool before = left_held();
  PointerEvent e;
  e.kind = pressed ? PointerKind::Press : PointerKind::Release;
  e.source = PointerSource::Mouse;
  e.button = button;
  e.position = to_pixels(window_pos);
  if (button == 1) mouse_left_ = pressed;
  e.left_held = mouse_left_;
  update_held(out, before);
  out.pointer(e);
}

void InputTranslator::mouse_motion(Vec2 window_pos, Vec2 window_rel, bool left_down, bool from_touch,
                                   InputSink& out) {
  if (from_touch) return;
  bool before = left_held();
  mouse_left_ = left_down;  // a release outside the window is caught up here
  PointerEvent e;
  e.kind = PointerKind::Motion;
  e.source = PointerSource::Mouse;
  e.position = to_pixels(window_pos);
  e.relative = window_rel * scale_;
  e.left_held = left_down;
  update_held(out, before);
  out.pointer(e);
}

void InputTranslator::mouse_wheel(float wheel_y, Vec2 window_pos, bool from_touch, InputSink& out) {
  if (from_touch || wheel_y == 0) return;
  PointerEvent e;
  e.kind = PointerKind::Wheel;
  e.source = PointerSource::Mouse;
  e.position = to_pixels(window_pos);
  e.wheel_y = wheel_y;
  e.left_held = mouse_left_;
  out.pointer(e);
}

// Looks for the id before claiming, so a repeated press keeps its slot and is not counted twice.
// The lowest free slot is taken; -1 means an unknown id or all slots in use.
int InputTranslator::finger_slot(std::int64_t id, bool claim) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (finger_used_[i] && finger_ids_[i] == id) return i;
  if (!claim) return -1;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (!finger_used_[i]) {
      finger_used_[i] = true;
      finger_ids_[i] = id;
      ++fingers_down_;
      return i;
    }
  }
  return -1;
}

void InputTranslator::finger(PointerKind kind, std::int64_t finger_id, Vec2 position, Vec2 motion,
                             InputSink& out) {
  bool before = left_held();
  int slot = finger_slot(finger_id, kind == PointerKind::Press);
  if (slot < 0) return;  // more fingers than we follow, or one we never saw land
  PointerEvent e;
  e.kind = kind;
  e.source = PointerSource::Touch;
  e.finger = slot;
  // Fractions scale by the drawable, not by scale_: 0.5 across 2560 pixels is 1280.
  e.position = position * drawable_;
  e.relative = motion * drawable_;
  if (kind == PointerKind::Release) {
    // Freed before left_held() is read, so lifting the last finger reports not held unless the
    // mouse button is down.
    finger_used_[slot] = false;
    --fingers_down_;
  }
  e.left_held = left_held();
  update_held(out, before);
  out.pointer(e);
}

void InputTranslator::text(std::string_view utf8, InputSink& out) {
  if (utf8.empty()) return;
  KeyEvent e;
  e.text = std::string(utf8);
  out.key(e);
}

void InputTranslator::named_key(Key key, InputSink& out) {
  if (key == Key::None) return;
  KeyEvent e;
  e.key = key;
  out.key(e);
}

void InputTranslator::paste(std::string_view clipboard, InputSink& out) {
  // An empty clipboard still sends the key, unlike text().
  KeyEvent e;
  e.key = Key::Paste;
  e.text = std::string(clipboard);
  out.key(e);
}

}  // namespace engine

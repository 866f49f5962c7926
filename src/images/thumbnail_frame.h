#pragma once
// A framed thumbnail that reacts to a left-button or touch press only.
#include <functional>

#include "engine/input/events.h"
#include "engine/ui/control.h"

class ThumbnailFrame : public engine::Panel {
 public:
  using engine::Panel::Panel;
  std::function<void()> on_opened;
  bool on_pointer(const engine::PointerEvent& e) override {
    if (!rect().contains(e.position)) return false;
    if (e.is_left_press() && on_opened) {
      // The handler may rebuild the screen and free this frame; copy it first.
      auto fn = on_opened;
      fn();
    }
    return true;
  }
};

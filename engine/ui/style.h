#pragma once
// A flat panel look: background, one corner radius, one border.
#include "engine/math/types.h"

namespace engine {

struct StyleBox {
  Color bg{0, 0, 0, 0};
  float corner_radius = 0;
  Color border_color{0, 0, 0, 0};
  float border_width = 0;
  // Space between the box's edge and its content, in pixels.
  float margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  void set_margins(float all) { margin_left = margin_top = margin_right = margin_bottom = all; }
  void set_margins(float horizontal, float vertical) {
    margin_left = margin_right = horizontal;
    margin_top = margin_bottom = vertical;
  }
};

}  // namespace engine

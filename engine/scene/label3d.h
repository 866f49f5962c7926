#pragma once
// Text lying flat in its node's x-y plane, facing +z.
#include <string>

#include "engine/scene/node3d.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Label3D : public Node3D {
 public:
  using Node3D::Node3D;
  std::string text;
  int font_size = 32;
  float pixel_size = 0.005f;  // scene units per font pixel
  Color color{1, 1, 1, 1};
  HAlign h_align = HAlign::Center;
  VAlign v_align = VAlign::Center;
  const char* type_name() const override { return "Label3D"; }
};

}  // namespace engine

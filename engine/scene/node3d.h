#pragma once
// Spatial nodes: a transform (position, rotation, uniform scale) and visibility.
#include "engine/math/types.h"
#include "engine/scene/node.h"

namespace engine {

class Node3D : public Node {
 public:
  using Node::Node;

  bool visible = true;

  const Vec3& position() const { return position_; }
  void set_position(const Vec3& p) { position_ = p; }
  float scale() const { return scale_; }
  void set_scale(float s) { scale_ = s; }

  // Turn about y, then the turned x, then the twice-turned z.
  void set_rotation_degrees(const Vec3& degrees);
  Vec3 rotation_degrees() const { return rotation_degrees_; }
  // Replaces the whole orientation.
  void set_rotation_axis_angle(const Vec3& axis, float angle_radians);
  const Mat3& basis() const { return basis_; }

  // Local transform as a 4x4 matrix (rotation and scale, then translation).
  Mat4 local_matrix() const;
  // Transform to the scene through every spatial ancestor.
  Mat4 global_matrix() const;
  Vec3 global_position() const;
  // Shown only when it and every spatial ancestor are visible.
  bool is_visible_in_tree() const;

  const char* type_name() const override { return "Node3D"; }

 private:
  Vec3 position_{0, 0, 0};
  float scale_ = 1.0f;
  Mat3 basis_{1.0f};
  Vec3 rotation_degrees_{0, 0, 0};
};

}  // namespace engine

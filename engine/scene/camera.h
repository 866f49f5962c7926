#pragma once
// Perspective camera looking along its local -z.
#include "engine/scene/node3d.h"

namespace engine {

class Camera3D : public Node3D {
 public:
  using Node3D::Node3D;
  float fov_degrees = 75.0f;  // vertical field of view
  float near_plane = 0.05f;
  float far_plane = 100.0f;

  Mat4 view_matrix() const;
  Mat4 projection_matrix(Vec2 viewport) const;
  // Pixel position (origin top left, y down) of a scene point in a viewport.
  Vec2 unproject_position(const Vec3& world, Vec2 viewport) const;
  // True when the point lies behind the camera's plane.
  bool is_position_behind(const Vec3& world) const;
  const char* type_name() const override { return "Camera3D"; }
};

class DirectionalLight3D : public Node3D {
 public:
  using Node3D::Node3D;
  Color color{1, 1, 1, 1};
  float energy = 1.0f;  // shines along its own -z
  const char* type_name() const override { return "DirectionalLight3D"; }
};

class OmniLight3D : public Node3D {
 public:
  using Node3D::Node3D;
  Color color{1, 1, 1, 1};
  float energy = 1.0f;
  float range = 5.0f;
  const char* type_name() const override { return "OmniLight3D"; }
};

}  // namespace engine

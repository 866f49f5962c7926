/*
 * Keeps orientation both as Euler degrees and as a basis, which each rotation setter updates
 * together, and composes matrices up the parent chain on every call.
 */
#include "engine/scene/node3d.h"

namespace engine {

void Node3D::set_rotation_degrees(const Vec3& degrees) {
  rotation_degrees_ = degrees;
  basis_ = basis_from_euler_degrees(degrees);
}

void Node3D::set_rotation_axis_angle(const Vec3& axis, float angle_radians) {
  basis_ = basis_from_axis_angle(axis, angle_radians);
  rotation_degrees_ = euler_degrees_from_basis(basis_);
}

Mat4 Node3D::local_matrix() const {
  // Scale leaves the node's own position alone: scale 2 at (1, 0, 0) sends local (1, 0, 0) to (3,
  // 0, 0).
  Mat4 m(basis_ * scale_);
  m[3] = glm::vec4(position_, 1.0f);
  return m;
}

Mat4 Node3D::global_matrix() const {
  Mat4 m = local_matrix();
  for (Node* p = parent(); p; p = p->parent()) {
    // Ancestors that aren't spatial are passed over without ending the chain.
    if (auto* s = dynamic_cast<Node3D*>(p)) m = s->local_matrix() * m;
  }
  return m;
}

Vec3 Node3D::global_position() const { return Vec3(global_matrix()[3]); }

bool Node3D::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->parent()) {
    if (auto* s = dynamic_cast<const Node3D*>(n); s && !s->visible) return false;
  }
  return true;
}

}  // namespace engine

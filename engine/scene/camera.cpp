/*
 * Builds the camera's matrices from its node transform and lens settings, and maps scene points to
 * viewport pixels.
 */
#include "engine/scene/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 Camera3D::view_matrix() const { return glm::inverse(global_matrix()); }

Mat4 Camera3D::projection_matrix(Vec2 viewport) const {
  // A viewport of zero height would divide by zero, so it gets a square aspect.
  float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1.0f;
  return glm::perspective(deg_to_rad(fov_degrees), aspect, near_plane, far_plane);
}

Vec2 Camera3D::unproject_position(const Vec3& world, Vec2 viewport) const {
  glm::vec4 clip = projection_matrix(viewport) * view_matrix() * glm::vec4(world, 1.0f);
  if (clip.w == 0.0f) return {0, 0};
  Vec3 ndc = Vec3(clip) / clip.w;
  // Normalised y points up but pixel y points down, hence the flip: in 1280x720, ndc (0, 0.5)
  // lands on (640, 180).
  return {(ndc.x * 0.5f + 0.5f) * viewport.x, (1.0f - (ndc.y * 0.5f + 0.5f)) * viewport.y};
}

bool Camera3D::is_position_behind(const Vec3& world) const {
  Mat4 g = global_matrix();
  Vec3 forward = -glm::normalize(Vec3(g[2]));
  Vec3 eye = Vec3(g[3]);
  // Points in front of the eye but nearer than near_plane count as behind too.
  return glm::dot(world - eye, forward) < near_plane;
}

}  // namespace engine

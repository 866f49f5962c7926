#include "engine/math/types.h"

#include <cmath>

namespace engine {

namespace {
Mat3 rot_x(float a) {
  float c = std::cos(a), s = std::sin(a);
  // glm matrices are column-major: columns are the images of the axes.
  return Mat3(Vec3(1, 0, 0), Vec3(0, c, s), Vec3(0, -s, c));
}
Mat3 rot_y(float a) {
  float c = std::cos(a), s = std::sin(a);
  return Mat3(Vec3(c, 0, -s), Vec3(0, 1, 0), Vec3(s, 0, c));
}
Mat3 rot_z(float a) {
  float c = std::cos(a), s = std::sin(a);
  return Mat3(Vec3(c, s, 0), Vec3(-s, c, 0), Vec3(0, 0, 1));
}
}  // namespace

Mat3 basis_from_euler_degrees(const Vec3& d) {
  // Intrinsic y, then x, then z: R = Ry * Rx * Rz.
  return rot_y(deg_to_rad(d.y)) * rot_x(deg_to_rad(d.x)) * rot_z(deg_to_rad(d.z));
}

Vec3 euler_degrees_from_basis(const Mat3& m) {
  // For R = Ry Rx Rz, row 1 column 2 (m[2][1] in glm's column-major indexing) is -sin(x).
  float sx = -m[2][1];
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {rad_to_deg(x), rad_to_deg(y), rad_to_deg(z)};
}

Mat3 basis_from_axis_angle(const Vec3& axis, float angle) {
  Vec3 a = glm::normalize(axis);
  float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  // Rodrigues' formula, written column by column.
  return Mat3(Vec3(t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y),
              Vec3(t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x),
              Vec3(t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c));
}

}  // namespace engine

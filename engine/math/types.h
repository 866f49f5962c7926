#pragma once
// Vectors, colours and rotations shared by the engine and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// RGBA with float channels from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Moves red, green and blue the fraction `amount` of the way toward 1.
  Color lightened(float amount) const {
    return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
  }
  // Multiplies red, green and blue by (1 - amount).
  Color darkened(float amount) const {
    return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
  }
  friend bool operator==(const Color&, const Color&) = default;
};

// Rotation from degrees: a turn about y, then about the turned x, then about
// the twice-turned z.
Mat3 basis_from_euler_degrees(const Vec3& degrees);
// The same angles read back from a rotation matrix (degrees).
Vec3 euler_degrees_from_basis(const Mat3& basis);
// Rotation by `angle` radians about the normalised `axis`.
Mat3 basis_from_axis_angle(const Vec3& axis, float angle);

constexpr float kPi = 3.14159265358979323846f;
inline float deg_to_rad(float d) { return d * kPi / 180.0f; }
inline float rad_to_deg(float r) { return r * 180.0f / kPi; }

}  // namespace engine

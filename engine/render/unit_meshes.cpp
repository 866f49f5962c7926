#include "engine/render/unit_meshes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

void add_quad(std::vector<MeshVertex>& out, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
              const MeshVertex& d) {
  // a b c d counter-clockwise
  out.insert(out.end(), {a, b, c, a, c, d});
}

void build_box(std::vector<MeshVertex>& out) {
  struct Face {
    Vec3 normal, u, v;  // u x v = normal
  };
  const Face faces[6] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Face& f : faces) {
    Vec3 c = f.normal * 0.5f;
    auto corner = [&](float su, float sv) {
      return MeshVertex{c + f.u * (su * 0.5f) + f.v * (sv * 0.5f), f.normal, {(su + 1) * 0.5f, (1 - sv) * 0.5f}};
    };
    add_quad(out, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
  }
}

void build_quad(std::vector<MeshVertex>& out) {
  Vec3 n{0, 0, 1};
  add_quad(out, {{-0.5f, -0.5f, 0}, n, {0, 1}}, {{0.5f, -0.5f, 0}, n, {1, 1}}, {{0.5f, 0.5f, 0}, n, {1, 0}},
           {{-0.5f, 0.5f, 0}, n, {0, 0}});
}

void build_sphere(std::vector<MeshVertex>& out, int segments, int rings) {
  auto point = [&](int s, int r) {
    float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);  // from the top
    float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    Vec3 p{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
    return MeshVertex{p, p, {static_cast<float>(s) / segments, static_cast<float>(r) / rings}};
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      MeshVertex a = point(s, r + 1), b = point(s + 1, r + 1), c = point(s + 1, r), d = point(s, r);
      if (r == 0) {
        out.insert(out.end(), {a, b, c});  // top fan: c and d coincide at the pole
      } else if (r == rings - 1) {
        out.insert(out.end(), {a, c, d});  // bottom fan
      } else {
        add_quad(out, a, b, c, d);
      }
    }
  }
}

void build_cylinder(std::vector<MeshVertex>& out, int segments, float top, float bottom) {
  // The side's normal leans by the slope between the two radii.
  float slope = bottom - top;  // over a height of 1
  auto side = [&](int s, bool upper) {
    float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    float radius = upper ? top : bottom;
    Vec3 dir{std::sin(phi), 0, std::cos(phi)};
    Vec3 n = glm::normalize(Vec3(dir.x, slope, dir.z));
    return MeshVertex{{dir.x * radius, upper ? 0.5f : -0.5f, dir.z * radius}, n,
                      {static_cast<float>(s) / segments, upper ? 0.0f : 1.0f}};
  };
  for (int s = 0; s < segments; ++s) {
    add_quad(out, side(s, false), side(s + 1, false), side(s + 1, true), side(s, true));
  }
  auto cap = [&](float y, float radius, float facing) {
    if (radius <= kTiny) return;
    Vec3 n{0, facing, 0};
    for (int s = 0; s < segments; ++s) {
      float p0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float p1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      MeshVertex centre{{0, y, 0}, n, {0.5f, 0.5f}};
      MeshVertex e0{{std::sin(p0) * radius, y, std::cos(p0) * radius}, n,
                    {0.5f + 0.5f * std::sin(p0), 0.5f + 0.5f * std::cos(p0)}};
      MeshVertex e1{{std::sin(p1) * radius, y, std::cos(p1) * radius}, n,
                    {0.5f + 0.5f * std::sin(p1), 0.5f + 0.5f * std::cos(p1)}};
      if (facing > 0) {
        out.insert(out.end(), {centre, e0, e1});
      } else {
        out.insert(out.end(), {centre, e1, e0});
      }
    }
  };
  cap(0.5f, top, 1);
  cap(-0.5f, bottom, -1);
}

std::uint16_t ratio_256(float part, float whole) {
  return static_cast<std::uint16_t>(std::lround(std::clamp(part / whole, 0.0f, 1.0f) * 256.0f));
}

}  // namespace

bool place_unit_mesh(const Mesh& mesh, UnitMeshPlacement& out) {
  if (const auto* box = std::get_if<BoxMesh>(&mesh)) {
    out.key = {UnitShape::Box, 0, 0, 0, 0};
    out.scale = box->size;
  } else if (const auto* sphere = std::get_if<SphereMesh>(&mesh)) {
    out.key = {UnitShape::Sphere, static_cast<std::uint16_t>(std::clamp(sphere->radial_segments, 3, 128)),
               static_cast<std::uint16_t>(std::clamp(sphere->rings, 2, 64)), 0, 0};
    out.scale = {sphere->radius, sphere->height * 0.5f, sphere->radius};
  } else if (const auto* cyl = std::get_if<CylinderMesh>(&mesh)) {
    float radius = std::max(std::abs(cyl->top_radius), std::abs(cyl->bottom_radius));
    if (radius <= kTiny) return false;
    out.key = {UnitShape::Cylinder, static_cast<std::uint16_t>(std::clamp(cyl->radial_segments, 3, 128)), 0,
               ratio_256(std::abs(cyl->top_radius), radius), ratio_256(std::abs(cyl->bottom_radius), radius)};
    out.scale = {radius, cyl->height, radius};
  } else if (const auto* quad = std::get_if<QuadMesh>(&mesh)) {
    out.key = {UnitShape::Quad, 0, 0, 0, 0};
    out.scale = {quad->size.x, quad->size.y, 1.0f};
  } else {
    return false;
  }
  out.scale = glm::abs(out.scale);
  return out.scale.x > kTiny && out.scale.y > kTiny && out.scale.z > kTiny;
}

std::vector<MeshVertex> build_unit_mesh(const UnitMeshKey& key) {
  std::vector<MeshVertex> out;
  switch (key.shape) {
    case UnitShape::Box: build_box(out); break;
    case UnitShape::Quad: build_quad(out); break;
    case UnitShape::Sphere: build_sphere(out, std::max<int>(key.segments, 3), std::max<int>(key.rings, 2)); break;
    case UnitShape::Cylinder:
      build_cylinder(out, std::max<int>(key.segments, 3), key.top / 256.0f, key.bottom / 256.0f);
      break;
  }
  return out;
}

}  // namespace engine

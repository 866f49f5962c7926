#pragma once
// Meshes are parameters only: the renderer draws shared unit meshes scaled per
// instance, so making a mesh costs nothing on the GPU.
#include <memory>
#include <variant>

#include "engine/math/types.h"
#include "engine/scene/material.h"
#include "engine/scene/node3d.h"

namespace engine {

struct BoxMesh {
  Vec3 size{1, 1, 1};
};
struct SphereMesh {
  float radius = 0.5f;
  float height = 1.0f;
  int radial_segments = 16;
  int rings = 8;
};
// Axis along local y, centred on the origin.
struct CylinderMesh {
  float top_radius = 0.5f;
  float bottom_radius = 0.5f;
  float height = 1.0f;
  int radial_segments = 10;
};
// Faces +z, centred on the origin.
struct QuadMesh {
  Vec2 size{1, 1};
};

using Mesh = std::variant<std::monostate, BoxMesh, SphereMesh, CylinderMesh, QuadMesh>;

class MeshInstance3D : public Node3D {
 public:
  using Node3D::Node3D;
  Mesh mesh;
  std::shared_ptr<Material> material;
  const char* type_name() const override { return "MeshInstance3D"; }
};

}  // namespace engine

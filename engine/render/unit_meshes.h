#pragma once
// The shared unit shapes every mesh instance is drawn from, and how a mesh's
// parameters map onto one of them plus a per-axis size. Plain data, no GL:
// the GPU side lives in mesh_cache.*.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/mesh.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  glm::vec2 uv;
};

enum class UnitShape : std::uint8_t { Box, Sphere, Cylinder, Quad };

// Which unit shape (with its tessellation) a mesh uses. Meshes with equal
// keys share one vertex buffer.
struct UnitMeshKey {
  UnitShape shape = UnitShape::Box;
  std::uint16_t segments = 0;
  std::uint16_t rings = 0;
  // Cylinders: top and bottom radius relative to the larger one, in 1/256.
  std::uint16_t top = 0;
  std::uint16_t bottom = 0;
  friend bool operator==(const UnitMeshKey&, const UnitMeshKey&) = default;
};

struct UnitMeshPlacement {
  UnitMeshKey key;
  Vec3 scale{1, 1, 1};  // the unit shape is stretched by this along its axes
};

// False for an empty mesh or one with no extent (nothing to draw).
bool place_unit_mesh(const Mesh& mesh, UnitMeshPlacement& out);

// Triangles (counter-clockwise from outside) of the unit shape:
// box and quad of side 1, sphere of radius 1, cylinder of height 1 along y
// with the radii of the key. Centred on the origin.
std::vector<MeshVertex> build_unit_mesh(const UnitMeshKey& key);

}  // namespace engine

/*
 * Checks the shared unit meshes and the mapping of scene meshes onto them. place_unit_mesh()
 * splits a mesh into a key, which names a unit shape and its tessellation, and a scale that
 * restores its real size. build_unit_mesh() turns a key into a plain triangle list. The tests
 * examine that geometry for volume, winding, normals and texture coordinates, and check that
 * meshes differing only in size can share a key.
 */
#include "engine/render/unit_meshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

struct ShapeCase {
  const char* name;
  // The key's last two numbers are the cylinder's end radii in 256ths of the wider one, so a 0
  // beside a 256 makes a cone.
  UnitMeshKey key;
  float volume;     // of the unit shape
  float tolerance;  // relative: tessellation makes round shapes a little smaller
};

// Signed volume by the divergence theorem: positive only when every triangle
// winds counter-clockwise seen from outside, i.e. front faces face out.
float signed_volume(const std::vector<MeshVertex>& v) {
  // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6. The parts
  // outside the shape cancel only if the surface is closed, so an open quad has no place in this
  // check.
  float sum = 0;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3)
    sum += glm::dot(v[i].position, glm::cross(v[i + 1].position, v[i + 2].position));
  return sum / 6.0f;
}

TEST(UnitMeshes, ClosedShapesAreOutwardFacingWithTheirVolume) {
  const ShapeCase cases[] = {
      {"box", {UnitShape::Box, 0, 0, 0, 0}, 1.0f, 1e-4f},
      {"sphere 16x8", {UnitShape::Sphere, 16, 8, 0, 0}, 4.0f / 3.0f * kPi, 0.12f},
      {"sphere 32x16", {UnitShape::Sphere, 32, 16, 0, 0}, 4.0f / 3.0f * kPi, 0.04f},
      {"cylinder 10", {UnitShape::Cylinder, 10, 0, 256, 256}, kPi, 0.07f},
      {"cone 12", {UnitShape::Cylinder, 12, 0, 0, 256}, kPi / 3.0f, 0.06f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = build_unit_mesh(c.key);
    ASSERT_EQ(v.size() % 3, 0u);
    float volume = signed_volume(v);
    EXPECT_GT(volume, 0.0f);
    // A ten-sided prism inside the unit circle has volume 5 * sin(36°) = 2.94 against pi, 6.4%
    // less, which just fits the 7% allowed.
    EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
  }
}

TEST(UnitMeshes, VertexNormalsAreUnitAndAgreeWithTheTriangle) {
  const UnitMeshKey keys[] = {{UnitShape::Box, 0, 0, 0, 0},
                              {UnitShape::Quad, 0, 0, 0, 0},
                              {UnitShape::Sphere, 16, 8, 0, 0},
                              {UnitShape::Cylinder, 10, 0, 256, 256},
                              {UnitShape::Cylinder, 8, 0, 128, 256}};
  for (const auto& key : keys) {
    auto v = build_unit_mesh(key);
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      Vec3 face = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
      // A triangle with almost no area has no dependable face direction to compare with.
      if (glm::length(face) < 1e-7f) continue;  // a sliver at a pole
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(glm::length(v[i + k].normal), 1.0f, 1e-4f);
        // Smooth shading tilts vertex normals away from the flat face, so they need only lie on
        // the same side of it.
        EXPECT_GT(glm::dot(v[i + k].normal, face), 0.0f) << "shape " << static_cast<int>(key.shape) << " tri " << i / 3;
      }
    }
  }
}

TEST(UnitMeshes, QuadFacesPlusZWithPictureRowsFromTheTop) {
  auto v = build_unit_mesh({UnitShape::Quad, 0, 0, 0, 0});
  ASSERT_EQ(v.size(), 6u);
  for (const auto& p : v) {
    EXPECT_EQ(p.normal, Vec3(0, 0, 1));
    // The top edge (y = +0.5) reads the first row of the picture (v = 0).
    EXPECT_FLOAT_EQ(p.uv.y, p.position.y > 0 ? 0.0f : 1.0f);
    EXPECT_FLOAT_EQ(p.uv.x, p.position.x > 0 ? 1.0f : 0.0f);
  }
}

TEST(UnitMeshes, MeshParametersMapToAUnitShapeAndAScale) {
  UnitMeshPlacement p;
  ASSERT_TRUE(place_unit_mesh(BoxMesh{{4.35f, 0.6f, 0.23f}}, p));
  EXPECT_EQ(p.key.shape, UnitShape::Box);
  EXPECT_EQ(p.scale, Vec3(4.35f, 0.6f, 0.23f));

  ASSERT_TRUE(place_unit_mesh(SphereMesh{0.055f, 0.11f, 16, 8}, p));
  EXPECT_EQ(p.key.shape, UnitShape::Sphere);
  EXPECT_EQ(p.key.segments, 16);
  EXPECT_EQ(p.key.rings, 8);
  // The unit sphere has radius 1, so the scale is the radius and not the height of 0.11.
  EXPECT_FLOAT_EQ(p.scale.x, 0.055f);
  EXPECT_FLOAT_EQ(p.scale.y, 0.055f);

  ASSERT_TRUE(place_unit_mesh(CylinderMesh{0.02f, 0.04f, 1.5f, 10}, p));
  // 0.02 / 0.04 * 256 = 128: radii are stored relative to the wider end, whose real size goes into
  // scale.x.
  EXPECT_EQ(p.key.top, 128);
  EXPECT_EQ(p.key.bottom, 256);
  EXPECT_FLOAT_EQ(p.scale.x, 0.04f);
  EXPECT_FLOAT_EQ(p.scale.y, 1.5f);

  ASSERT_TRUE(place_unit_mesh(QuadMesh{{6, 10}}, p));
  EXPECT_EQ(p.scale, Vec3(6, 10, 1));

  // Two cable pieces of different lengths share one unit cylinder.
  UnitMeshPlacement a, b;
  ASSERT_TRUE(place_unit_mesh(CylinderMesh{0.035f, 0.035f, 0.4f, 10}, a));
  ASSERT_TRUE(place_unit_mesh(CylinderMesh{0.035f, 0.035f, 2.0f, 10}, b));
  // Length lives in scale.y alone; if it entered the key, each length would need a mesh of its
  // own.
  EXPECT_EQ(a.key, b.key);
}

TEST(UnitMeshes, EmptyOrFlatMeshesDrawNothing) {
  UnitMeshPlacement p;
  EXPECT_FALSE(place_unit_mesh(Mesh{}, p));
  EXPECT_FALSE(place_unit_mesh(BoxMesh{{1, 0, 1}}, p));
  EXPECT_FALSE(place_unit_mesh(CylinderMesh{0, 0, 1, 10}, p));
  EXPECT_FALSE(place_unit_mesh(SphereMesh{0, 0, 16, 8}, p));
  // Silly tessellations are clamped rather than making an empty or huge mesh.
  ASSERT_TRUE(place_unit_mesh(SphereMesh{1, 2, 0, -3}, p));
  // Zero segments and -3 rings are raised to at least 3 and 2, the fewest that still enclose a
  // volume.
  EXPECT_GE(p.key.segments, 3);
  EXPECT_GE(p.key.rings, 2);
  EXPECT_FALSE(build_unit_mesh(p.key).empty());
}

}  // namespace

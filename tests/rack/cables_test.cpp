// Cable geometry: the six-point path, one segment's cylinder and its
// orientation, cable holders and their rebuild.
#include <glm/gtc/matrix_access.hpp>

#include "engine/scene/mesh.h"
#include "tests/rack/rack_fixture.h"

namespace {

using engine::Color;
using engine::Vec3;

// The helpers append to whatever `m` already holds, so one test can build several cables side by
// side without clearing anything first.
class RackCables : public RackFixture {
 protected:
  // Two free ports at the given rack-frame positions and a cable between them.
  CableData& cable_between(Vec3 a, Vec3 b, const char* kind = "network") {
    // A port's id is its index in `m->ports` at the moment it is added. Lookups by id and the
    // arithmetic on `first` below both depend on that.
    for (Vec3 pos : {a, b}) {
      PortData p;
      p.id = std::int64_t(m->ports.size());
      p.kind = kind;
      p.world_pos = pos;
      m->ports.push_back(p);
    }
    // The two new ports are the last two in the list: with four ports stored, `first` is 2 and the
    // cable joins 2 and 3. They are new and unconnected, so the cable is not refused and `back()`
    // is the one just made. Finish with the returned reference before calling again, because a
    // growing list may move its elements.
    const auto first = std::int64_t(m->ports.size()) - 2;
    m->_create_cable(first, first + 1, kind);
    return m->cables.back();
  }
};

// The tolerance is absolute and applies to each component separately, so callers loosen or tighten
// it to suit the size of the values they compare.
void expect_vec(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// The node must be a mesh instance that holds a cylinder: another node type gives a null cast, and
// another mesh makes `std::get` throw. The result refers into the node, so the holder or segment
// has to stay alive while it is used.
const engine::CylinderMesh& cylinder(const engine::Node* node) {
  return std::get<engine::CylinderMesh>(dynamic_cast<const engine::MeshInstance3D*>(node)->mesh);
}

// Where the cylinder's own y axis points in its parent's frame.
Vec3 axis_of(const engine::Node3D* node) { return node->basis() * Vec3(0, 1, 0); }

}  // namespace

// The ports differ in height as well as in x, so each of the five legs has a length and a mistake
// in any coordinate shows.
TEST_F(RackCables, PathRunsOutAcrossAndBackIn) {
  const CableData& c = cable_between({-1.0f, 0.6f, 0.19f}, {0.8f, -0.4f, 0.19f});
  const auto path = m->_cable_path_points(c);
  ASSERT_EQ(path.size(), 6u);
  expect_vec(path[0], {-1.0f, 0.6f, 0.19f});
  // The cable first runs straight out of the port: z goes from 0.19 to 0.53, a step of 0.34, while
  // x and y stay the port's own.
  expect_vec(path[1], {-1.0f, 0.6f, 0.53f});
  // The crossing happens at the mean height of both ports, (0.6 + -0.4) / 2 = 0.1, and 0.04
  // further out than the end of the first leg.
  expect_vec(path[2], {-1.0f, 0.1f, 0.57f});
  expect_vec(path[3], {0.8f, 0.1f, 0.57f});
  expect_vec(path[4], {0.8f, -0.4f, 0.53f});
  expect_vec(path[5], {0.8f, -0.4f, 0.19f});
}

// With both ports at y 0.3 the mean height is also 0.3, so the second and fourth legs lose their
// vertical part and keep only the 0.04 step in z. They are the shortest legs that still have to be
// turned.
TEST_F(RackCables, PortsAtOneHeightLeanOnlyAlongZ) {
  const CableData& c = cable_between({-1.0f, 0.3f, 0.19f}, {1.0f, 0.3f, 0.19f});
  const auto path = m->_cable_path_points(c);
  ASSERT_EQ(path.size(), 6u);
  expect_vec(path[2] - path[1], {0, 0, 0.04f});
  expect_vec(path[4] - path[3], {0, 0, -0.04f});

  // Six points give five segments, and child `s` runs from `path[s]` to `path[s + 1]`. That is why
  // children 1 and 3 are the two short legs checked here.
  auto holder = m->_create_cable_node(c);
  ASSERT_EQ(holder->children().size(), 5u);
  for (int s : {1, 3}) {
    auto* seg = dynamic_cast<engine::Node3D*>(holder->children()[s].get());
    EXPECT_NEAR(cylinder(seg).height, 0.04f, 1e-5);
    // The two legs point in opposite directions because each cylinder is built in path order, from
    // port a towards port b, and not from the nearer point outwards.
    expect_vec(axis_of(seg), s == 1 ? Vec3(0, 0, 1) : Vec3(0, 0, -1));
  }
}

// Points 2 and 3 differ only in x, so ports above one another make them coincide, here at (0.4, 0,
// 0.57). The segment is still made, which keeps the child count at five and the indices steady.
TEST_F(RackCables, PortsAtOneXGiveAZeroLengthMiddle) {
  const CableData& c = cable_between({0.4f, 1.0f, 0.19f}, {0.4f, -1.0f, 0.19f});
  const auto path = m->_cable_path_points(c);
  ASSERT_EQ(path.size(), 6u);
  EXPECT_EQ(path[2], path[3]);

  auto holder = m->_create_cable_node(c);
  ASSERT_EQ(holder->children().size(), 5u);
  auto* middle = dynamic_cast<engine::Node3D*>(holder->children()[2].get());
  // A zero length is raised to 0.001 so that the mesh keeps a real height. No direction can be
  // taken from two equal points, so the basis has to stay the identity and not become NaN.
  EXPECT_FLOAT_EQ(cylinder(middle).height, 0.001f);
  EXPECT_EQ(middle->basis(), engine::Mat3(1.0f));
  expect_vec(middle->position(), path[2]);
}

// Each row gives two end points, and the cylinder must sit at their midpoint, have their distance
// as height and point its y axis from p1 to p2. Vertical rows are compared with an exact basis.
// Oblique rows check only the axis and the determinant, since the spin around the axis is free.
TEST_F(RackCables, CylinderSpansItsTwoPoints) {
  struct Row {
    const char* what;
    Vec3 p1, p2;
    engine::Mat3 basis;  // expected exactly, or identity-free when `oblique`
    bool oblique;
  };
  const engine::Mat3 identity(1.0f);
  // The constructor takes columns: x stays, y and z flip. That is a half turn about x, with
  // determinant 1, which points the cylinder's y axis downwards without mirroring it.
  const engine::Mat3 turned_over_x(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, -1));
  const Row rows[] = {
      {"straight up", {0, 0, 0}, {0, 2, 0}, identity, false},
      {"straight down", {0, 2, 0}, {0, 0, 0}, turned_over_x, false},
      // Within the 0.0001 test of vertical counts as vertical.
      {"nearly straight down", {0, 1, 0}, {0.00005f, 0, 0}, turned_over_x, false},
      {"nearly straight up", {0, 0, 0}, {0, 1, 0.00005f}, identity, false},
      {"across", {-1, 0.5f, 0.57f}, {1, 0.5f, 0.57f}, identity, true},
      {"slanted", {0.2f, -0.3f, 0.1f}, {1.1f, 0.9f, -0.4f}, identity, true},
      {"too short to turn", {0.3f, 0.3f, 0.3f}, {0.3f, 0.30005f, 0.3f}, identity, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto seg = m->_make_cylinder_between(row.p1, row.p2, 0.018f, Color(0.2f, 0.4f, 0.6f, 1.0f));
    ASSERT_NE(seg, nullptr);
    // This is the raw distance, before the lower limit of 0.001 is applied, because it also serves
    // as the divisor for the expected direction.
    const float length = glm::length(row.p2 - row.p1);
    expect_vec(seg->position(), (row.p1 + row.p2) * 0.5f);
    // Only the last row reaches the limit: its points lie 0.00005 apart, yet the mesh is 0.001
    // high.
    EXPECT_NEAR(cylinder(seg.get()).height, std::max(length, 0.001f), 1e-6);
    // The length belongs in the mesh height, not in the node's scale, which would thicken the
    // cable along with it.
    EXPECT_FLOAT_EQ(seg->scale(), 1.0f);
    if (row.oblique) {
      // The division is well defined here: the two oblique rows are 2 and about 1.58 long.
      expect_vec(axis_of(seg.get()), (row.p2 - row.p1) / length, 1e-5f);
      // A pure rotation: the cylinder keeps its radius.
      EXPECT_NEAR(glm::determinant(seg->basis()), 1.0f, 1e-5);
    } else {
      for (int col = 0; col < 3; ++col) expect_vec(seg->basis()[col], row.basis[col], 1e-6f);
    }
    // The wider tolerance is needed for the nearly vertical rows. "nearly straight down" has the
    // direction (0.00005, -1, 0) but is turned exactly to (0, -1, 0), so it is off by 0.00005,
    // which passes 1e-4 and would fail 1e-5.
    if (length > 0.0001f) {
      // Either way the local y axis runs from p1 to p2 (within the vertical test).
      expect_vec(axis_of(seg.get()), (row.p2 - row.p1) / length, 1e-4f);
    }
  }
}

// Equal top and bottom radii make a straight tube rather than a cone. The emission repeats the
// cable's colour at low energy, so the glow cannot drift from the albedo.
TEST_F(RackCables, SegmentLook) {
  const Color color(0.35f, 1.0f, 0.45f, 1.0f);
  auto seg = m->_make_cylinder_between({0, 0, 0}, {1, 0, 0}, 0.018f, color);
  const auto& mesh = cylinder(seg.get());
  EXPECT_FLOAT_EQ(mesh.top_radius, 0.018f);
  EXPECT_FLOAT_EQ(mesh.bottom_radius, 0.018f);
  EXPECT_EQ(mesh.radial_segments, 10);
  ASSERT_NE(seg->material, nullptr);
  EXPECT_EQ(seg->material->albedo, color);
  EXPECT_FLOAT_EQ(seg->material->metallic, 0.0f);
  EXPECT_FLOAT_EQ(seg->material->roughness, 0.38f);
  EXPECT_TRUE(seg->material->emission_enabled);
  EXPECT_EQ(seg->material->emission, color);
  EXPECT_FLOAT_EQ(seg->material->emission_energy, 0.15f);
  EXPECT_FALSE(seg->material->transparent);
}

TEST_F(RackCables, SelectionDrawsWhiteAndThicker) {
  struct Row {
    const char* kind;
    bool selected;
    float radius;
  };
  // Selection multiplies the radius of either kind by 1.9: 0.018 becomes 0.0342 for network and
  // 0.025 becomes 0.0475 for power.
  const Row rows[] = {
      {"network", false, 0.018f},
      {"network", true, 0.018f * 1.9f},
      {"power", false, 0.025f},
      {"power", true, 0.025f * 1.9f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.kind) + (row.selected ? " selected" : ""));
    CableData& c = cable_between({-1, 0.2f, 0.19f}, {1, -0.6f, 0.19f}, row.kind);
    // The flag has to be set before the node is created, since the look is decided while the
    // segments are built.
    c.selected = row.selected;
    // Power cables have one fixed colour, so it is written out here; network cables are compared
    // with the colour they were given on creation. The `std::string` makes this a comparison of
    // text, not of pointers.
    const Color own = row.kind == std::string("power") ? Color(1.0f, 0.78f, 0.16f, 1.0f) : c.color_value;
    auto holder = m->_create_cable_node(c);
    ASSERT_EQ(holder->children().size(), 5u);
    for (const auto& child : holder->children()) {
      auto* seg = dynamic_cast<engine::MeshInstance3D*>(child.get());
      EXPECT_NEAR(cylinder(seg).top_radius, row.radius, 1e-7);
      EXPECT_EQ(seg->material->albedo, row.selected ? Color(1, 1, 1, 1) : own);
    }
  }
}

TEST_F(RackCables, HolderNamesCarryTheId) {
  struct Row {
    std::int64_t id;
    const char* name;
  };
  // The id is padded to at least two digits and longer ids are not cut, so 7 gives "07" and 123
  // stays "123".
  for (const Row& row : {Row{0, "Cable_00"}, Row{7, "Cable_07"}, Row{42, "Cable_42"}, Row{123, "Cable_123"}}) {
    CableData c;
    c.id = row.id;
    EXPECT_EQ(m->_create_cable_node(c)->name, row.name);
  }
}

// One port that cannot be found empties the whole path, so no partial cable is drawn. The holder
// is made and named all the same, which lets callers treat every cable alike.
TEST_F(RackCables, CableWithAMissingPortIsEmptyAndUnpickable) {
  CableData c;
  c.id = 5;
  c.a_port_id = 0;
  c.b_port_id = 77;
  EXPECT_TRUE(m->_cable_path_points(c).empty());
  auto holder = m->_create_cable_node(c);
  EXPECT_EQ(holder->name, "Cable_05");
  EXPECT_TRUE(holder->children().empty());
}

TEST_F(RackCables, RebuildReplacesEveryHolder) {
  generate(1);
  tree.frame(0.0);
  engine::Node* root = m->cable_root.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(rack_test::child_names(root),
            (std::vector<std::string>{"Cable_00", "Cable_01", "Cable_02", "Cable_03"}));
  // Handles are kept instead of plain pointers because these nodes are about to be freed: a handle
  // can then be asked whether its node still exists.
  std::vector<engine::Handle<engine::Node3D>> old;
  for (std::size_t i = 0; i < m->cables.size(); ++i) {
    const CableData& c = m->cables[i];
    // Cable `i` must own child `i` of the root. The holder itself stays untransformed, so path
    // points can be used directly as segment positions.
    ASSERT_EQ(c.node.get(), root->children()[i].get());
    EXPECT_EQ(c.node->children().size(), 5u);
    EXPECT_EQ(c.node->basis(), engine::Mat3(1.0f));
    EXPECT_EQ(c.node->position(), Vec3(0, 0, 0));
    old.push_back(c.node);
  }
  // The first segment leaves port a toward the viewer.
  const PortData& a = m->ports[m->cables[0].a_port_id];
  auto* first = dynamic_cast<engine::Node3D*>(m->cables[0].node->children()[0].get());
  // A segment sits at its midpoint. The first leg is 0.34 long, so its centre lies 0.17 in front
  // of the port.
  expect_vec(first->position(), a.world_pos + Vec3(0, 0, 0.17f));

  m->cables[2].selected = true;
  // Changing `selected` only alters the data; the white look appears once the holders are built
  // again.
  m->_rebuild_cable_nodes();
  tree.frame(0.0);
  // The frame before this check lets the result hold whether nodes are freed at once or at the end
  // of a frame.
  for (const auto& h : old) EXPECT_FALSE(h.valid());
  // Four children, not eight: the new holders take the place of the old ones and do not join them.
  ASSERT_EQ(root->children().size(), 4u);
  for (std::size_t i = 0; i < m->cables.size(); ++i) EXPECT_EQ(m->cables[i].node.get(), root->children()[i].get());
  auto* seg = dynamic_cast<engine::MeshInstance3D*>(m->cables[2].node->children()[0].get());
  EXPECT_EQ(seg->material->albedo, Color(1, 1, 1, 1));
}

TEST_F(RackCables, CablesTurnWithTheRack) {
  generate(1);
  auto* middle = dynamic_cast<engine::Node3D*>(m->cables[0].node->children()[2].get());
  ASSERT_NE(middle, nullptr);
  const Vec3 before = middle->global_position();
  // The middle segment of cable 0 lies left of the rack's vertical axis and in front of it, so
  // turning the rack must move it in the world. A segment on the axis would stay put and prove
  // nothing.
  m->rack_root->set_rotation_degrees({0, 40, 0});
  const Vec3 after = middle->global_position();
  EXPECT_GT(glm::length(after - before), 0.05f);
  EXPECT_EQ(m->cables[0].node->parent(), m->cable_root.get());
  EXPECT_EQ(m->cable_root->parent(), m->rack_root.get());
}

// A node that was never put in a tree has no cable root to hang holders on. The rebuild must leave
// the cable data alone and its handle empty.
TEST(RackCablesWithoutWorld, RebuildWithoutCableRootDoesNothing) {
  auto m = engine::make_node<Main>();
  CableData c;
  c.id = 0;
  m->cables.push_back(c);
  m->_rebuild_cable_nodes();
  EXPECT_FALSE(m->cables[0].node.valid());
}

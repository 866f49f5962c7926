// The 3D world and the scene objects of a level: names, order, measures,
// looks, and that every object has a material of its own.
#include <set>

#include "engine/scene/label3d.h"
#include "engine/scene/mesh.h"
#include "tests/rack/rack_fixture.h"

namespace {

using engine::Color;
using engine::Vec3;
using rack_test::child_named;
using rack_test::child_names;

// Each test gets a new Main with its world built but no level in the rack until generate is
// called.
class RackScene : public RackFixture {};

// Compares axis by axis within 1e-5, so rounding in products such as 0.38f * 4.35f does not
// matter; the text tells which object was off.
void expect_vec(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5) << what;
}

// Gives null both for a missing child and for a child of another type, so a null check covers the
// two cases.
engine::MeshInstance3D* mesh_named(const engine::Node* parent, const std::string& name) {
  return dynamic_cast<engine::MeshInstance3D*>(child_named(parent, name));
}

// Throws if the mesh holds another shape, which fails the test; the node itself must not be null.
Vec3 box_size(const engine::MeshInstance3D* node) { return std::get<engine::BoxMesh>(node->mesh).size; }

}  // namespace

TEST_F(RackScene, WorldHasItsFixedTree) {
  engine::Node* world = child_named(m.get(), "World");
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world, m->world_root.get());
  // The comparison is ordered, so adding a world child, or creating the same ones in another
  // sequence, fails here.
  EXPECT_EQ(child_names(world),
            (std::vector<std::string>{"Camera", "LevelImageBackground", "Rack", "MainLight", "FillLight"}));
  // Before any level is generated the rack holds nothing but the cable parent.
  EXPECT_EQ(child_names(m->rack_root.get()), std::vector<std::string>{"Cables"});
  EXPECT_EQ(m->cable_root.get(), child_named(m->rack_root.get(), "Cables"));

  auto* cam = m->camera.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(tree.current_camera(), cam);
  expect_vec(cam->position(), {0, 0.05f, 9.25f}, "camera");
  EXPECT_FLOAT_EQ(cam->fov_degrees, 50.0f);
  EXPECT_FLOAT_EQ(cam->near_plane, 0.05f);
  EXPECT_FLOAT_EQ(cam->far_plane, 100.0f);

  auto* bg = m->background_mesh.get();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->name, "LevelImageBackground");
  EXPECT_EQ(std::get<engine::QuadMesh>(bg->mesh).size, engine::Vec2(6, 10));
  expect_vec(bg->position(), {0, 0, -1.35f}, "background");
  // Mesh and Main share one material object, so a change made through the field shows on the
  // background.
  ASSERT_EQ(bg->material, m->background_material);
  EXPECT_TRUE(bg->material->unshaded);
  EXPECT_FALSE(bg->material->cull_back_faces);
  EXPECT_EQ(bg->material->albedo, Color(0.1f, 0.13f, 0.18f, 1.0f));

  // This is the position straight after _build_world; in the booted game the on-screen test
  // expects y at -0.38.
  expect_vec(m->rack_root->position(), {0, -0.3f, 0}, "rack");
  expect_vec(m->rack_root->rotation_degrees(), {0, -5, 0}, "rack rotation");

  ASSERT_TRUE(m->light && m->fill_light);
  expect_vec(m->light->rotation_degrees(), {-35, -25, 0}, "main light");
  EXPECT_FLOAT_EQ(m->light->energy, 2.0f);
  expect_vec(m->fill_light->position(), {0, 1.5f, 4.0f}, "fill light");
  EXPECT_FLOAT_EQ(m->fill_light->energy, 1.4f);
  EXPECT_FLOAT_EQ(m->fill_light->range, 9.0f);

  EXPECT_EQ(m->device_palette.size(), 7u);
  EXPECT_EQ(m->cable_palette.size(), 6u);
}

TEST_F(RackScene, LevelOneNamesAndOrder) {
  generate(1);
  EXPECT_EQ(child_names(rack()),
            (std::vector<std::string>{"Cables", "Device_00_patch", "Device_01_switch", "Device_02_server",
                                      "Device_03_storage", "Device_04_server", "LeftRail", "RightRail", "TopRail",
                                      "BottomRail"}));
  // The faulty unit: face, plate, label, five lights, fault light, the unnamed
  // FAULT text, then its ports with their global ids.
  EXPECT_EQ(child_names(child_named(rack(), "Device_04_server")),
            (std::vector<std::string>{"Face", "BackPlate", "DeviceLabel", "StatusLED_0", "StatusLED_1", "StatusLED_2",
                                      "StatusLED_3", "StatusLED_4", "FaultLight", "", "Port_22", "Port_23"}));
  const auto switch_names = child_names(child_named(rack(), "Device_01_switch"));
  // Eight fixed objects (face, plate, label, five lights) plus eight ports make 16. A good device
  // has no fault objects, so its ports start at index 8, where the faulty unit's start at index
  // 10.
  ASSERT_EQ(switch_names.size(), 16u);
  EXPECT_EQ(switch_names[8], "Port_08");
  EXPECT_EQ(switch_names[15], "Port_15");
  // The 8 is used twice with different meanings: a global port id on the left, a child index on
  // the right. They agree only because the switch's first port has id 8.
  EXPECT_EQ(m->ports[8].node.get(), child_named(rack(), "Device_01_switch")->children()[8].get());
  for (const auto& d : m->devices) EXPECT_EQ(d.node->parent(), rack());
}

TEST_F(RackScene, OneFaultLightAndTextOnTheFaultyDevice) {
  for (std::int64_t level : {1, 19, 60}) {
    SCOPED_TRACE(level);
    generate(level);
    int fault_lights = 0, fault_texts = 0;
    for (const auto& d : m->devices) {
      engine::Node* holder = d.node.get();
      ASSERT_NE(holder, nullptr);
      for (int i = 0; i < 5; ++i) {
        auto* led = mesh_named(holder, "StatusLED_" + std::to_string(i));
        ASSERT_NE(led, nullptr) << d.name;
        // The width is the same for all devices while the height varies, so only y depends on the
        // record. The lights run from x = 1.653 to 2.173, just inside the half width of 2.175.
        expect_vec(led->position(), {0.38f * 4.35f + 0.13f * i, 0.22f * d.size.y, 0.17f}, "status light");
        EXPECT_EQ(led->material->albedo, Color(0.12f, 0.95f, 0.24f, 1.0f));
      }
      EXPECT_EQ(child_named(holder, "StatusLED_5"), nullptr);
      for (const auto& c : holder->children()) {
        if (c->name == "FaultLight") {
          ++fault_lights;
          EXPECT_TRUE(d.is_faulty);
        }
        // The text node has no name, so it is recognised by its type and content.
        if (auto* t = dynamic_cast<engine::Label3D*>(c.get()); t && t->text == "FAULT") {
          ++fault_texts;
          EXPECT_TRUE(d.is_faulty);
        }
      }
      EXPECT_EQ(d.fault_light.valid(), d.is_faulty);
    }
    // Counted over the whole rack, so a second faulty device would fail even if its own objects
    // were consistent.
    EXPECT_EQ(fault_lights, 1);
    EXPECT_EQ(fault_texts, 1);
  }
}

TEST_F(RackScene, DeviceObjectsOfTheFaultyServer) {
  generate(1);
  const DeviceData& dev = m->devices[4];
  engine::Node3D* holder = dev.node.get();
  ASSERT_NE(holder, nullptr);
  // Width and height of this server; the offsets below are shares of them, measured from the
  // device's centre.
  const float w = 4.35f, h = 0.78f;
  expect_vec(holder->position(), dev.pos, "holder");
  EXPECT_FLOAT_EQ(holder->scale(), 1.0f);

  auto* face = mesh_named(holder, "Face");
  ASSERT_NE(face, nullptr);
  // With a depth of 0.23 centred at z = 0.02 the front lies at 0.135. Label, lights and fault text
  // have larger z values, which keeps them in front of the face.
  expect_vec(box_size(face), {w, h, 0.23f}, "face size");
  expect_vec(face->position(), {0, 0, 0.02f}, "face");
  EXPECT_EQ(face->material, dev.face_material);
  EXPECT_EQ(face->material->albedo, Color(0.18f, 0.2f, 0.25f, 1.0f));
  EXPECT_FLOAT_EQ(face->material->metallic, 0.05f);
  EXPECT_FLOAT_EQ(face->material->roughness, 0.82f);

  auto* plate = mesh_named(holder, "BackPlate");
  ASSERT_NE(plate, nullptr);
  // The extra 0.08 leaves a rim of 0.04 on each side. In depth the plate spans -0.065 to -0.015,
  // within the face's -0.095 to 0.135, so just the rim shows from the front.
  expect_vec(box_size(plate), {w + 0.08f, h + 0.08f, 0.05f}, "plate size");
  expect_vec(plate->position(), {0, 0, -0.04f}, "plate");
  EXPECT_EQ(plate->material->albedo, Color(0.03f, 0.04f, 0.06f, 0.88f));
  EXPECT_FLOAT_EQ(plate->material->roughness, 0.9f);
  EXPECT_FLOAT_EQ(plate->material->metallic, 0.0f);

  auto* label = dynamic_cast<engine::Label3D*>(child_named(holder, "DeviceLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "SERVER 04");
  EXPECT_EQ(label->font_size, 52);
  EXPECT_FLOAT_EQ(label->pixel_size, 0.0058f);
  expect_vec(label->position(), {-0.35f * w, 0.19f * h, 0.155f}, "label");
  EXPECT_EQ(label->color, Color(0.88f, 0.94f, 1.0f, 1.0f));
  EXPECT_EQ(label->h_align, engine::HAlign::Left);
  EXPECT_EQ(label->v_align, engine::VAlign::Center);

  auto* fault = mesh_named(holder, "FaultLight");
  ASSERT_NE(fault, nullptr);
  // The record's handle and the named child must be the same node, or code that goes through the
  // record would change the wrong object.
  EXPECT_EQ(fault, dev.fault_light.get());
  expect_vec(fault->position(), {0.39f * w, -0.2f * h, 0.19f}, "fault light");
  const auto& sphere = std::get<engine::SphereMesh>(fault->mesh);
  EXPECT_FLOAT_EQ(sphere.radius, 0.085f);
  // The height is twice the radius, which keeps the ball round; the status lights follow the same
  // rule with 0.055 and 0.11.
  EXPECT_FLOAT_EQ(sphere.height, 0.17f);
  EXPECT_EQ(sphere.radial_segments, 16);
  EXPECT_EQ(sphere.rings, 8);
  EXPECT_EQ(fault->material->albedo, Color(1.0f, 0.05f, 0.02f, 1.0f));
  EXPECT_TRUE(fault->material->emission_enabled);
  EXPECT_EQ(fault->material->emission, Color(1.0f, 0.05f, 0.02f, 1.0f));
  EXPECT_FLOAT_EQ(fault->material->emission_energy, 0.85f);
  EXPECT_FLOAT_EQ(fault->material->roughness, 0.25f);

  // Index 9 follows from the creation order: face, plate, label, five lights, fault light, then
  // this unnamed text.
  auto* text = dynamic_cast<engine::Label3D*>(holder->children()[9].get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "FAULT");
  EXPECT_EQ(text->font_size, 48);
  EXPECT_FLOAT_EQ(text->pixel_size, 0.0055f);
  expect_vec(text->position(), {0.24f * w, -0.2f * h, 0.18f}, "fault text");
  EXPECT_EQ(text->color, Color(1.0f, 0.22f, 0.16f, 1.0f));
  EXPECT_EQ(text->h_align, engine::HAlign::Left);

  auto* led = mesh_named(holder, "StatusLED_0");
  EXPECT_FLOAT_EQ(std::get<engine::SphereMesh>(led->mesh).radius, 0.055f);
  EXPECT_FLOAT_EQ(std::get<engine::SphereMesh>(led->mesh).height, 0.11f);

  for (std::int64_t id : dev.port_ids) {
    const PortData& port = m->ports[id];
    auto* box = port.node.get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), holder);
    expect_vec(box_size(box), {0.105f, 0.075f, 0.045f}, "port size");
    expect_vec(box->position(), port.local_pos, "port");
    // The port record shares the box's material, and that is how a later recolouring through the
    // record reaches the screen.
    EXPECT_EQ(box->material, port.material);
    EXPECT_FLOAT_EQ(box->material->roughness, 0.55f);
  }
  // A port box is made in the free look; the port looks recolour it later.
  PortData loose;
  loose.id = 3;
  loose.local_pos = {0.5f, -0.1f, 0.19f};
  // The new box comes back without a parent, so attaching it is up to the caller. The call also
  // writes the material into the record passed in; given a temporary copy, the real record would
  // miss it.
  auto box = m->_create_port_node(loose);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name, "Port_03");
  EXPECT_EQ(box->parent(), nullptr);
  expect_vec(box->position(), loose.local_pos, "loose port");
  EXPECT_EQ(loose.material, box->material);
  EXPECT_EQ(box->material->albedo, Color(0.02f, 0.025f, 0.035f, 1.0f));
  EXPECT_FLOAT_EQ(box->material->metallic, 0.0f);
}

TEST_F(RackScene, RailsFrameTheRack) {
  generate(1);
  struct Row {
    const char* name;
    Vec3 size;
    Vec3 pos;
  };
  // The side rails are centred at x = 2.295 and end at 2.345, exactly where the 4.69 wide top and
  // bottom rails end. They reach y = 2.59, into the top rail's span of 2.53 to 2.63, so the
  // corners close without a gap.
  const Row rows[] = {
      {"LeftRail", {0.1f, 4.92f + 0.26f, 0.32f}, {-4.35f / 2 - 0.12f, 0, -0.02f}},
      {"RightRail", {0.1f, 4.92f + 0.26f, 0.32f}, {4.35f / 2 + 0.12f, 0, -0.02f}},
      {"TopRail", {4.35f + 0.34f, 0.1f, 0.32f}, {0, 4.92f / 2 + 0.12f, -0.02f}},
      {"BottomRail", {4.35f + 0.34f, 0.1f, 0.32f}, {0, -4.92f / 2 - 0.12f, -0.02f}},
  };
  for (const Row& row : rows) {
    auto* rail = mesh_named(rack(), row.name);
    ASSERT_NE(rail, nullptr) << row.name;
    expect_vec(box_size(rail), row.size, row.name);
    expect_vec(rail->position(), row.pos, row.name);
    EXPECT_EQ(rail->material->albedo, Color(0.02f, 0.025f, 0.035f, 0.72f));
    EXPECT_FLOAT_EQ(rail->material->roughness, 0.84f);
  }
}

TEST_F(RackScene, MaterialsAreTranslucentExactlyBelowAlpha0999) {
  struct Row {
    float alpha;
    bool translucent;
  };
  // The 0.999 row sits on the limit and must stay opaque: the comparison is strictly below.
  for (const Row& row : {Row{1.0f, false}, Row{0.999f, false}, Row{0.998f, true}, Row{0.5f, true}, Row{0.0f, true}}) {
    auto mat = m->_make_material(Color(0.3f, 0.4f, 0.5f, row.alpha), 0.2f, 0.7f);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->transparent, row.translucent) << row.alpha;
    // Translucent materials keep their back faces, opaque ones drop them.
    EXPECT_EQ(mat->cull_back_faces, !row.translucent) << row.alpha;
    EXPECT_EQ(mat->albedo, Color(0.3f, 0.4f, 0.5f, row.alpha));
    EXPECT_FLOAT_EQ(mat->metallic, 0.2f);
    EXPECT_FLOAT_EQ(mat->roughness, 0.7f);
    EXPECT_FALSE(mat->unshaded);
  }
  // Equal arguments still give two separate objects. A cached, shared material would make
  // recolouring one port recolour others.
  EXPECT_NE(m->_make_material(Color(1, 1, 1, 1), 0, 0), m->_make_material(Color(1, 1, 1, 1), 0, 0));

  // In a level: plates and rails are see-through, everything else solid.
  generate(19);
  std::vector<engine::Node*> nodes;
  rack_test::collect_nodes(rack(), nodes);
  int seen = 0;
  for (engine::Node* n : nodes) {
    auto* mesh = dynamic_cast<engine::MeshInstance3D*>(n);
    // Skips cable meshes, which may hang directly below the cable root or one level deeper; this
    // rule covers the devices and the frame.
    if (!mesh || mesh->parent() == m->cable_root.get() || mesh->parent()->parent() == m->cable_root.get()) continue;
    const bool see_through = mesh->name == "BackPlate" || mesh->name.ends_with("Rail");
    EXPECT_EQ(mesh->material->transparent, see_through) << mesh->name;
    ++seen;
  }
  // Guards against a loop that passes because the filter left it nothing to check.
  EXPECT_GT(seen, 100);
}

TEST_F(RackScene, EveryObjectHasAMaterialOfItsOwn) {
  generate(60);
  std::vector<engine::Node*> nodes;
  rack_test::collect_nodes(rack(), nodes);
  std::set<const engine::Material*> materials;
  std::size_t meshes = 0;
  for (engine::Node* n : nodes) {
    if (auto* mesh = dynamic_cast<engine::MeshInstance3D*>(n)) {
      ASSERT_NE(mesh->material, nullptr) << mesh->name;
      // The set holds addresses, so a material used by two meshes counts once and leaves the set
      // smaller than the mesh count. Cables are included here.
      materials.insert(mesh->material.get());
      ++meshes;
    }
  }
  EXPECT_EQ(materials.size(), meshes);
}

TEST_F(RackScene, FaceColourByKind) {
  // This level is chosen because it contains all seven kinds; the count below fails if one of them
  // is absent.
  generate(19);
  struct Row {
    const char* kind;
    Color color;
  };
  const Row rows[] = {
      {"patch", {0.12f, 0.16f, 0.22f, 1.0f}},  {"switch", {0.08f, 0.12f, 0.18f, 1.0f}},
      {"firewall", {0.32f, 0.1f, 0.08f, 1.0f}}, {"server", {0.18f, 0.2f, 0.25f, 1.0f}},
      {"storage", {0.15f, 0.2f, 0.27f, 1.0f}},  {"ups", {0.09f, 0.09f, 0.11f, 1.0f}},
      {"pdu", {0.11f, 0.08f, 0.16f, 1.0f}},
  };
  for (const Row& row : rows) {
    int found = 0;
    for (const auto& d : m->devices) {
      if (d.kind != row.kind) continue;
      EXPECT_EQ(d.face_material->albedo, row.color) << d.name;
      ++found;
    }
    EXPECT_GT(found, 0) << row.kind;
  }

  DeviceData odd;
  odd.id = 42;
  // A kind with no colour of its own still gets a device. The fallback differs from the server
  // colour in blue alone, 0.24 against 0.25, so the two are easily confused.
  odd.kind = "router";
  odd.size = {4.35f, 0.5f, 0.23f};
  auto* holder = m->_create_device_node(odd);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name, "Device_42_router");
  EXPECT_EQ(odd.face_material->albedo, Color(0.18f, 0.2f, 0.24f, 1.0f));
  EXPECT_FALSE(odd.fault_light.valid());
}

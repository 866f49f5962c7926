/*
 * Builds the fixed part of the scene graph, then hangs device holders and rails under the rack
 * root, so they all follow the rack's tilt and scale. _build_world has to run first: it fills the
 * palette that device faces are coloured from, and the device and rail factories return at once
 * while rack_root is empty. The device and port factories write the materials they make back into
 * the record they are given, so that later code can reach a single object through its record.
 * Ports come back unattached and the caller places them in the tree. _fit_rack_to_camera works on
 * the rack root alone and needs no rebuild of what hangs below it.
 */
#include <algorithm>
#include <cmath>

#include "src/main.h"
#include "src/rack/node_names.h"
#include "src/rack/palettes.h"

// The rack in 3D: the fixed world made once at start-up, and the factories
// that turn a level's records into device holders, port boxes and rails.
// Every object gets a material of its own, since ports are recoloured and the
// fault light pulses one by one.

namespace {

using engine::Color;
using engine::Vec3;
using rack::two_digits;

// Alpha decides more than tint here: _make_material turns on blending below 0.999, so the back
// plate (0.88) and the rails (0.72) are see-through while ports and LEDs stay opaque.
constexpr Color kBackPlateColor{0.03f, 0.04f, 0.06f, 0.88f};
constexpr Color kLabelColor{0.88f, 0.94f, 1.0f, 1.0f};
constexpr Color kStatusLedColor{0.12f, 0.95f, 0.24f, 1.0f};
constexpr Color kFaultLedColor{1.0f, 0.05f, 0.02f, 1.0f};
constexpr Color kFaultTextColor{1.0f, 0.22f, 0.16f, 1.0f};
constexpr Color kPortColor{0.02f, 0.025f, 0.035f, 1.0f};
constexpr Color kRailColor{0.02f, 0.025f, 0.035f, 0.72f};
constexpr Color kBackgroundColor{0.1f, 0.13f, 0.18f, 1.0f};

// With left and centre alignment, pos is the left end of the text at mid-height, not its middle.
// The label is returned without a parent or a name.
std::shared_ptr<engine::Label3D> make_text(const std::string& text, int font_size, float pixel_size,
                                           Vec3 pos, Color color) {
  auto label = engine::make_node<engine::Label3D>();
  label->text = text;
  label->font_size = font_size;
  label->pixel_size = pixel_size;
  label->color = color;
  label->h_align = engine::HAlign::Left;
  label->v_align = engine::VAlign::Center;
  label->set_position(pos);
  return label;
}

}  // namespace

// Parents are made before their children. A second call would add another World beside the first
// and point the members at the new nodes.
void Main::_build_world() {
  device_palette = rack::device_palette_table();
  cable_palette = rack::cable_palette_table();

  auto* world = add_child(engine::make_node<engine::Node3D>("World"));
  world_root = world;

  auto cam = engine::make_node<engine::Camera3D>("Camera");
  cam->set_position({0.0f, 0.05f, 9.25f});
  cam->set_rotation_degrees({0.0f, 0.0f, 0.0f});
  cam->fov_degrees = 50.0f;
  cam->near_plane = 0.05f;
  cam->far_plane = 100.0f;
  // The local pointer is given away by the move, so the member is set from what add_child returns.
  camera = world->add_child(std::move(cam));
  if (auto* t = scene_tree()) t->set_current_camera(camera.get());

  // The picture behind the rack; the level background replaces its look.
  auto background = engine::make_node<engine::MeshInstance3D>("LevelImageBackground");
  // The camera is 10.6 units from this plane and sees about 9.89 units of height there (2 * tan
  // 25° * 10.6), so a quad 10 high fills the view vertically. Its width of 6 is enough for windows
  // up to about 0.6 times as wide as they are high.
  background->mesh = engine::QuadMesh{{6.0f, 10.0f}};
  background->set_position({0.0f, 0.0f, -1.35f});
  background_material = std::make_shared<engine::Material>();
  background_material->unshaded = true;
  background_material->albedo = kBackgroundColor;
  background_material->cull_back_faces = false;
  background->material = background_material;
  background_mesh = world->add_child(std::move(background));

  auto rack = engine::make_node<engine::Node3D>("Rack");
  // This height holds only until _fit_rack_to_camera moves the rack to -0.38; it stays when that
  // method returns early.
  rack->set_position({0.0f, -0.3f, 0.0f});
  rack->set_rotation_degrees({0.0f, -5.0f, 0.0f});
  rack_root = world->add_child(std::move(rack));
  // Cables hang under the rack, so their coordinates are in the rack's space and they turn and
  // scale with the devices.
  cable_root = rack_root->add_child(engine::make_node<engine::Node3D>("Cables"));

  auto main_light = engine::make_node<engine::DirectionalLight3D>("MainLight");
  main_light->set_rotation_degrees({-35.0f, -25.0f, 0.0f});
  main_light->energy = 2.0f;
  light = world->add_child(std::move(main_light));

  auto fill = engine::make_node<engine::OmniLight3D>("FillLight");
  fill->set_position({0.0f, 1.5f, 4.0f});
  fill->energy = 1.4f;
  fill->range = 9.0f;
  fill_light = world->add_child(std::move(fill));
}

// Children are placed relative to the holder, whose origin is the middle of the device. Returns
// null, with the record untouched, when there is no rack yet.
engine::Node3D* Main::_create_device_node(DeviceData& dev) {
  auto* rack = rack_root.get();
  if (!rack) return nullptr;
  const float w = dev.size.x;
  const float h = dev.size.y;

  auto* holder = rack->add_child(
      engine::make_node<engine::Node3D>("Device_" + two_digits(dev.id) + "_" + dev.kind));
  holder->set_position(dev.pos);

  auto face = engine::make_node<engine::MeshInstance3D>("Face");
  face->mesh = engine::BoxMesh{dev.size};
  face->material = _make_material(rack::face_color_for_kind(device_palette, dev.kind), 0.05f, 0.82f);
  // The record and the mesh refer to the same material, so a change made through the record shows
  // on the face.
  dev.face_material = face->material;
  auto* face_node = holder->add_child(std::move(face));

  auto back = engine::make_node<engine::MeshInstance3D>("BackPlate");
  // The plate is 0.08 larger each way, which leaves a border of 0.04 around the face.
  back->mesh = engine::BoxMesh{Vec3(w + 0.08f, h + 0.08f, 0.05f)};
  back->material = _make_material(kBackPlateColor, 0.0f, 0.9f);
  back->set_position({0.0f, 0.0f, -0.04f});
  holder->add_child(std::move(back));
  face_node->set_position({0.0f, 0.0f, 0.02f});

  // The face's front lies at 0.02 plus half the device depth. A device deeper than 0.27 would
  // reach past the label's 0.155 and cover it.
  auto label = make_text(dev.name, 52, 0.0058f, Vec3(-0.35f * w, 0.19f * h, 0.155f), kLabelColor);
  label->name = "DeviceLabel";
  holder->add_child(std::move(label));

  for (int i = 0; i < 5; ++i) {
    auto led = _make_led(kStatusLedColor, 0.055f);
    led->name = "StatusLED_" + std::to_string(i);
    // The start scales with the width but the step does not: at w = 5 the LED centres run from 1.9
    // to 2.42, with the device edge at 2.5.
    led->set_position({0.38f * w + 0.13f * static_cast<float>(i), 0.22f * h, 0.17f});
    holder->add_child(std::move(led));
  }

  // fault_light is set only for a faulty device; otherwise the field keeps what it held before.
  if (dev.is_faulty) {
    auto fault = _make_led(kFaultLedColor, 0.085f);
    fault->name = "FaultLight";
    fault->set_position({0.39f * w, -0.2f * h, 0.19f});
    dev.fault_light = holder->add_child(std::move(fault));
    holder->add_child(make_text("FAULT", 48, 0.0055f, Vec3(0.24f * w, -0.2f * h, 0.18f), kFaultTextColor));
  }
  return holder;
}

std::shared_ptr<engine::MeshInstance3D> Main::_make_led(engine::Color color_value, float radius) {
  auto led = engine::make_node<engine::MeshInstance3D>();
  // The second value is the full height, so twice the radius gives a round ball.
  led->mesh = engine::SphereMesh{radius, radius * 2.0f, 16, 8};
  led->material = _make_material(color_value, 0.0f, 0.25f);
  led->material->emission_enabled = true;
  led->material->emission = color_value;
  led->material->emission_energy = 0.85f;
  return led;
}

std::shared_ptr<engine::MeshInstance3D> Main::_create_port_node(PortData& port) {
  auto box = engine::make_node<engine::MeshInstance3D>("Port_" + two_digits(port.id));
  box->mesh = engine::BoxMesh{Vec3(0.105f, 0.075f, 0.045f)};
  box->set_position(port.local_pos);
  box->material = _make_material(kPortColor, 0.0f, 0.55f);
  port.material = box->material;
  return box;
}

// With width 4 and height 6 the uprights stand at x = ±2.12 and their outer sides reach 2.17, just
// where the 4.34 wide crossbars end. Each call adds four more boxes, and earlier rails are not
// removed.
void Main::_create_rack_rails(float width, float height) {
  auto* rack = rack_root.get();
  if (!rack) return;
  const Vec3 upright(0.1f, height + 0.26f, 0.32f);
  const Vec3 crossbar(width + 0.34f, 0.1f, 0.32f);
  rack->add_child(_make_box("LeftRail", upright, Vec3(-width / 2 - 0.12f, 0.0f, -0.02f), kRailColor));
  rack->add_child(_make_box("RightRail", upright, Vec3(width / 2 + 0.12f, 0.0f, -0.02f), kRailColor));
  rack->add_child(_make_box("TopRail", crossbar, Vec3(0.0f, height / 2 + 0.12f, -0.02f), kRailColor));
  rack->add_child(_make_box("BottomRail", crossbar, Vec3(0.0f, -height / 2 - 0.12f, -0.02f), kRailColor));
}

std::shared_ptr<engine::MeshInstance3D> Main::_make_box(const std::string& name_value, engine::Vec3 size,
                                                        engine::Vec3 pos, engine::Color color_value) {
  auto box = engine::make_node<engine::MeshInstance3D>(name_value);
  box->mesh = engine::BoxMesh{size};
  box->set_position(pos);
  box->material = _make_material(color_value, 0.0f, 0.84f);
  return box;
}

std::shared_ptr<engine::Material> Main::_make_material(engine::Color color_value, float metallic, float roughness) {
  auto material = std::make_shared<engine::Material>();
  material->albedo = color_value;
  material->metallic = metallic;
  material->roughness = roughness;
  // Anything not quite opaque is blended and seen from both sides.
  if (color_value.a < 0.999f) {
    material->transparent = true;
    material->cull_back_faces = false;
  }
  return material;
}

// Picks the largest scale at which the rack fits 88% of the visible width and 66% of the visible
// height. Example: at distance 9.25 the view is 8.63 high, and 4.85 wide in a 720x1280 window. A
// 5x6 rack gets min(4.27 / 5, 5.69 / 6), about 0.85.
void Main::_fit_rack_to_camera(float rack_width, float rack_height) {
  auto* cam = camera.get();
  auto* rack = rack_root.get();
  auto* t = scene_tree();
  if (!cam || !rack || !t) return;
  const engine::Vec2 window = t->viewport_size();
  // A minimised window has no area: the rack keeps the generator's pose.
  if (window.x <= 0 || window.y <= 0) return;

  // Camera and rack are both children of World, so their z values can be compared directly.
  const double distance = std::abs(static_cast<double>(cam->position().z) - rack->position().z);
  const double visible_height = 2.0 * std::tan(engine::deg_to_rad(cam->fov_degrees) / 2.0) * distance;
  const double visible_width = visible_height * window.x / window.y;
  const double available_width = 0.88 * visible_width;
  const double available_height = 0.66 * visible_height;
  // The floor of 0.001 avoids a division by zero for an empty rack, whose huge result is then
  // clamped to 1.
  const double fit = std::min(available_width / std::max<double>(rack_width, 0.001),
                              available_height / std::max<double>(rack_height, 0.001));
  // The rack is never enlarged beyond its built size. Below 0.58 the scale stops shrinking, so a
  // very large rack can exceed the shares above.
  rack->set_scale(static_cast<float>(std::clamp(fit, 0.58, 1.0)));
  rack->set_position({0.0f, -0.38f, 0.0f});
}

#include <algorithm>
#include <cmath>

#include "src/main.h"
#include "src/rack/node_names.h"

// Cables are drawn along the same six-point path that taps are measured
// against, so what the player sees is what the player can hit. Holders are
// never edited: every change throws them all away and builds them anew.

namespace {

using engine::Color;
using engine::Vec3;

constexpr float kNetworkRadius = 0.018f;
constexpr float kPowerRadius = 0.025f;
constexpr float kSelectedRadiusFactor = 1.9f;
constexpr Color kSelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
// How far a cable stands out of its port, and how much further its middle run.
constexpr float kPortStandOff = 0.34f;
constexpr float kMiddleLean = 0.04f;

}  // namespace

std::vector<engine::Vec3> Main::_cable_path_points(const CableData& cable) {
  const PortData* a = _get_port(cable.a_port_id);
  const PortData* b = _get_port(cable.b_port_id);
  if (!a || !b) return {};
  const Vec3 p1 = a->world_pos;
  const Vec3 p2 = b->world_pos;
  const Vec3 fa = p1 + Vec3(0.0f, 0.0f, kPortStandOff);
  const Vec3 fb = p2 + Vec3(0.0f, 0.0f, kPortStandOff);
  const float mid_y = (fa.y + fb.y) * 0.5f;
  const Vec3 ma(fa.x, mid_y, fa.z + kMiddleLean);
  const Vec3 mb(fb.x, mid_y, fb.z + kMiddleLean);
  return {p1, fa, ma, mb, fb, p2};
}

std::shared_ptr<engine::MeshInstance3D> Main::_make_cylinder_between(engine::Vec3 p1, engine::Vec3 p2, float radius,
                                                                     engine::Color color_value) {
  const Vec3 d = p2 - p1;
  const float length = glm::length(d);

  auto segment = engine::make_node<engine::MeshInstance3D>();
  segment->mesh = engine::CylinderMesh{radius, radius, std::max(length, 0.001f), 10};
  segment->set_position((p1 + p2) * 0.5f);

  // Turn the cylinder's own y axis onto p1 -> p2; a segment too short to
  // have a direction stays unrotated.
  if (length > 0.0001f) {
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const Vec3 t = d / length;
    const Vec3 axis = glm::cross(up, t);
    const float cos_angle = glm::dot(up, t);
    if (glm::length(axis) < 0.0001f) {
      // Vertical: a downward segment is turned over about x.
      if (cos_angle < 0.0f) segment->set_rotation_axis_angle(Vec3(1.0f, 0.0f, 0.0f), engine::kPi);
    } else {
      segment->set_rotation_axis_angle(glm::normalize(axis), std::acos(std::clamp(cos_angle, -1.0f, 1.0f)));
    }
  }

  segment->material = _make_material(color_value, 0.0f, 0.38f);
  segment->material->emission_enabled = true;
  segment->material->emission = color_value;
  segment->material->emission_energy = 0.15f;
  return segment;
}

std::shared_ptr<engine::Node3D> Main::_create_cable_node(const CableData& cable) {
  auto holder = engine::make_node<engine::Node3D>("Cable_" + rack::two_digits(cable.id));
  const std::vector<Vec3> path = _cable_path_points(cable);
  if (path.size() < 2) return holder;

  Color color = cable.color_value;
  float radius = cable.kind == "power" ? kPowerRadius : kNetworkRadius;
  if (cable.selected) {
    color = kSelectedColor;
    radius *= kSelectedRadiusFactor;
  }
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    holder->add_child(_make_cylinder_between(path[i], path[i + 1], radius, color));
  }
  return holder;
}

void Main::_rebuild_cable_nodes() {
  auto* root = cable_root.get();
  if (!root) return;
  // Copy first: outside a running tree a freed child leaves at once.
  const std::vector<std::shared_ptr<engine::Node>> old = root->children();
  for (const auto& child : old) child->queue_free();
  for (CableData& cable : cables) {
    auto holder = _create_cable_node(cable);
    cable.node = holder;
    root->add_child(std::move(holder));
  }
}

#include <cstdio>

#include "src/main.h"

// The puzzle's rules: selecting a cable lights the free ports of its kind,
// a tapped port takes one end of the selected cable, and a device without
// cables can be pulled out. Every wrong move is charged and explained.

namespace {
struct PortLook {
  engine::Color albedo;
  engine::Color emission;
  float energy;
};
constexpr PortLook kFreeLook{{0.02f, 0.025f, 0.035f, 1.0f}, {0, 0, 0, 1}, 0.0f};
constexpr PortLook kOccupiedLook{{0.12f, 0.16f, 0.2f, 1.0f}, {0, 0, 0, 1}, 0.0f};
constexpr PortLook kLitLook{{0.12f, 0.95f, 0.45f, 1.0f}, {0.12f, 0.95f, 0.45f, 1.0f}, 0.65f};

constexpr double kShakeOffset = 0.07;
constexpr double kShakeStepSeconds = 0.05;

std::string format_text(const char* fmt, const std::string& text, long long number) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, text.c_str(), number);
  return buf;
}
}  // namespace

void Main::_select_cable(std::int64_t cable_id) {
  selected_cable_id = cable_id;
  for (CableData& cable : cables) cable.selected = (cable.id == selected_cable_id);
  _rebuild_cable_nodes();
  _update_port_visuals();
  if (cable_id >= 0 && _get_cable(cable_id)) {
    _show_message("Cable selected. Tap a glowing free port to reroute one end.", 1.7);
  }
}

void Main::_update_port_visuals() {
  highlighted_port_ids.clear();
  const CableData* selected = _get_cable(selected_cable_id);
  for (PortData& port : ports) {
    if (!port.material) continue;
    const PortLook* look = &kFreeLook;
    if (port.connected_cable_id >= 0) look = &kOccupiedLook;
    if (selected && port.connected_cable_id < 0 && port.kind == selected->kind) {
      look = &kLitLook;
      highlighted_port_ids.push_back(port.id);
    }
    engine::Material& mat = *port.material;
    mat.albedo = look->albedo;
    mat.emission_enabled = look->energy > 0.0f;
    mat.emission = look->emission;
    mat.emission_energy = look->energy;
  }
}

void Main::_try_reroute_selected_cable(std::int64_t new_port_id) {
  CableData* cable = _get_cable(selected_cable_id);
  PortData* new_port = _get_port(new_port_id);
  if (!cable || !new_port) return;
  // Occupancy comes before kind: an occupied port of the other kind is
  // refused as occupied.
  if (new_port->connected_cable_id >= 0) {
    _add_debt(WRONG_MOVE_DEBT, "That port is already occupied.");
    return;
  }
  if (new_port->kind != cable->kind) {
    _add_debt(WRONG_MOVE_DEBT, "Wrong port type. Network and power do not mix.");
    return;
  }
  std::string end = _choose_endpoint_to_move(*cable, *new_port);
  if (end.empty()) {
    _add_debt(WRONG_MOVE_DEBT, "That cable cannot be moved there.");
    return;
  }
  std::int64_t& moving_end = (end == "a") ? cable->a_port_id : cable->b_port_id;
  if (PortData* old_port = _get_port(moving_end)) old_port->connected_cable_id = -1;
  moving_end = new_port->id;
  new_port->connected_cable_id = cable->id;

  _show_message("Cable rerouted. Free the faulty device, then pull it out.", 1.6);
  // Deselecting shows nothing, so the reroute message stays on the line.
  _select_cable(-1);
  _update_ui();
}

std::string Main::_choose_endpoint_to_move(const CableData& cable, const PortData& new_port) {
  const PortData* a = _get_port(cable.a_port_id);
  const PortData* b = _get_port(cable.b_port_id);
  if (!a || !b) return "";
  // The faulty end comes off first, so every such move frees the faulty device.
  bool new_on_faulty = new_port.device_id == target_device_id;
  if (a->device_id == target_device_id && !new_on_faulty) return "a";
  if (b->device_id == target_device_id && !new_on_faulty) return "b";
  // Otherwise the nearer end moves (b on a tie), but never the end whose
  // partner sits on the new port's device: a cable keeps two devices.
  float dist_a = glm::distance(a->world_pos, new_port.world_pos);
  float dist_b = glm::distance(b->world_pos, new_port.world_pos);
  if (dist_a < dist_b) return new_port.device_id == b->device_id ? "b" : "a";
  return new_port.device_id == a->device_id ? "a" : "b";
}

void Main::_try_remove_device(std::int64_t device_id) {
  DeviceData* dev = _get_device(device_id);
  if (!dev || dev->removed) return;
  std::int64_t connected = _count_connected_ports(*dev);
  if (connected > 0) {
    _add_debt(WRONG_MOVE_DEBT,
              format_text("%s still has %lld cable(s). Reroute first.", dev->name, static_cast<long long>(connected)));
    _shake_device(*dev);
    return;
  }
  if (dev->id != target_device_id) {
    char reason[96];
    std::snprintf(reason, sizeof reason, "You removed good equipment. -$%lld debt.",
                  static_cast<long long>(REMOVE_WRONG_DEVICE_DEBT));
    _add_debt(REMOVE_WRONG_DEVICE_DEBT, reason);
    _remove_device_visual(*dev);
    _update_ui();
    return;
  }
  _remove_faulty_device_and_complete(*dev);
}

std::int64_t Main::_count_connected_ports(const DeviceData& dev) {
  std::int64_t count = 0;
  for (std::int64_t port_id : dev.port_ids) {
    const PortData* port = _get_port(port_id);
    if (port && port->connected_cable_id >= 0) ++count;
  }
  return count;
}

void Main::_shake_device(DeviceData& dev) {
  engine::Node3D* holder = dev.node.get();
  engine::SceneTree* tree = scene_tree();
  if (!holder || !tree) return;
  // The record's pos never moves, so picking ignores the wobble.
  engine::Vec3 p0 = holder->position();
  auto offset = engine::Vec3(static_cast<float>(kShakeOffset), 0, 0);
  tree->create_tween()
      ->position(dev.node, p0 + offset, kShakeStepSeconds)
      .position(dev.node, p0 - offset, kShakeStepSeconds)
      .position(dev.node, p0, kShakeStepSeconds);
}

void Main::_remove_device_visual(DeviceData& dev) {
  dev.removed = true;
  for (std::int64_t port_id : dev.port_ids) {
    if (PortData* port = _get_port(port_id)) port->connected_cable_id = -1;
  }
  engine::Node3D* holder = dev.node.get();
  engine::SceneTree* tree = scene_tree();
  if (holder && tree) {
    // The drop ends with the holder freed, ports and lights included; a level
    // start that frees it first simply ends the drop.
    engine::Handle<engine::Node3D> node = dev.node;
    tree->create_tween()
        ->position(node, holder->position() + engine::Vec3(0, -0.8f, 0.35f), 0.45)
        .parallel()
        .rotation_degrees(node, holder->rotation_degrees() + engine::Vec3(0, 0, 10.0f), 0.45)
        .callback([node] {
          if (engine::Node3D* n = node.get()) n->queue_free();
        });
  }
  _rebuild_cable_nodes();
}

void Main::_add_debt(std::int64_t amount, const std::string& reason) {
  level_penalty += amount;
  _show_message(format_text("%s  +$%lld debt", reason, static_cast<long long>(amount)), 1.8);
  _update_ui();
}

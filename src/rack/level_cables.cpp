#include "src/main.h"
#include "src/rack/level_math.h"
#include "src/rack/palettes.h"

// The starting cables of a level: the faulty device's own connections first,
// then decoys from the core switch into good devices, then power cables
// between UPS and PDU ports. Random picks draw from the level's sequence in
// exactly this order, so a level's layout never changes.

namespace {
using rack::clamp_count;
using rack::floor_div;
}  // namespace

void Main::_create_level_cables(std::int64_t level_num) {
  const std::int64_t L = level_num;
  if (target_device_id < 0) return;
  DeviceData* faulty = _get_device(target_device_id);
  if (!faulty || !_get_device(1) || !_get_device(0)) return;

  // The faulty device's cables come from the switch, or the panel once the
  // switch is full.
  const auto faulty_port_ids = faulty->port_ids;  // copy: the lists may grow while cabling
  const auto faulty_ports = static_cast<std::int64_t>(faulty_port_ids.size());
  if (faulty_ports > 0) {
    const std::int64_t target_connections =
        clamp_count(2 + floor_div(L - 1, 6), 2, std::min<std::int64_t>(5, faulty_ports));
    for (std::int64_t i = 0; i < target_connections; ++i) {
      const std::int64_t target = faulty_port_ids[static_cast<std::size_t>(i % faulty_ports)];
      std::int64_t source = _find_free_port_on_device(1, "network");
      if (source < 0) source = _find_free_port_on_device(0, "network");
      if (source >= 0) _create_cable(source, target, "network");
    }
  }

  // Decoys: a full switch ends them; a missing target only skips one.
  const std::int64_t decoy_count = clamp_count(2 + floor_div(L - 1, 4), 2, 12);
  for (std::int64_t i = 0; i < decoy_count; ++i) {
    const std::int64_t source = _find_free_port_on_device(1, "network");
    if (source < 0) break;
    const std::int64_t target = _find_random_free_non_faulty_port("network");
    if (target >= 0) _create_cable(source, target, "network");
  }

  if (L < 5) return;
  const std::int64_t power_count = clamp_count(1 + floor_div(L - 1, 8), 1, 5);
  for (std::int64_t i = 0; i < power_count; ++i) {
    // Both ends come from the same free set, so they may be the same port;
    // then the cable is not made.
    const std::int64_t a = _find_random_free_port_by_kind("power");
    const std::int64_t b = _find_random_free_port_by_kind("power");
    if (a >= 0 && b >= 0 && a != b) _create_cable(a, b, "power");
  }
}

std::int64_t Main::_find_free_port_on_device(std::int64_t device_id, const std::string& kind) {
  const DeviceData* dev = _get_device(device_id);
  if (!dev) return -1;
  for (std::int64_t id : dev->port_ids) {
    const PortData* port = _get_port(id);
    if (port && port->kind == kind && port->connected_cable_id < 0) return id;
  }
  return -1;
}

std::int64_t Main::_find_random_free_non_faulty_port(const std::string& kind) {
  std::vector<std::int64_t> candidates;
  for (const PortData& port : ports) {
    if (port.kind != kind || port.connected_cable_id >= 0) continue;
    if (port.device_id == target_device_id || port.device_id <= 1) continue;
    candidates.push_back(port.id);
  }
  if (candidates.empty()) return -1;
  const std::int64_t r = rng.randi_range(0, static_cast<std::int64_t>(candidates.size()) - 1);
  return candidates[static_cast<std::size_t>(r)];
}

std::int64_t Main::_find_random_free_port_by_kind(const std::string& kind) {
  std::vector<std::int64_t> candidates;
  for (const PortData& port : ports) {
    if (port.kind == kind && port.connected_cable_id < 0) candidates.push_back(port.id);
  }
  if (candidates.empty()) return -1;
  const std::int64_t r = rng.randi_range(0, static_cast<std::int64_t>(candidates.size()) - 1);
  return candidates[static_cast<std::size_t>(r)];
}

void Main::_create_cable(std::int64_t a_port_id, std::int64_t b_port_id, const std::string& kind) {
  PortData* a = _get_port(a_port_id);
  PortData* b = _get_port(b_port_id);
  // A cable needs two different free ports; otherwise nothing is made and no
  // id is used up.
  if (!a || !b || a == b) return;
  if (a->connected_cable_id >= 0 || b->connected_cable_id >= 0) return;

  CableData cable;
  cable.id = static_cast<std::int64_t>(cables.size());
  cable.a_port_id = a_port_id;
  cable.b_port_id = b_port_id;
  cable.kind = kind;
  if (kind == "power") {
    cable.color_value = rack::kPowerCableColor;
  } else {
    // The world sets the palette; records made without one look the same.
    static const std::vector<engine::Color> kDefaultPalette = rack::cable_palette_table();
    const auto& palette = cable_palette.empty() ? kDefaultPalette : cable_palette;
    cable.color_value = palette[static_cast<std::size_t>(cable.id) % palette.size()];
  }
  a->connected_cable_id = cable.id;
  b->connected_cable_id = cable.id;
  cables.push_back(std::move(cable));
}

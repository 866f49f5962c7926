/*
 * Turns a level number into device and port records and the scene nodes that show them. The number
 * sets the device count, the count sets the kinds, and a device's kind decides its name, port type
 * and port count. Ids are list positions, so building expects the device, port and cable lists to
 * be empty. The faulty pick and the cables share one random sequence, so an added or moved draw
 * changes the layouts.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "src/main.h"
#include "src/rack/level_math.h"

// The level generator: devices from the top of the rack down, each with its
// ports, then the rails, the fit to the window and the starting cables. A
// level is built from its number alone: the sequence is reseeded first.

namespace {

using rack::clamp_count;
using rack::floor_div;

// Devices from index 2 on cycle through this pool.
const char* const kDevicePool[] = {"server", "storage", "server", "firewall", "ups",
                                   "server", "pdu",     "storage", "server"};
constexpr std::int64_t kDevicePoolSize = sizeof(kDevicePool) / sizeof(kDevicePool[0]);

// The pattern must hold exactly one %lld, which the cast matches whatever type std::int64_t is.
std::string numbered(const char* pattern, std::int64_t index) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, static_cast<long long>(index));
  return buf;
}

// Servers, storage units and firewalls can be faulty; UPS and PDU units never.
std::vector<std::int64_t> fault_candidates(const std::vector<std::string>& kinds) {
  // Indexes 0 and 1 are left out: the panel and the switch are where the faulty device's cables
  // start.
  std::vector<std::int64_t> out;
  for (std::size_t i = 2; i < kinds.size(); ++i) {
    if (kinds[i] != "ups" && kinds[i] != "pdu") out.push_back(static_cast<std::int64_t>(i));
  }
  return out;
}

}  // namespace

void Main::_generate_level(std::int64_t level_num) {
  const std::int64_t L = level_num;
  rng.seed(static_cast<std::uint64_t>(L * 19391 + 7717));
  base_reward = 260 + 12 * L;

  // Dragging turns this same node, so without the reset a level would open at the angle the last
  // one was left at.
  if (auto* rack = rack_root.get()) {
    rack->set_position({0.0f, -0.28f, 0.0f});
    rack->set_rotation_degrees({0.0f, -5.0f, 0.0f});
    rack->set_scale(1.0f);
  }

  // One more device every three levels: level 1 gives 5, level 4 gives 6, and level 19 reaches the
  // cap of 11.
  const std::int64_t n = clamp_count(5 + floor_div(L - 1, 3), 5, 11);
  // Devices and gaps share the rack height: 6 devices get (4.92 - 0.40) / 6, about 0.753 each.
  // With 5 the share is 0.92, cut to 0.78, so the stack ends above the rack's bottom.
  const double h = std::clamp((rack::kRackHeight - rack::kDeviceGap * static_cast<double>(n - 1)) /
                                  static_cast<double>(n),
                              0.34, 0.78);
  const double top_y = rack::kRackHeight * 0.5;
  const std::vector<std::string> kinds = _device_kinds_for_count(n);

  // The faulty pick is always the level's first draw, even on the first
  // levels, where it is then set aside for the bottom candidate.
  const std::vector<std::int64_t> candidates = fault_candidates(kinds);
  std::int64_t faulty_index = n - 1;
  if (!candidates.empty()) {
    std::int64_t r = rng.randi_range(0, static_cast<std::int64_t>(candidates.size()) - 1);
    faulty_index = candidates[static_cast<std::size_t>(r)];
    // Levels 1 to 3 have 5 devices and the candidates 2, 3 and 4, so device 4 is faulty there.
    if (L < 4) faulty_index = candidates.back();
  }

  for (std::int64_t i = 0; i < n; ++i) {
    DeviceData dev;
    dev.id = i;
    dev.kind = kinds[static_cast<std::size_t>(i)];
    dev.name = _name_for_device(dev.kind, i);
    dev.size = engine::Vec3(static_cast<float>(rack::kRackWidth), static_cast<float>(h),
                            static_cast<float>(rack::kDeviceDepth));
    dev.pos = engine::Vec3(
        0.0f, static_cast<float>(top_y - h * 0.5 - static_cast<double>(i) * (h + rack::kDeviceGap)), 0.0f);
    dev.is_faulty = (i == faulty_index);
    if (dev.is_faulty) target_device_id = i;
    // The holder exists before the ports, which are attached under it.
    dev.node = _create_device_node(dev);
    devices.push_back(std::move(dev));
    // Ports are added to the stored record, since dev has been moved from. The reference holds
    // only until the next push_back on devices.
    DeviceData& placed = devices.back();
    _create_ports_for_device(placed, _port_count_for_device(placed.kind, L));
  }

  _create_rack_rails(static_cast<float>(rack::kRackWidth), static_cast<float>(rack::kRackHeight));
  _fit_rack_to_camera(static_cast<float>(rack::kRackWidth), static_cast<float>(rack::kRackHeight));
  // Cabling searches the ports of the whole rack, so it waits for the loop to end; port colours
  // come last because they depend on which ports are occupied.
  _create_level_cables(L);
  _rebuild_cable_nodes();
  _update_port_visuals();
}

// Gives null for -1, the mark for none, and for any other id outside the list. The pointer leads
// into the vector, so it must not be kept across a push_back.
DeviceData* Main::_get_device(std::int64_t id) {
  if (id < 0 || id >= static_cast<std::int64_t>(devices.size())) return nullptr;
  return &devices[static_cast<std::size_t>(id)];
}

PortData* Main::_get_port(std::int64_t id) {
  if (id < 0 || id >= static_cast<std::int64_t>(ports.size())) return nullptr;
  return &ports[static_cast<std::size_t>(id)];
}

CableData* Main::_get_cable(std::int64_t id) {
  if (id < 0 || id >= static_cast<std::int64_t>(cables.size())) return nullptr;
  return &cables[static_cast<std::size_t>(id)];
}

std::vector<std::string> Main::_device_kinds_for_count(std::int64_t count) const {
  std::vector<std::string> kinds;
  for (std::int64_t i = 0; i < count; ++i) {
    if (i == 0) {
      kinds.emplace_back("patch");
    } else if (i == 1) {
      kinds.emplace_back("switch");
    } else {
      kinds.emplace_back(kDevicePool[(i - 2) % kDevicePoolSize]);
    }
  }
  return kinds;
}

std::string Main::_name_for_device(const std::string& kind, std::int64_t index) const {
  if (kind == "patch") return "PATCH PANEL";
  if (kind == "switch") return "CORE SWITCH";
  if (kind == "firewall") return "FIREWALL";
  // The number is the rack position, not a count per kind: five devices give SERVER 02, STORAGE 03
  // and SERVER 04.
  if (kind == "storage") return numbered("STORAGE %02lld", index);
  if (kind == "ups") return numbered("UPS %02lld", index);
  if (kind == "pdu") return numbered("PDU %02lld", index);
  return numbered("SERVER %02lld", index);
}

std::int64_t Main::_port_count_for_device(const std::string& kind, std::int64_t level_num) const {
  // The panel and the switch grow with the level (note: L / 5 and L / 6).
  if (kind == "patch") return clamp_count(8 + floor_div(level_num, 5), 8, 14);
  // Level 6 brings the ninth port and level 36 the fourteenth, which fills two rows of seven.
  if (kind == "switch") return clamp_count(8 + floor_div(level_num, 6), 8, 14);
  if (kind == "server") return 2;
  if (kind == "storage" || kind == "firewall" || kind == "pdu") return 4;
  if (kind == "ups") return 3;
  return 2;
}

std::string Main::_port_kind_for_device(const std::string& kind) const {
  return (kind == "ups" || kind == "pdu") ? "power" : "network";
}

void Main::_create_ports_for_device(DeviceData& dev, std::int64_t count) {
  if (count <= 0) return;
  const std::int64_t columns = std::min<std::int64_t>(count, 7);
  // Rounds up: 8 ports in 7 columns give (8 + 6) / 7 = 2 rows, the second with one port.
  const std::int64_t rows = (count + columns - 1) / columns;
  const double width = dev.size.x;
  const double h = dev.size.y;
  const double usable_width = width * 0.55;
  const double start_x = -usable_width / 2.0;
  // The outer columns sit on both edges of the usable width; a single column has no gap to divide
  // by.
  const double spacing_x = columns > 1 ? usable_width / static_cast<double>(columns - 1) : 0.0;
  const double start_y = -h * 0.16;
  const double spacing_y = 0.16;
  const std::string port_kind = _port_kind_for_device(dev.kind);
  auto* holder = dev.node.get();

  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t row = i / columns;
    const std::int64_t col = i % columns;
    const double x = start_x + static_cast<double>(col) * spacing_x;
    // A single row sits a little lower, nearer the middle of the face.
    const double y = rows == 1 ? -h * 0.17 : start_y - static_cast<double>(row) * spacing_y;

    PortData port;
    port.id = static_cast<std::int64_t>(ports.size());
    port.device_id = dev.id;
    port.name = numbered("P%lld", i + 1);
    port.kind = port_kind;
    port.local_pos = engine::Vec3(static_cast<float>(x), static_cast<float>(y), 0.19f);
    port.world_pos = dev.pos + port.local_pos;
    auto node = _create_port_node(port);
    // The holder takes the node over and the record keeps a handle. Without a holder the record is
    // still stored, so ids keep matching list positions.
    if (holder && node) port.node = holder->add_child(std::move(node));
    dev.port_ids.push_back(port.id);
    ports.push_back(std::move(port));
  }
}

#pragma once
// A player's hands for the rack tests: taps in frames of a chosen length, and
// screen points that a player would find by eye — a spot on a cable that no
// other cable covers, a spot on a device clear of every cable.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/game_fixture.h"
#include "tools/automation/automation.h"

class PlayFixture : public GameFixture {
 public:
  // Open to the tables of player actions that the tests run.
  using GameFixture::game;
  using GameFixture::port_screen;
  using GameFixture::tree;

  // One press and release at `p`, handled in one frame of `dt`.
  void tap_at(engine::Vec2 p, double dt = 1.0 / 60.0, bool touch = false) {
    automation::queue_tap(*tree, p, touch);
    frames(1, dt);
  }

  // Projected ends of one segment of a cable's path.
  std::optional<std::pair<engine::Vec2, engine::Vec2>> segment_on_screen(const CableData& cable, std::size_t i) {
    auto path = game->_cable_path_points(cable);
    if (i + 1 >= path.size()) return std::nullopt;
    auto a = automation::rack_point_on_screen(*game, path[i]);
    auto b = automation::rack_point_on_screen(*game, path[i + 1]);
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
  }

  // A point on the cable's drawn path where a tap picks this cable and no
  // device or port steals it; the midpoint of its middle segment when that works.
  // With `clear_of_ports` the point is also farther than 46 px from every
  // port, so that it picks the cable even while a cable is selected.
  std::optional<engine::Vec2> cable_tap_point(std::int64_t id, bool clear_of_ports = false) {
    const CableData* cable = game->_get_cable(id);
    if (!cable) return std::nullopt;
    auto hits = [&](engine::Vec2 p) {
      return game->_pick_cable(p, 44) == id && (!clear_of_ports || game->_pick_port(p, 46) < 0);
    };
    auto mid = automation::cable_screen(*game, id);
    if (mid && hits(*mid)) return mid;
    for (std::size_t seg : {2u, 1u, 3u, 0u, 4u}) {
      auto ends = segment_on_screen(*cable, seg);
      if (!ends) continue;
      for (int k = 1; k < 32; ++k) {
        engine::Vec2 p = glm::mix(ends->first, ends->second, static_cast<float>(k) / 32.0f);
        if (hits(p)) return p;
      }
    }
    return std::nullopt;
  }

  // A point over the device where a tap reaches it (no cable within reach).
  std::optional<engine::Vec2> device_tap_point(std::int64_t id) {
    auto centre = automation::device_screen(*game, id);
    if (!centre) return std::nullopt;
    if (game->_pick_cable(*centre, 44) < 0 && game->_pick_device(*centre, 62) == id) return centre;
    for (float dy = -30; dy <= 30; dy += 5) {
      for (float dx = -190; dx <= 190; dx += 5) {
        engine::Vec2 p = *centre + engine::Vec2(dx, dy);
        if (game->_pick_cable(p, 44) < 0 && game->_pick_device(p, 62) == id) return p;
      }
    }
    return std::nullopt;
  }

  // Selects the cable by tapping it; fails the test when it cannot be hit.
  bool tap_select_cable(std::int64_t id) {
    auto p = cable_tap_point(id);
    if (!p) {
      ADD_FAILURE() << "cable " << id << " has no free spot on screen";
      return false;
    }
    tap_at(*p);
    if (game->selected_cable_id != id) {
      ADD_FAILURE() << "tapping cable " << id << " selected " << game->selected_cable_id;
      return false;
    }
    return true;
  }

  // The cables still plugged into the faulty device, in id order.
  std::vector<std::int64_t> cables_on_faulty_device() {
    std::vector<std::int64_t> out;
    for (const CableData& c : game->cables) {
      const PortData* a = game->_get_port(c.a_port_id);
      const PortData* b = game->_get_port(c.b_port_id);
      if ((a && a->device_id == game->target_device_id) || (b && b->device_id == game->target_device_id)) {
        out.push_back(c.id);
      }
    }
    return out;
  }

  // A lit port off the faulty device whose own projected point picks it.
  std::int64_t glowing_port_off_faulty_device() {
    for (std::int64_t pid : game->highlighted_port_ids) {
      const PortData* port = game->_get_port(pid);
      if (!port || port->device_id == game->target_device_id) continue;
      auto p = automation::port_screen(*game, pid);
      if (p && game->_pick_port(*p, 46) == pid) return pid;
    }
    return -1;
  }

  // Frees the faulty device through taps only: each of its cables is tapped
  // and moved to a glowing port elsewhere.
  bool free_faulty_device() {
    for (int guard = 0; guard < 16; ++guard) {
      auto on_faulty = cables_on_faulty_device();
      if (on_faulty.empty()) return true;
      if (!tap_select_cable(on_faulty.front())) return false;
      std::int64_t port = glowing_port_off_faulty_device();
      if (port < 0) {
        ADD_FAILURE() << "no glowing port off the faulty device";
        return false;
      }
      tap_at(port_screen(port));
      if (game->selected_cable_id != -1) {
        ADD_FAILURE() << "the reroute to port " << port << " did not go through";
        return false;
      }
    }
    ADD_FAILURE() << "the faulty device never came free";
    return false;
  }

  // Taps the faulty device, which must be free of cables.
  bool pull_faulty_device(double dt = 1.0 / 60.0) {
    auto p = device_tap_point(game->target_device_id);
    if (!p) {
      ADD_FAILURE() << "the faulty device has no spot clear of cables";
      return false;
    }
    tap_at(*p, dt);
    return game->level_completed;
  }
};

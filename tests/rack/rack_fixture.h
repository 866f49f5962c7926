#pragma once
// A Main with its 3D world in a scene tree of a chosen size, without the rest
// of start-up: levels are generated directly and the end of a frame is run to
// let freed nodes go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "src/main.h"

class RackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.set_viewport_size({1280, 720});
    m->_build_world();
  }

  // A fresh level, as a level start makes it.
  void generate(std::int64_t level) {
    m->_clear_rack();
    tree.frame(0.0);
    m->_generate_level(level);
  }

  engine::Node* rack() const { return m->rack_root.get(); }

  std::shared_ptr<Main> m = engine::make_node<Main>();
  engine::SceneTree tree{m};
};

namespace rack_test {

inline engine::Node* child_named(const engine::Node* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (const auto& c : parent->children()) {
    if (c->name == name) return c.get();
  }
  return nullptr;
}

inline std::vector<std::string> child_names(const engine::Node* parent) {
  std::vector<std::string> names;
  if (!parent) return names;
  for (const auto& c : parent->children()) names.push_back(c->name);
  return names;
}

// Every node below `root` (not `root` itself), depth first.
inline void collect_nodes(const engine::Node* root, std::vector<engine::Node*>& out) {
  for (const auto& c : root->children()) {
    out.push_back(c.get());
    collect_nodes(c.get(), out);
  }
}

// Fixed-point text of a float in steps of 1e-4. The generator works in double
// and stores floats, so a last-bit difference in a compiler's arithmetic
// almost never reaches the stored value, and the text ignores anything finer.
inline std::string fixed(double v) { return std::to_string(std::llround(v * 10000.0)); }
inline std::string fixed(engine::Vec3 v) { return fixed(v.x) + "," + fixed(v.y) + "," + fixed(v.z); }
inline std::string fixed(engine::Color c) {
  return fixed(c.r) + "," + fixed(c.g) + "," + fixed(c.b) + "," + fixed(c.a);
}

// The level's records as canonical text: everything the generator decides.
inline std::string level_text(const Main& m) {
  std::string s = "reward " + std::to_string(m.base_reward) + " target " + std::to_string(m.target_device_id) + "\n";
  for (const auto& d : m.devices) {
    s += "D " + std::to_string(d.id) + " " + d.name + " " + d.kind + " " + fixed(d.pos) + " " + fixed(d.size) +
         " " + (d.is_faulty ? "F" : "-") + " [";
    for (auto id : d.port_ids) s += std::to_string(id) + " ";
    s += "]\n";
  }
  for (const auto& p : m.ports) {
    s += "P " + std::to_string(p.id) + " " + std::to_string(p.device_id) + " " + p.name + " " + p.kind + " " +
         fixed(p.local_pos) + " " + fixed(p.world_pos) + " " + std::to_string(p.connected_cable_id) + "\n";
  }
  for (const auto& c : m.cables) {
    s += "C " + std::to_string(c.id) + " " + std::to_string(c.a_port_id) + " " + std::to_string(c.b_port_id) + " " +
         c.kind + " " + fixed(c.color_value) + "\n";
  }
  return s;
}

inline std::uint64_t fnv1a(const std::string& text, std::uint64_t hash = 1469598103934665603ull) {
  for (unsigned char ch : text) hash = (hash ^ ch) * 1099511628211ull;
  return hash;
}

}  // namespace rack_test

#include "src/main.h"

// Cable geometry: being built.
std::vector<engine::Vec3> Main::_cable_path_points(const CableData&) { return {}; }
std::shared_ptr<engine::MeshInstance3D> Main::_make_cylinder_between(engine::Vec3, engine::Vec3, float, engine::Color) {
  return nullptr;
}
std::shared_ptr<engine::Node3D> Main::_create_cable_node(const CableData&) { return nullptr; }
void Main::_rebuild_cable_nodes() {}

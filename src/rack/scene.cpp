#include "src/main.h"

// Rack scene: being built.
void Main::_build_world() {}
engine::Node3D* Main::_create_device_node(DeviceData&) { return nullptr; }
std::shared_ptr<engine::MeshInstance3D> Main::_make_led(engine::Color, float) { return nullptr; }
std::shared_ptr<engine::MeshInstance3D> Main::_create_port_node(PortData&) { return nullptr; }
void Main::_create_rack_rails(float, float) {}
std::shared_ptr<engine::MeshInstance3D> Main::_make_box(const std::string&, engine::Vec3, engine::Vec3, engine::Color) {
  return nullptr;
}
std::shared_ptr<engine::Material> Main::_make_material(engine::Color, float, float) { return nullptr; }
void Main::_fit_rack_to_camera(float, float) {}

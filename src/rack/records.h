#pragma once
// The level's records: plain data, referring to each other by ids (indexes
// into the controller's lists, -1 for none) and to scene objects by handles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh.h"
#include "engine/scene/node3d.h"

struct PortData {
  std::int64_t id = -1;
  std::int64_t device_id = -1;
  std::string name;
  std::string kind = "network";
  engine::Vec3 local_pos{0, 0, 0};
  // In the rack frame (the Rack node's local frame), not the scene.
  engine::Vec3 world_pos{0, 0, 0};
  std::int64_t connected_cable_id = -1;
  engine::Handle<engine::MeshInstance3D> node;
  std::shared_ptr<engine::Material> material;
};

struct DeviceData {
  std::int64_t id = -1;
  std::string name;
  std::string kind = "server";
  engine::Vec3 pos{0, 0, 0};
  engine::Vec3 size{1, 1, 1};
  std::vector<std::int64_t> port_ids;
  engine::Handle<engine::Node3D> node;
  std::shared_ptr<engine::Material> face_material;
  engine::Handle<engine::MeshInstance3D> fault_light;
  bool is_faulty = false;
  bool removed = false;
};

struct CableData {
  std::int64_t id = -1;
  std::int64_t a_port_id = -1;
  std::int64_t b_port_id = -1;
  std::string kind = "network";
  engine::Color color_value{1, 1, 1, 1};
  engine::Handle<engine::Node3D> node;
  bool selected = false;
};

#include <algorithm>
#include <cmath>

#include "src/main.h"

// Picking works on the screen: record positions (rack frame) go through the
// Rack node's current transform and the camera to pixels, and the nearest
// candidate strictly inside the radius wins. Drawn nodes are never read, so
// a device that is wobbling or dropping is picked where its record says.

namespace {
constexpr float kTapPortRadius = 46.0f;
constexpr float kTapCableRadius = 44.0f;
constexpr float kTapDeviceRadius = 62.0f;
constexpr float kNearPortRadius = 36.0f;
constexpr float kNearCableRadius = 34.0f;
constexpr float kNearDeviceRadius = 42.0f;
constexpr float kDeviceFaceOffset = 0.16f;   // toward the viewer from the device centre
constexpr float kInitialDeviceScore = 999999.0f;

// From the rack frame to pixels, for the rack's and the camera's pose at
// this moment. The camera's matrices and eye are taken once per pick, and
// each point then goes through the same arithmetic as the camera's own
// unproject_position and is_position_behind (a test holds them equal), so a
// pick over a whole rack stays a few microseconds.
class RackToScreen {
 public:
  RackToScreen(const engine::Camera3D* camera, const engine::Node3D* rack, engine::Vec2 viewport)
      : viewport_(viewport) {
    if (!camera || !rack) return;
    rack_matrix_ = rack->global_matrix();
    view_projection_ = camera->projection_matrix(viewport) * camera->view_matrix();
    engine::Mat4 g = camera->global_matrix();
    forward_ = -glm::normalize(engine::Vec3(g[2]));
    eye_ = engine::Vec3(g[3]);
    near_plane_ = camera->near_plane;
    ok_ = true;
  }
  bool ok() const { return ok_; }
  engine::Vec3 to_scene(engine::Vec3 local) const { return engine::Vec3(rack_matrix_ * glm::vec4(local, 1.0f)); }
  bool behind(engine::Vec3 scene) const { return glm::dot(scene - eye_, forward_) < near_plane_; }
  engine::Vec2 project(engine::Vec3 scene) const {
    glm::vec4 clip = view_projection_ * glm::vec4(scene, 1.0f);
    if (clip.w == 0.0f) return {0, 0};
    engine::Vec3 ndc = engine::Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * viewport_.x, (1.0f - (ndc.y * 0.5f + 0.5f)) * viewport_.y};
  }

 private:
  engine::Vec2 viewport_{0, 0};
  engine::Mat4 rack_matrix_{1.0f};
  engine::Mat4 view_projection_{1.0f};
  engine::Vec3 forward_{0, 0, -1};
  engine::Vec3 eye_{0, 0, 0};
  float near_plane_ = 0.05f;
  bool ok_ = false;
};

RackToScreen rack_to_screen(const Main& m) {
  engine::SceneTree* tree = m.scene_tree();
  engine::Vec2 viewport = tree ? tree->viewport_size() : engine::Vec2(0, 0);
  return RackToScreen(m.camera.get(), m.rack_root.get(), viewport);
}
}  // namespace

void Main::_handle_tap(engine::Vec2 screen_pos) {
  // The port is looked up on every tap, but only a selected cable uses it.
  std::int64_t port_id = _pick_port(screen_pos, kTapPortRadius);
  if (port_id >= 0 && selected_cable_id >= 0) {
    _try_reroute_selected_cable(port_id);
    return;
  }
  std::int64_t cable_id = _pick_cable(screen_pos, kTapCableRadius);
  if (cable_id >= 0) {
    _select_cable(cable_id);
    return;
  }
  std::int64_t device_id = _pick_device(screen_pos, kTapDeviceRadius);
  if (device_id >= 0) {
    _try_remove_device(device_id);
    return;
  }
  if (selected_cable_id >= 0) {
    _select_cable(-1);
    return;
  }
  _show_message("Tap a cable first, then reroute it to a glowing free port.", 1.5);
}

bool Main::_has_pickable_near_screen(engine::Vec2 screen_pos) {
  // Tighter than the tap radii, so a drag can start close beside the rack.
  if (_pick_port(screen_pos, kNearPortRadius) >= 0) return true;
  if (_pick_cable(screen_pos, kNearCableRadius) >= 0) return true;
  return _pick_device(screen_pos, kNearDeviceRadius) >= 0;
}

std::int64_t Main::_pick_port(engine::Vec2 screen_pos, float max_dist) {
  RackToScreen view = rack_to_screen(*this);
  if (!view.ok()) return -1;
  std::int64_t best_id = -1;
  float best_dist = max_dist;
  for (const PortData& port : ports) {
    const DeviceData* dev = _get_device(port.device_id);
    if (!dev || dev->removed) continue;
    engine::Vec3 scene = view.to_scene(port.world_pos);
    if (view.behind(scene)) continue;
    float d = glm::distance(view.project(scene), screen_pos);
    if (d < best_dist) {
      best_dist = d;
      best_id = port.id;
    }
  }
  return best_id;
}

std::int64_t Main::_pick_cable(engine::Vec2 screen_pos, float max_dist) {
  RackToScreen view = rack_to_screen(*this);
  if (!view.ok()) return -1;
  std::int64_t best_id = -1;
  float best_dist = max_dist;
  for (const CableData& cable : cables) {
    std::vector<engine::Vec3> path = _cable_path_points(cable);
    if (path.size() < 2) continue;
    // Each path point is mapped once and shared by its two segments.
    constexpr std::size_t kMaxPoints = 8;
    std::size_t n = std::min(path.size(), kMaxPoints);
    engine::Vec2 px[kMaxPoints];
    bool hidden[kMaxPoints];
    for (std::size_t i = 0; i < n; ++i) {
      engine::Vec3 scene = view.to_scene(path[i]);
      hidden[i] = view.behind(scene);
      px[i] = view.project(scene);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (hidden[i] || hidden[i + 1]) continue;
      float d = _distance_point_to_segment(screen_pos, px[i], px[i + 1]);
      if (d < best_dist) {
        best_dist = d;
        best_id = cable.id;
      }
    }
  }
  return best_id;
}

std::int64_t Main::_pick_device(engine::Vec2 screen_pos, float max_dist) {
  RackToScreen view = rack_to_screen(*this);
  if (!view.ok()) return -1;
  std::int64_t best_id = -1;
  float best_score = kInitialDeviceScore;
  for (const DeviceData& dev : devices) {
    if (dev.removed) continue;
    engine::Vec3 centre = view.to_scene(dev.pos + engine::Vec3(0, 0, kDeviceFaceOffset));
    if (view.behind(centre)) continue;
    engine::Vec2 c = view.project(centre);
    engine::Vec2 right = view.project(view.to_scene(dev.pos + engine::Vec3(dev.size.x * 0.5f, 0, kDeviceFaceOffset)));
    engine::Vec2 top = view.project(view.to_scene(dev.pos + engine::Vec3(0, dev.size.y * 0.5f, kDeviceFaceOffset)));
    // An upright rectangle on the screen around the face centre; inside it
    // every tap scores 0.
    float sx = std::fabs(right.x - c.x);
    float sy = std::fabs(top.y - c.y);
    float dx = std::max(std::fabs(screen_pos.x - c.x) - sx, 0.0f);
    float dy = std::max(std::fabs(screen_pos.y - c.y) - sy, 0.0f);
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < max_dist && d < best_score) {
      best_score = d;
      best_id = dev.id;
    }
  }
  return best_id;
}

float Main::_distance_point_to_segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) const {
  engine::Vec2 ab = b - a;
  float n = glm::dot(ab, ab);
  if (n <= 0.0001f) return glm::distance(p, a);
  float t = std::clamp(glm::dot(p - a, ab) / n, 0.0f, 1.0f);
  return glm::distance(p, a + ab * t);
}

#include <cmath>
#include <numbers>

#include "src/main.h"

// The picture behind the rack: chosen per level from the active image list,
// or a plain colour, and fitted whole to the window every frame.

engine::Color Main::_fallback_background_color(std::int64_t level_num) {
  // The remainder keeps the sign of level × 37, so the colours repeat every 100
  // levels. Reduced first, so that the largest level a file can hold cannot overflow.
  double t = static_cast<double>(((level_num % 100) * 37) % 100) / 100.0;
  return engine::Color(static_cast<float>(0.08 + 0.10 * t), static_cast<float>(0.12 + 0.12 * t),
                       static_cast<float>(0.18 + 0.18 * t), 1.0f);
}

namespace {
// The bands beside a letterboxed picture take its average colour, dimmed, so
// the picture seems to glow out of its own light rather than sit on black.
engine::Color band_color_for(const engine::Texture& texture) {
  engine::Color mean = texture.average_color();
  return {mean.r * 0.3f, mean.g * 0.3f, mean.b * 0.3f, 1.0f};
}
}  // namespace

void Main::_apply_level_background(std::int64_t level_num) {
  active_background_texture.reset();
  current_level_image_path.clear();
  engine::Material* material = background_material.get();
  if (!material) return;
  if (background_image_paths.empty()) {
    material->texture.reset();
    material->albedo = _fallback_background_color(level_num);
    return;
  }
  auto count = static_cast<std::int64_t>(background_image_paths.size());
  // Levels below 1 count back from the end of the list.
  std::int64_t index = ((level_num - 1) % count + count) % count;
  current_level_image_path = background_image_paths[static_cast<std::size_t>(index)];
  if (auto texture = _load_texture_compat(current_level_image_path)) {
    active_background_texture = texture;
    material->texture = texture;
    material->albedo = engine::Color(1, 1, 1, 1);
    if (engine::SceneTree* tree = scene_tree()) tree->set_background_color(band_color_for(*texture));
  } else {
    // The path stays the level's picture: the gallery can still save it.
    material->texture.reset();
    material->albedo = _fallback_background_color(level_num);
  }
  _sync_background_to_camera();
}

void Main::_sync_background_to_camera() {
  engine::Camera3D* cam = camera.get();
  engine::MeshInstance3D* quad = background_mesh.get();
  engine::SceneTree* tree = scene_tree();
  if (!cam || !quad || !tree) return;
  engine::Vec2 viewport = tree->viewport_size();
  if (viewport.x <= 0 || viewport.y <= 0) return;  // minimised: keep the last size

  float distance = std::abs(cam->global_position().z - quad->global_position().z);
  float visible_height = 2.0f * std::tan(cam->fov_degrees * std::numbers::pi_v<float> / 360.0f) * distance;
  float visible_width = visible_height * viewport.x / viewport.y;
  engine::Vec2 size{visible_width, visible_height};

  const engine::Texture* texture = active_background_texture.get();
  if (texture && texture->width() > 0 && texture->height() > 0) {
    float view_aspect = visible_width / visible_height;
    float image_aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    if (image_aspect > view_aspect) {
      size = {visible_width, visible_width / image_aspect};
    } else {
      size = {visible_height * image_aspect, visible_height};
    }
  }
  // Resized in place: the fit runs every frame and must not allocate.
  if (auto* q = std::get_if<engine::QuadMesh>(&quad->mesh)) {
    q->size = size;
  } else {
    quad->mesh = engine::QuadMesh{size};
  }
}

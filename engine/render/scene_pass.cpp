/*
 * Turns the node tree into batched GL draws in two steps. prepare() walks the tree, packs each
 * mesh into an instance record and each label or halo into vertices, then sorts the items and lays
 * their instances out in drawing order. draw() uploads both streams and walks the sorted lists,
 * merging neighbours that share state into one instanced call: opaque meshes first, then
 * translucent meshes and text, then halos. prepare() keeps raw pointers to the lights, so the tree
 * must stay unchanged until draw() has run.
 */
#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cstring>

#include "engine/render/color_space.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/camera.h"
#include "engine/scene/label3d.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"

namespace engine {
namespace {

// A soft sky-and-ground ambient (linear light): cool from above, a little
// warm from below, enough that dark hardware keeps its shape in shadow.
constexpr Vec3 kSkyAmbient{0.060f, 0.072f, 0.095f};
constexpr Vec3 kGroundAmbient{0.018f, 0.016f, 0.015f};

// Stands in for a mesh node without a material; built once, on first use, and shared from then on.
const Material& default_material() {
  static const Material m;
  return m;
}

Vec3 linear_rgb(const Color& c) { return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)}; }

void store4(float* out, float a, float b, float c, float d) {
  out[0] = a, out[1] = b, out[2] = c, out[3] = d;
}

// Half the size of a placed unit mesh along each axis.
Vec3 half_extent(const UnitMeshPlacement& p) {
  // The unit cylinder has radius 1 but height 1, so only y is halved: scale (2, 3, 2) gives (2,
  // 1.5, 2).
  switch (p.key.shape) {
    case UnitShape::Sphere: return p.scale;  // the unit sphere has radius 1
    case UnitShape::Cylinder: return {p.scale.x, p.scale.y * 0.5f, p.scale.z};
    default: return p.scale * 0.5f;  // unit box and quad have side 1
  }
}

// Makes sure `buffer` holds at least `bytes` and fills it, letting the driver
// hand back a fresh block rather than wait for the previous frame.
void stream_upload(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
  // Growth at least doubles: holding 1000 bytes, a request for 1100 gives 2000, and one for 5000
  // gives 5000. The capacity never shrinks.
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
  }
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// Ids still at zero are skipped, so this also cleans up after an init() that stopped part-way. The
// GL context must still be current.
ScenePass::~ScenePass() {
  for (auto& row : mesh_programs_)
    for (auto& p : row)
      if (p.id) gl::DeleteProgram(p.id);
  if (text_program_) gl::DeleteProgram(text_program_);
  if (glow_program_) gl::DeleteProgram(glow_program_);
  if (instance_buffer_) gl::DeleteBuffers(1, &instance_buffer_);
  if (text_buffer_) gl::DeleteBuffers(1, &text_buffer_);
  if (text_vao_) gl::DeleteVertexArrays(1, &text_vao_);
}

bool ScenePass::init(bool gles) {
  text_program_ = build_program("text3d.vert", "text3d.frag", gles);
  // Halos share the text's vertex shader, and so its vertex layout, buffer and vertex array.
  glow_program_ = build_program("text3d.vert", "glow.frag", gles);
  if (!text_program_ || !glow_program_) return false;
  u_glow_vp_ = gl::GetUniformLocation(glow_program_, "u_view_projection");
  for (int unshaded = 0; unshaded < 2; ++unshaded)
    for (int textured = 0; textured < 2; ++textured)
      if (!build_mesh_program(mesh_programs_[unshaded][textured], unshaded ? "unshaded.frag" : "mesh.frag",
                              textured != 0, gles))
        return false;
  u_text_vp_ = gl::GetUniformLocation(text_program_, "u_view_projection");
  u_text_atlas_ = gl::GetUniformLocation(text_program_, "u_atlas");
  u_text_atlas_size_ = gl::GetUniformLocation(text_program_, "u_atlas_size");
  u_text_spread_ = gl::GetUniformLocation(text_program_, "u_spread");

  gl::GenBuffers(1, &instance_buffer_);
  gl::GenBuffers(1, &text_buffer_);
  gl::GenVertexArrays(1, &text_vao_);
  gl::BindVertexArray(text_vao_);
  // Each VertexAttribPointer call records the buffer bound here in the vertex array. Later uploads
  // give the same buffer new storage, so this setup never needs repeating.
  gl::BindBuffer(GL_ARRAY_BUFFER, text_buffer_);
  const GLsizei stride = sizeof(TextVertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TextVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TextVertex, uv)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TextVertex, color)));
  gl::BindVertexArray(0);
  return true;
}

bool ScenePass::build_mesh_program(MeshProgram& p, const char* fragment, bool textured, bool gles) {
  p.id = build_program("mesh.vert", fragment, gles, textured ? "#define TEXTURED\n" : "");
  if (!p.id) return false;
  // A uniform that a variant does not use gets location -1, which GL silently ignores when set;
  // use_mesh_program can therefore set the same list for all the variants.
  p.view_projection = gl::GetUniformLocation(p.id, "u_view_projection");
  p.camera = gl::GetUniformLocation(p.id, "u_camera_position");
  p.sun_direction = gl::GetUniformLocation(p.id, "u_sun_direction");
  p.sun_radiance = gl::GetUniformLocation(p.id, "u_sun_radiance");
  p.omni_position = gl::GetUniformLocation(p.id, "u_omni_position");
  p.omni_radiance = gl::GetUniformLocation(p.id, "u_omni_radiance");
  p.omni_range = gl::GetUniformLocation(p.id, "u_omni_range");
  p.sky = gl::GetUniformLocation(p.id, "u_sky_ambient");
  p.ground = gl::GetUniformLocation(p.id, "u_ground_ambient");
  p.texture = gl::GetUniformLocation(p.id, "u_texture");
  return true;
}

// Rebuilds the whole per-frame state. With no camera, no root or an empty viewport it leaves the
// lists empty and has_camera_ false, which turns draw() into a no-op.
void ScenePass::prepare(const SceneTree& tree, Vec2 viewport, GlyphAtlas& atlas, TextureCache& textures) {
  instances_.clear();
  ordered_.clear();
  opaque_.clear();
  items_.clear();
  text_.clear();
  glows_.clear();
  sun_ = nullptr;
  omni_ = nullptr;
  Camera3D* camera = tree.current_camera();
  has_camera_ = camera && viewport.x > 0 && viewport.y > 0;
  if (!has_camera_ || !tree.root()) {
    has_camera_ = false;
    return;
  }
  // The camera values must be ready before collect(): item depths and the orientation of halos are
  // computed from them during the walk.
  view_ = camera->view_matrix();
  view_projection_ = camera->projection_matrix(viewport) * view_;
  camera_position_ = camera->global_position();
  atlas_ = &atlas;
  textures_ = &textures;
  collect(tree.root());

  // Opaque objects grouped so each shape (and picture) is one instanced draw;
  // unshaded ones (backdrops, mostly far behind) last, so the depth test
  // spares them the pixels already covered.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    // The keys cover what same_run in draw() compares, so equal items end up adjacent. The index
    // settles ties, since std::sort does not keep equal items in order.
    if (a.unshaded != b.unshaded) return a.unshaded < b.unshaded;
    if (a.textured != b.textured) return a.textured < b.textured;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.two_sided != b.two_sided) return a.two_sided < b.two_sided;
    return a.index < b.index;
  });
  // Translucent objects and text from the farthest to the nearest.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // At equal depth a mesh comes before text, so a label placed at the origin of a translucent
    // panel is drawn over it.
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.index < b.index;
  });
  // Instances in drawing order, so every run reads one contiguous block.
  for (Item& item : opaque_) {
    // The item's index changes meaning here, from a position in instances_ to one in ordered_. If
    // instances 0 and 2 are boxes and 1 is a sphere, and boxes sort first, ordered_ holds 0, 2, 1
    // and the boxes become 0 and 1, a single run.
    ordered_.push_back(instances_[item.index]);
    item.index = static_cast<std::uint32_t>(ordered_.size() - 1);
  }
  for (Item& item : items_) {
    // Text items keep their index, which counts vertices in text_ rather than instances.
    if (item.kind != Kind::Mesh) continue;
    ordered_.push_back(instances_[item.index]);
    item.index = static_cast<std::uint32_t>(ordered_.size() - 1);
  }
  // Halos add up in any order: one draw after everything else.
  glow_first_ = text_.size();
  // Appending at the end leaves the labels' first-vertex indices valid and lets one upload serve
  // both.
  text_.insert(text_.end(), glows_.begin(), glows_.end());
}

// Visits parents before children. A node that is neither spatial nor part of the interface draws
// nothing itself, but its children are still visited.
void ScenePass::collect(const Node* node) {
  if (const auto* spatial = dynamic_cast<const Node3D*>(node)) {
    if (!spatial->visible) return;  // hides the whole subtree
    if (const auto* mesh = dynamic_cast<const MeshInstance3D*>(spatial)) {
      add_mesh(*mesh);
    } else if (const auto* label = dynamic_cast<const Label3D*>(spatial)) {
      add_label(*label);
    } else if (const auto* sun = dynamic_cast<const DirectionalLight3D*>(spatial)) {
      // The first visible sun in tree order wins and later ones are ignored; the same goes for the
      // omni light below.
      if (!sun_) sun_ = sun;
    } else if (const auto* omni = dynamic_cast<const OmniLight3D*>(spatial)) {
      if (!omni_) omni_ = omni;
    }
  } else if (dynamic_cast<const Control*>(node) || dynamic_cast<const CanvasLayer*>(node)) {
    return;  // the interface pass draws these
  }
  for (const auto& child : node->children()) collect(child.get());
}

void ScenePass::add_mesh(const MeshInstance3D& node) {
  UnitMeshPlacement placement;
  // A mesh that yields no placement adds nothing, though collect() still visits the node's
  // children.
  if (!place_unit_mesh(node.mesh, placement)) return;
  const Material& mat = node.material ? *node.material : default_material();
  GLuint texture = textures_->get(mat.texture);
  if (!texture) return;  // a picture that cannot be shown: draw nothing rather than a white board

  MeshInstanceData d;
  Mat4 model = node.global_matrix();
  std::memcpy(d.model, &model[0][0], sizeof(d.model));
  // Spare fourth components carry scalars: the unshaded flag here, then alpha with the albedo and
  // metallic with the emission.
  store4(d.scale, placement.scale.x, placement.scale.y, placement.scale.z, mat.unshaded ? 1.0f : 0.0f);
  // Unshaded colours go to the frame as the sRGB values they are.
  Vec3 albedo = mat.unshaded ? Vec3(mat.albedo.r, mat.albedo.g, mat.albedo.b) : linear_rgb(mat.albedo);
  // Alpha counts only for transparent materials; an opaque one with alpha 0.5 is still sent as 1.
  store4(d.albedo, albedo.r, albedo.g, albedo.b, mat.transparent ? mat.albedo.a : 1.0f);
  Vec3 emission = mat.emission_enabled ? linear_rgb(mat.emission) * mat.emission_energy : Vec3(0.0f);
  if (mat.emission_enabled) add_glow(model, half_extent(placement), emission);
  store4(d.emission, emission.r, emission.g, emission.b, mat.metallic);
  store4(d.surface, mat.roughness, 0, 0, 0);

  Item item;
  item.kind = Kind::Mesh;
  item.mesh = meshes_.get(placement.key);
  item.texture = texture;
  item.two_sided = !mat.cull_back_faces;
  item.unshaded = mat.unshaded;
  item.textured = mat.texture != nullptr;
  item.index = static_cast<std::uint32_t>(instances_.size());
  instances_.push_back(d);
  if (mat.transparent) {
    // The camera looks along -z in view space, so the sign is flipped: an origin at z = -5 has
    // depth 5. The whole object sorts by its origin, not by its nearest face.
    item.depth = -(view_ * glm::vec4(Vec3(model[3]), 1.0f)).z;
    items_.push_back(item);
  } else {
    opaque_.push_back(item);
  }
}

void ScenePass::upload_buffers() {
  stream_upload(instance_buffer_, instance_capacity_, ordered_.data(), ordered_.size() * sizeof(MeshInstanceData));
  if (!text_.empty()) stream_upload(text_buffer_, text_capacity_, text_.data(), text_.size() * sizeof(TextVertex));
}

// The uniforms are constant within a frame, so they are set only when the program changes. Sorting
// by program keeps such changes few among the opaque items.
void ScenePass::use_mesh_program(const Item& item) {
  const MeshProgram& p = mesh_programs_[item.unshaded ? 1 : 0][item.textured ? 1 : 0];
  if (current_program_ == p.id) return;
  current_program_ = p.id;
  gl::UseProgram(p.id);
  gl::UniformMatrix4fv(p.view_projection, 1, GL_FALSE, &view_projection_[0][0]);
  gl::Uniform3f(p.camera, camera_position_.x, camera_position_.y, camera_position_.z);
  // Without a sun the radiance is zero, but the direction stays a unit vector.
  Vec3 sun_dir{0, 1, 0}, sun_rad{0, 0, 0};
  if (sun_) {
    Mat4 g = sun_->global_matrix();
    // The light shines along its own -z; shading wants the way back to it.
    Vec3 back = Vec3(g[2]);
    // A node scaled to zero has no direction, and normalizing it would divide by zero; the upward
    // default is kept then.
    if (glm::dot(back, back) > 0) sun_dir = glm::normalize(back);
    sun_rad = linear_rgb(sun_->color) * sun_->energy;
  }
  gl::Uniform3f(p.sun_direction, sun_dir.x, sun_dir.y, sun_dir.z);
  gl::Uniform3f(p.sun_radiance, sun_rad.x, sun_rad.y, sun_rad.z);
  Vec3 omni_pos{0, 0, 0}, omni_rad{0, 0, 0};
  float omni_range = 0;
  if (omni_) {
    omni_pos = omni_->global_position();
    omni_rad = linear_rgb(omni_->color) * omni_->energy;
    omni_range = omni_->range;
  }
  gl::Uniform3f(p.omni_position, omni_pos.x, omni_pos.y, omni_pos.z);
  gl::Uniform3f(p.omni_radiance, omni_rad.x, omni_rad.y, omni_rad.z);
  gl::Uniform1f(p.omni_range, omni_range);
  gl::Uniform3f(p.sky, kSkyAmbient.x, kSkyAmbient.y, kSkyAmbient.z);
  gl::Uniform3f(p.ground, kGroundAmbient.x, kGroundAmbient.y, kGroundAmbient.z);
  gl::Uniform1i(p.texture, 0);
}

// The atlas goes on texture unit 1, so mesh pictures bound to unit 0 do not displace it when text
// and meshes alternate.
void ScenePass::use_text_program(GLuint atlas_texture, const GlyphAtlas& atlas) {
  if (current_program_ == text_program_) return;
  current_program_ = text_program_;
  gl::UseProgram(text_program_);
  gl::UniformMatrix4fv(u_text_vp_, 1, GL_FALSE, &view_projection_[0][0]);
  gl::Uniform1i(u_text_atlas_, 1);
  float size = static_cast<float>(atlas.size());
  gl::Uniform2f(u_text_atlas_size_, size, size);
  gl::Uniform1f(u_text_spread_, static_cast<float>(GlyphAtlas::kSpread));
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, atlas_texture);
  // draw_mesh_run binds its picture to whichever unit is active and relies on that being unit 0.
  gl::ActiveTexture(GL_TEXTURE0);
}

void ScenePass::draw_mesh_run(const Item& first, std::size_t count) {
  gl::BindTexture(GL_TEXTURE_2D, first.texture);
  // The run's start is given as a byte offset into the instance buffer, because GL 3.3 and ES 3.0
  // have no draw call that takes a first instance.
  MeshCache::bind_instances(*first.mesh, instance_buffer_, first.index * sizeof(MeshInstanceData));
  gl::DrawArraysInstanced(GL_TRIANGLES, 0, first.mesh->vertex_count, static_cast<GLsizei>(count));
}

void ScenePass::draw(GLuint atlas_texture, const GlyphAtlas& atlas) {
  if (!has_camera_) return;
  upload_buffers();
  // Forgets last frame's program, so the first use of a program sends the new camera and light
  // values.
  current_program_ = 0;
  gl::ActiveTexture(GL_TEXTURE0);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::FrontFace(GL_CCW);
  gl::CullFace(GL_BACK);

  auto same_run = [](const Item& a, const Item& b) {
    return a.kind == b.kind && a.mesh == b.mesh && a.texture == b.texture && a.two_sided == b.two_sided &&
           a.unshaded == b.unshaded && a.textured == b.textured;
  };

  for (std::size_t i = 0; i < opaque_.size();) {
    std::size_t j = i + 1;
    while (j < opaque_.size() && same_run(opaque_[i], opaque_[j])) ++j;
    use_mesh_program(opaque_[i]);
    if (opaque_[i].two_sided) {
      // Both sides go in one draw here, since the depth test sorts out which face is in front.
      gl::Disable(GL_CULL_FACE);
    } else {
      gl::Enable(GL_CULL_FACE);
    }
    draw_mesh_run(opaque_[i], j - i);
    i = j;
  }

  gl::Enable(GL_BLEND);
  // Alpha has its own factors so that the frame stays opaque: over a cleared alpha of 1, a source
  // of 0.5 gives 0.5 + 1 * 0.5 = 1.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Translucent items are still tested against opaque depth but do not write their own, so they
  // cannot cut holes in one another.
  gl::DepthMask(GL_FALSE);
  for (std::size_t i = 0; i < items_.size();) {
    // Only neighbours in the sorted list are merged, so batching keeps the back-to-front order.
    std::size_t j = i + 1;
    const Item& item = items_[i];
    if (item.kind == Kind::Text) {
      use_text_program(atlas_texture, atlas);
      // Labels stay visible from behind, and each is a separate draw so that it keeps its place
      // among the translucent meshes.
      gl::Disable(GL_CULL_FACE);
      gl::BindVertexArray(text_vao_);
      gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(item.index), static_cast<GLsizei>(item.count));
      i = j;
      continue;
    }
    while (j < items_.size() && same_run(item, items_[j]) && items_[j].index == items_[j - 1].index + 1) ++j;
    use_mesh_program(item);
    gl::Enable(GL_CULL_FACE);
    if (item.two_sided) {
      // Inner faces first, so a see-through box shows its far side behind its near side.
      gl::CullFace(GL_FRONT);
      draw_mesh_run(item, j - i);
      gl::CullFace(GL_BACK);
    }
    draw_mesh_run(item, j - i);
    i = j;
  }

  if (text_.size() > glow_first_) {
    gl::UseProgram(glow_program_);
    current_program_ = glow_program_;
    gl::UniformMatrix4fv(u_glow_vp_, 1, GL_FALSE, &view_projection_[0][0]);
    gl::Disable(GL_CULL_FACE);
    // Adds the halo's colour to the frame and leaves the frame's alpha alone. Sums do not depend
    // on order, so halos need no sorting; the depth test still hides those behind opaque objects.
    gl::BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    gl::BindVertexArray(text_vao_);
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(glow_first_), static_cast<GLsizei>(text_.size() - glow_first_));
  }

  // Leaves depth writes on and culling and depth testing off, so that what is drawn over the scene
  // next is not rejected by its depth.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_DEPTH_TEST);
  gl::BindVertexArray(0);
}

}  // namespace engine

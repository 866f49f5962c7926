#pragma once
// The 3D half of a frame: gathers the visible meshes, 3D labels and the two
// lights from the tree, then draws opaque objects grouped by shape and the
// translucent ones (and text) back to front. Per-frame storage is reused, so a
// steady scene allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/gl_api.h"
#include "engine/render/mesh_cache.h"

namespace engine {

class Node;
class SceneTree;
class Camera3D;
class MeshInstance3D;
class Label3D;
class DirectionalLight3D;
class OmniLight3D;
class GlyphAtlas;
class TextureCache;

struct TextVertex {
  float position[3];
  float uv[2];  // atlas texels
  float color[4];
};

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  // False when the shaders cannot be built.
  bool init(bool gles);

  // Gathers what to draw. Glyphs of 3D labels are added to the atlas here.
  void prepare(const SceneTree& tree, Vec2 viewport, GlyphAtlas& atlas, TextureCache& textures);
  // Draws into the bound framebuffer (depth buffer cleared by the caller).
  void draw(GLuint atlas_texture, const GlyphAtlas& atlas);

 private:
  enum class Kind : std::uint8_t { Mesh, Text };
  struct Item {
    Kind kind = Kind::Mesh;
    bool two_sided = false;
    bool unshaded = false;
    bool textured = false;
    const GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    std::uint32_t index = 0;  // instance, or first text vertex
    std::uint32_t count = 0;  // text vertices
    float depth = 0;          // distance along the view direction
  };

  void collect(const Node* node);
  void add_mesh(const MeshInstance3D& mesh);
  // In scene_quads.cpp:
  void add_label(const Label3D& label);
  void add_glow(const Mat4& model, Vec3 half_size, Vec3 emitted);

  void upload_buffers();
  // One program per combination of lit/unshaded and textured/plain.
  struct MeshProgram {
    GLuint id = 0;
    GLint view_projection = -1, camera = -1, sun_direction = -1, sun_radiance = -1, omni_position = -1,
          omni_radiance = -1, omni_range = -1, sky = -1, ground = -1, texture = -1;
  };
  bool build_mesh_program(MeshProgram& p, const char* fragment, bool textured, bool gles);
  void use_mesh_program(const Item& item);
  void use_text_program(GLuint atlas_texture, const GlyphAtlas& atlas);
  void draw_mesh_run(const Item& first, std::size_t count);

  MeshProgram mesh_programs_[2][2];  // [unshaded][textured]
  GLuint text_program_ = 0;
  GLuint glow_program_ = 0;
  GLint u_glow_vp_ = -1;
  GLuint instance_buffer_ = 0;
  std::size_t instance_capacity_ = 0;  // bytes
  GLuint text_vao_ = 0;
  GLuint text_buffer_ = 0;
  std::size_t text_capacity_ = 0;  // bytes
  MeshCache meshes_;
  GLint u_text_vp_ = -1, u_text_atlas_ = -1, u_text_atlas_size_ = -1, u_text_spread_ = -1;

  // Per-frame state, reused.
  bool has_camera_ = false;
  Mat4 view_{1.0f}, view_projection_{1.0f};
  Vec3 camera_position_{0, 0, 0};
  const DirectionalLight3D* sun_ = nullptr;
  const OmniLight3D* omni_ = nullptr;
  GlyphAtlas* atlas_ = nullptr;
  TextureCache* textures_ = nullptr;
  std::vector<MeshInstanceData> instances_;
  std::vector<MeshInstanceData> ordered_;
  std::vector<Item> opaque_;
  std::vector<Item> items_;  // translucent meshes and text, sorted back to front
  std::vector<TextVertex> text_;   // 3D text, then the glow halos
  std::vector<TextVertex> glows_;  // halos, appended to text_ for drawing
  std::size_t glow_first_ = 0;
  GLuint current_program_ = 0;
};

}  // namespace engine

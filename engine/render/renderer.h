#pragma once
// Draws a scene tree with OpenGL: the 3D scene lit in linear light, then the
// interface over it, into a multisampled frame. Generic: it knows node and
// control types, never the game. Needs a current GL 3.3 core or ES 3.0
// context with the entry points loaded (gl::load).
#include <memory>
#include <vector>

#include "engine/render/glyph_atlas.h"
#include "engine/render/gl_api.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_pass.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_pass.h"

namespace engine {

class SceneTree;

class Renderer {
 public:
  // Null (after one line on standard error) when the shaders cannot be built.
  static std::unique_ptr<Renderer> create(bool gles);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws a frame of `width` x `height` pixels and resolves it; false when
  // the frame buffers cannot be made (nothing is drawn then).
  bool render(const SceneTree& tree, int width, int height);
  // Copies the last frame into the window's framebuffer.
  void present() const;
  // The last frame as RGBA8, rows from the top.
  bool read_frame(std::vector<unsigned char>& rgba, int& width, int& height) const;

  int samples() const { return target_.samples(); }

 private:
  Renderer() = default;
  void sync_atlas();

  GlyphAtlas atlas_;
  GLuint atlas_texture_ = 0;
  int atlas_texture_size_ = 0;
  // Declared after the atlas texture and before the passes: the passes and
  // the texture cache release GL objects while the context is still current.
  std::unique_ptr<TextureCache> textures_;
  ScenePass scene_;
  UiPass ui_;
  RenderTarget target_;
};

}  // namespace engine

/*
 * Takes one frame from scene tree to window. render() sizes the frame buffers, lets the 3D and
 * interface passes gather what they will draw, uploads the glyph atlas they share, then draws the
 * scene, resolves it and draws the interface onto the resolved copy. present() and read_frame()
 * work from that copy, so they follow a successful render().
 */
#include "engine/render/renderer.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"

namespace engine {
namespace {

// Behind everything: a deep blue-grey, so a scene without a backdrop still
// reads as a room rather than a void.

}  // namespace

std::unique_ptr<Renderer> Renderer::create(bool gles) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->textures_ = std::make_unique<TextureCache>();
  if (!r->scene_.init(gles) || !r->ui_.init(gles)) {
    std::fprintf(stderr, "spindrel: the renderer's shaders could not be built\n");
    return nullptr;
  }
  gl::GenTextures(1, &r->atlas_texture_);
  gl::BindTexture(GL_TEXTURE_2D, r->atlas_texture_);
  // Only level 0 is uploaded, while GL's default minifying filter expects mipmaps; without this
  // the texture would count as incomplete.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return r;
}

Renderer::~Renderer() {
  if (atlas_texture_) gl::DeleteTextures(1, &atlas_texture_);
}

void Renderer::sync_atlas() {
  if (!atlas_.dirty()) return;
  gl::BindTexture(GL_TEXTURE_2D, atlas_texture_);
  // Rows are one byte per texel without padding; the default alignment of 4 would skew an atlas
  // whose width is not a multiple of 4.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int size = atlas_.size();
  if (atlas_.needs_full_upload() || atlas_texture_size_ != size) {
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
    atlas_texture_size_ = size;
  } else {
    // The end row is exclusive: in a 512-texel atlas with first row 10 and end row 14, 4 rows go
    // up, read from byte 10 * 512 = 5120.
    int y0 = atlas_.dirty_first_row(), y1 = atlas_.dirty_end_row();
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, size, y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                      atlas_.pixels().data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(size));
  }
  atlas_.mark_uploaded();
}

bool Renderer::render(const SceneTree& tree, int width, int height) {
  if (!target_.ensure(width, height)) return false;
  Font* font = default_font();
  if (!font) warn_once("font", "no font is loaded; text will not be shown");
  atlas_.set_font(font);
  textures_->set_window_size(width, height);

  const Vec2 viewport{static_cast<float>(width), static_cast<float>(height)};
  scene_.prepare(tree, viewport, atlas_, *textures_);
  ui_.prepare(tree, viewport, atlas_, *textures_);
  // After both prepare calls, which may add glyphs, and before either draw samples them.
  sync_atlas();

  target_.bind_for_drawing();
  // Scissor and colour mask limit glClear too, so both are reset first.
  gl::Disable(GL_SCISSOR_TEST);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::DepthMask(GL_TRUE);  // or the depth buffer keeps the last translucent pass's state
  const Color clear = tree.background_color();
  gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene_.draw(atlas_texture_, atlas_);
  target_.resolve();
  ui_.draw(atlas_texture_, atlas_);
  return true;
}

void Renderer::present() const { target_.copy_to(0); }

bool Renderer::read_frame(std::vector<unsigned char>& rgba, int& width, int& height) const {
  width = target_.width();
  height = target_.height();
  return target_.read(rgba);
}

}  // namespace engine

#pragma once
// The frame is drawn into our own multisampled framebuffer (4x where the
// driver allows), then resolved into a single-sampled one that both the
// window and screenshots read from. This behaves the same under X, Xvfb and
// the offscreen driver, whatever the window's own framebuffer offers.
#include <vector>

#include "engine/render/gl_api.h"

namespace engine {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers for this size; false when the driver refuses.
  bool ensure(int width, int height);
  // Binds the framebuffer to draw the frame into.
  void bind_for_drawing() const;
  // Resolves the samples into the single-sampled copy, and leaves that bound
  // for drawing (the interface is drawn there: its edges are smoothed by
  // their own distance fields and need no samples).
  void resolve() const;
  // Copies the resolved frame to `framebuffer` (the window's is 0).
  void copy_to(GLuint framebuffer) const;
  // Reads the resolved frame as RGBA8, rows from the top.
  bool read(std::vector<unsigned char>& rgba) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void release();

  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint draw_fbo_ = 0, draw_color_ = 0, draw_depth_ = 0;
  GLuint resolve_fbo_ = 0, resolve_color_ = 0;
};

}  // namespace engine

/*
 * Draws into an offscreen framebuffer, multisampled where possible, and resolves it into a
 * single-sample one that can be copied or read back. ensure() comes first and rebuilds everything
 * when the size changes; then bind_for_drawing(), the draws and resolve(). copy_to() and read()
 * take their pixels from the resolved image, so they show whatever the last resolve() left there.
 */
#include "engine/render/render_target.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr int kWantedSamples = 4;

GLuint make_renderbuffer(int samples, GLenum format, int w, int h) {
  GLuint rb = 0;
  gl::GenRenderbuffers(1, &rb);
  gl::BindRenderbuffer(GL_RENDERBUFFER, rb);
  gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  return rb;
}

}  // namespace

RenderTarget::~RenderTarget() { release(); }

// GL ignores the name 0 when deleting, so this also works on an empty or half-built target.
// Zeroing the names afterwards makes a second call harmless.
void RenderTarget::release() {
  GLuint fbos[2] = {draw_fbo_, resolve_fbo_};
  GLuint rbs[3] = {draw_color_, draw_depth_, resolve_color_};
  gl::DeleteFramebuffers(2, fbos);
  gl::DeleteRenderbuffers(3, rbs);
  draw_fbo_ = resolve_fbo_ = draw_color_ = draw_depth_ = resolve_color_ = 0;
  width_ = height_ = samples_ = 0;
}

bool RenderTarget::ensure(int width, int height) {
  if (width == width_ && height == height_ && draw_fbo_) return true;
  release();
  if (width <= 0 || height <= 0) return false;
  GLint max_samples = 0;
  gl::GetIntegerv(GL_MAX_SAMPLES, &max_samples);
  // A driver limit of 8 gives 4 samples; a limit of 1 becomes 0, which requests plain storage.
  int samples = std::clamp<int>(max_samples, 0, kWantedSamples);
  if (samples < 2) samples = 0;

  // Try multisampled first, then plain if the driver refuses.
  for (int attempt : {samples, 0}) {
    draw_color_ = make_renderbuffer(attempt, GL_RGBA8, width, height);
    draw_depth_ = make_renderbuffer(attempt, GL_DEPTH_COMPONENT24, width, height);
    gl::GenFramebuffers(1, &draw_fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, draw_color_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, draw_depth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      samples_ = attempt;
      break;
    }
    // Frees the refused attempt before the next one overwrites its names. If that attempt was
    // already plain, trying again would change nothing, so the loop ends.
    release();
    if (attempt == 0) break;
  }
  if (!draw_fbo_) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  resolve_color_ = make_renderbuffer(0, GL_RGBA8, width, height);
  gl::GenFramebuffers(1, &resolve_fbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_color_);
  bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    release();
    return false;
  }
  // The size is recorded only once both framebuffers are complete, since the early return above
  // relies on it.
  width_ = width;
  height_ = height;
  return true;
}

void RenderTarget::bind_for_drawing() const {
  gl::BindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
  gl::Viewport(0, 0, width_, height_);
}

// Averages the samples into the resolve framebuffer, which needs equal source and destination
// rectangles. That framebuffer stays bound, so later draws land on the resolved image without
// multisampling.
void RenderTarget::resolve() const {
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, draw_fbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
  gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
  gl::Viewport(0, 0, width_, height_);
}

void RenderTarget::copy_to(GLuint framebuffer) const {
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Fails when no target has been built; otherwise resizes `rgba` to width x height x 4 bytes.
bool RenderTarget::read(std::vector<unsigned char>& rgba) const {
  if (!resolve_fbo_) return false;
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  rgba.resize(row * static_cast<std::size_t>(height_));
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run from the bottom; pictures are stored from the top.
  std::vector<unsigned char> swap(row);
  // Swaps rows from the outside in; with a height of 5, rows 0 and 4 then 1 and 3 trade places and
  // row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    unsigned char* a = rgba.data() + static_cast<std::size_t>(y) * row;
    unsigned char* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The frame is opaque whatever alpha the blending left behind.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace engine

#pragma once
// Uploads pictures on first use (mipmapped, linear filtering) and frees
// them with the texture or, at the latest, with the renderer.
//
// A picture is sent no larger than the window can show: its longer side is
// halved while it stays at least the window's longer side (a 2560 px photo in
// a 1280x720 window goes up at 1280 px). The levels it skips would never be
// sampled there, and they were most of the upload, the mipmap work and the
// memory. If the window later grows past that, the picture is decoded again
// from its file and sent at the size the window now needs.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_api.h"

namespace engine {

class Texture;

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture for `texture`, uploading it now when needed. After the
  // upload the pixel copy in memory is dropped. The white texture when
  // `texture` is null; 0 when it cannot be shown (no pixels, or uploaded by
  // another renderer: texture names belong to one context).
  GLuint get(const std::shared_ptr<Texture>& texture);
  GLuint white() const { return white_; }

  // The window's size in pixels, which bounds how large pictures are sent.
  void set_window_size(int width, int height);

 private:
  // Sends `rgba` (`width` x `height`) into the bound texture with its
  // mipmaps, skipping the levels the window does not need; returns the
  // longer side sent, or 0 when the whole picture was sent.
  int upload_levels(const std::uint8_t* rgba, int width, int height, bool may_skip);
  GLuint upload(Texture& texture, int& sent_side);
  void upload_again_larger(Texture& texture, int& sent_side);

  GLuint white_ = 0;
  GLint max_size_ = 0;
  int window_side_ = 0;  // the window's longer side
  struct Uploaded {
    const Texture* key;
    std::weak_ptr<Texture> texture;
  };
  std::vector<Uploaded> uploaded_;
  // The keys of uploaded_, with the longer side sent (0: the whole picture).
  std::unordered_map<const Texture*, int> mine_;
};

}  // namespace engine

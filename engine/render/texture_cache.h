#pragma once
// Uploads pictures on first use (mipmapped, linear filtering) and frees
// them with the texture or, at the latest, with the renderer.
#include <memory>
#include <unordered_set>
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

 private:
  GLuint upload(Texture& texture);

  GLuint white_ = 0;
  GLint max_size_ = 0;
  struct Uploaded {
    const Texture* key;
    std::weak_ptr<Texture> texture;
  };
  std::vector<Uploaded> uploaded_;
  std::unordered_set<const Texture*> mine_;  // the keys of uploaded_
};

}  // namespace engine

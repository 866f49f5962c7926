#include "engine/render/texture_cache.h"

#include <string>

#include "engine/core/log.h"
#include "engine/image/texture.h"

namespace engine {
namespace {

// Textures outlive renderers in the game's records. A renderer that goes
// takes its textures' names back (see ~TextureCache), so a texture still
// marked as uploaded belongs to a live renderer. With one renderer its context
// is the current one; with several we cannot tell which is current, and the
// name is left for its context to free when it goes.
int g_live_caches = 0;

void release_texture(std::uint32_t id) {
  if (g_live_caches != 1 || id == 0) return;
  GLuint name = id;
  gl::DeleteTextures(1, &name);
}

}  // namespace

TextureCache::TextureCache() {
  ++g_live_caches;
  gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl::GenTextures(1, &white_);
  gl::BindTexture(GL_TEXTURE_2D, white_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  for (auto& entry : uploaded_) {
    if (auto t = entry.texture.lock(); t && t->gpu_release == &release_texture) {
      GLuint name = t->gpu_id;
      gl::DeleteTextures(1, &name);
      t->gpu_id = 0;
      t->gpu_release = nullptr;
    }
  }
  gl::DeleteTextures(1, &white_);
  --g_live_caches;
}

GLuint TextureCache::get(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  if (texture->gpu_id != 0) return mine_.contains(texture.get()) ? texture->gpu_id : 0;
  if (texture->pixels().empty()) return 0;  // released by an earlier renderer, or never filled
  GLuint id = upload(*texture);
  if (id) {
    std::erase_if(uploaded_, [this](const Uploaded& u) {
      if (!u.texture.expired()) return false;
      mine_.erase(u.key);
      return true;
    });
    uploaded_.push_back({texture.get(), texture});
    mine_.insert(texture.get());
  }
  return id;
}

GLuint TextureCache::upload(Texture& texture) {
  int w = texture.width(), h = texture.height();
  if (w <= 0 || h <= 0 || texture.pixels().size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    return 0;
  }
  if (w > max_size_ || h > max_size_) {
    warn_once("texture-too-large", "a picture is larger than the GPU's texture limit and is not shown: " +
                                       texture.source_path);
    return 0;
  }
  GLuint id = 0;
  gl::GenTextures(1, &id);
  gl::BindTexture(GL_TEXTURE_2D, id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Kept as the sRGB values they are: pictures are mostly shown as they are
  // (backdrops, thumbnails), and decoding every texel costs a software
  // rasteriser dearly.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
  gl::GenerateMipmap(GL_TEXTURE_2D);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  texture.gpu_id = id;
  texture.gpu_release = &release_texture;
  texture.release_pixels();
  return id;
}

}  // namespace engine

#include "engine/render/texture_cache.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/image/decode.h"
#include "engine/image/texture.h"
#include "engine/render/mip_chain.h"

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

void send_level(int level, int width, int height, const std::uint8_t* rgba) {
  gl::TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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

void TextureCache::set_window_size(int width, int height) { window_side_ = std::max(0, std::max(width, height)); }

GLuint TextureCache::get(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  if (texture->gpu_id != 0) {
    auto mine = mine_.find(texture.get());
    if (mine == mine_.end()) return 0;
    if (mine->second != 0 && mine->second < window_side_) upload_again_larger(*texture, mine->second);
    return texture->gpu_id;
  }
  if (texture->pixels().empty()) return 0;  // released by an earlier renderer, or never filled
  int sent_side = 0;
  GLuint id = upload(*texture, sent_side);
  if (id) {
    std::erase_if(uploaded_, [this](const Uploaded& u) {
      if (!u.texture.expired()) return false;
      mine_.erase(u.key);
      return true;
    });
    uploaded_.push_back({texture.get(), texture});
    mine_[texture.get()] = sent_side;
  }
  return id;
}

int TextureCache::upload_levels(const std::uint8_t* rgba, int width, int height, bool may_skip) {
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int skip = may_skip ? levels_to_skip(width, height, window_side_) : 0;
  MipLevel level;
  for (int i = 0; i < skip; ++i) {
    level = half_size_level(rgba, width, height);
    rgba = level.rgba.data();
    width = level.width;
    height = level.height;
  }
  const int sent_side = skip > 0 ? std::max(width, height) : 0;
  for (int n = 0;; ++n) {
    send_level(n, width, height, rgba);
    if (width == 1 && height == 1) break;
    level = half_size_level(rgba, width, height);
    rgba = level.rgba.data();
    width = level.width;
    height = level.height;
  }
  return sent_side;
}

GLuint TextureCache::upload(Texture& texture, int& sent_side) {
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
  // Kept as the sRGB values they are: pictures are mostly shown as they are
  // (backdrops, thumbnails), and decoding every texel costs a software
  // rasteriser dearly. Only a picture that can be read again from its file
  // may go up smaller than it is.
  sent_side = upload_levels(texture.pixels().data(), w, h, !texture.source_path.empty());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  texture.gpu_id = id;
  texture.gpu_release = &release_texture;
  texture.release_pixels();
  return id;
}

void TextureCache::upload_again_larger(Texture& texture, int& sent_side) {
  auto fresh = decode_image_file(texture.source_path);
  if (!fresh || fresh->width() != texture.width() || fresh->height() != texture.height()) {
    // The file changed or went: keep what is shown, and stop asking.
    sent_side = 0;
    return;
  }
  gl::BindTexture(GL_TEXTURE_2D, texture.gpu_id);
  sent_side = upload_levels(fresh->pixels().data(), fresh->width(), fresh->height(), true);
}

}  // namespace engine

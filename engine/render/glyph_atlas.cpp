#include "engine/render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SIZES_H

#include <algorithm>
#include <cstring>

#include "engine/text/font.h"

namespace engine {
namespace {

constexpr int kPadding = 1;  // texels kept empty between glyphs so filtering never bleeds

// Makes `size` the face's active size for the scope, then puts the previous one back.
class ActiveSize {
 public:
  ActiveSize(FT_Face face, FT_Size size) : previous_(face->size) { FT_Activate_Size(size); }
  ~ActiveSize() {
    if (previous_) FT_Activate_Size(previous_);
  }
  ActiveSize(const ActiveSize&) = delete;
  ActiveSize& operator=(const ActiveSize&) = delete;

 private:
  FT_Size previous_;
};

}  // namespace

GlyphAtlas::GlyphAtlas() { reset_pixels(kInitialSize); }

GlyphAtlas::~GlyphAtlas() {
  // Our size object belongs to the face; drop it only while the face is
  // certainly alive (it is freed together with the face otherwise).
  if (ft_size_ && font_ && default_font() == font_) FT_Done_Size(static_cast<FT_Size>(ft_size_));
}

void GlyphAtlas::reset_pixels(int size) {
  size_ = size;
  pixels_.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  shelf_x_ = shelf_y_ = shelf_h_ = 0;
  std::fill(std::begin(ascii_ready_), std::end(ascii_ready_), false);
  others_.clear();
  full_upload_ = true;
  dirty_y0_ = dirty_y1_ = 0;
}

void GlyphAtlas::set_font(Font* font) {
  if (font == font_) return;
  font_ = font;
  face_ = nullptr;
  ft_size_ = nullptr;  // the old face (and our size on it) may be gone already
  reset_pixels(size_);
  if (!font) return;
  auto face = static_cast<FT_Face>(font->ft_face());
  if (!face) return;
  FT_Size size = nullptr;
  if (FT_New_Size(face, &size) != 0) return;
  {
    ActiveSize scope(face, size);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(kSdfSize)) != 0) return;
  }
  FT_Int spread = kSpread;
  FT_Property_Set(face->glyph->library, "bsdf", "spread", &spread);
  FT_Property_Set(face->glyph->library, "sdf", "spread", &spread);
  face_ = face;
  ft_size_ = size;
}

const AtlasGlyph* GlyphAtlas::glyph(char32_t cp) {
  if (!face_) return nullptr;
  if (cp < 128) {
    if (!ascii_ready_[cp]) {
      ascii_[cp] = make_glyph(cp);
      ascii_ready_[cp] = true;
    }
    return &ascii_[cp];
  }
  auto it = others_.find(cp);
  if (it != others_.end()) return &it->second;
  AtlasGlyph g = make_glyph(cp);
  return &others_.emplace(cp, g).first->second;
}

AtlasGlyph GlyphAtlas::make_glyph(char32_t cp) {
  AtlasGlyph out;
  auto face = static_cast<FT_Face>(face_);
  ActiveSize scope(face, static_cast<FT_Size>(ft_size_));
  // Unhinted outlines: the field is scaled to every size, so snapping to the
  // 32 px grid would only distort it.
  if (FT_Load_Char(face, cp, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return out;
  // Rendering the coverage bitmap first and deriving the field from it
  // ("bsdf") is about twice as fast as the outline-based field.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return out;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return out;
  const FT_Bitmap& bm = slot->bitmap;
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w <= 0 || h <= 0) return out;
  int x = 0, y = 0;
  if (!place(w, h, x, y)) return out;
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
    std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(size_) +
                         static_cast<std::size_t>(x)],
                src, static_cast<std::size_t>(w));
  }
  if (!full_upload_) {
    if (dirty_y1_ <= dirty_y0_) {
      dirty_y0_ = y;
      dirty_y1_ = y + h;
    } else {
      dirty_y0_ = std::min(dirty_y0_, y);
      dirty_y1_ = std::max(dirty_y1_, y + h);
    }
  }
  out.has_bitmap = true;
  out.x = x, out.y = y, out.w = w, out.h = h;
  out.left = static_cast<float>(slot->bitmap_left);
  out.top = static_cast<float>(slot->bitmap_top);
  return out;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (shelf_x_ + w + kPadding > size_) {  // next shelf
      shelf_y_ += shelf_h_ + kPadding;
      shelf_x_ = 0;
      shelf_h_ = 0;
    }
    if (shelf_y_ + h + kPadding <= size_ && w + kPadding <= size_) {
      x = shelf_x_ + kPadding;
      y = shelf_y_ + kPadding;
      shelf_x_ += w + kPadding;
      shelf_h_ = std::max(shelf_h_, h);
      return true;
    }
    if (size_ >= kMaxSize) return false;
    grow();
  }
  return false;
}

void GlyphAtlas::grow() {
  // Glyphs keep their texel positions; the new space is to the right and below.
  int old = size_;
  int bigger = size_ * 2;
  std::vector<std::uint8_t> next(static_cast<std::size_t>(bigger) * static_cast<std::size_t>(bigger), 0);
  for (int row = 0; row < old; ++row)
    std::memcpy(&next[static_cast<std::size_t>(row) * static_cast<std::size_t>(bigger)],
                &pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(old)], static_cast<std::size_t>(old));
  pixels_.swap(next);
  size_ = bigger;
  // Shelves restart below the old content, which keeps the packing simple.
  shelf_y_ = old;
  shelf_x_ = 0;
  shelf_h_ = 0;
  full_upload_ = true;
}

void GlyphAtlas::mark_uploaded() {
  full_upload_ = false;
  dirty_y0_ = dirty_y1_ = 0;
}

}  // namespace engine

#pragma once
// Signed-distance-field glyphs, rasterised by FreeType on first use and packed
// into one single-channel atlas shared by interface and 3D text. Making a
// glyph costs well under a millisecond, so only the glyphs on screen are made.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

struct AtlasGlyph {
  bool has_bitmap = false;  // false for blanks such as space
  int x = 0, y = 0, w = 0, h = 0;  // texels in the atlas
  float left = 0, top = 0;         // bitmap origin from the pen, in SDF pixels (y up)
};

class GlyphAtlas {
 public:
  // Glyphs are rasterised at this pixel size; the field spans kSpread texels
  // either side of the outline.
  static constexpr float kSdfSize = 32.0f;
  static constexpr int kSpread = 4;
  static constexpr int kInitialSize = 512;
  static constexpr int kMaxSize = 4096;

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Uses `font` from now on; a different font empties the atlas.
  void set_font(Font* font);
  Font* font() const { return font_; }

  // The glyph for `cp`, made now when new. Null when there is no font.
  const AtlasGlyph* glyph(char32_t cp);

  int size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Rows changed since the last mark_uploaded(); `full` when the atlas was
  // resized or emptied and must be sent again whole.
  bool dirty() const { return dirty_y1_ > dirty_y0_ || full_upload_; }
  bool needs_full_upload() const { return full_upload_; }
  int dirty_first_row() const { return dirty_y0_; }
  int dirty_end_row() const { return dirty_y1_; }
  void mark_uploaded();

 private:
  AtlasGlyph make_glyph(char32_t cp);
  bool place(int w, int h, int& x, int& y);
  void grow();
  void reset_pixels(int size);

  Font* font_ = nullptr;
  void* face_ = nullptr;     // FT_Face of font_
  void* ft_size_ = nullptr;  // our own FT_Size on that face, so the font's metrics size is untouched
  int size_ = kInitialSize;
  std::vector<std::uint8_t> pixels_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  int dirty_y0_ = 0, dirty_y1_ = 0;
  bool full_upload_ = true;
  AtlasGlyph ascii_[128];
  bool ascii_ready_[128] = {};
  std::unordered_map<char32_t, AtlasGlyph> others_;
};

}  // namespace engine

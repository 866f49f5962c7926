/*
 * Measures and wraps UTF-8 text with a FreeType face. Text is decoded one code point at a time,
 * glyph advances are looked up at one base size and cached, and results are scaled to the wanted
 * pixel size. Wrapping is built on measuring, so both agree on widths. The caches are filled from
 * const methods without a lock, so a font must not be measured from two threads at once.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace engine {

namespace {
std::shared_ptr<Font>& default_font_slot() {
  static std::shared_ptr<Font> font;
  return font;
}
}  // namespace

// The pointer is borrowed: replacing the default font may free the old one, so don't keep it.
Font* default_font() { return default_font_slot().get(); }
void set_default_font(std::shared_ptr<Font> font) { default_font_slot() = std::move(font); }

// Needs i < s.size(). The lead byte's top bits give the number of bytes that follow; a bad or
// cut-off sequence advances by one byte only, so loops still move on and decoding can resume at
// the next byte.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return c;
  }
  if (extra < 0 || i + extra >= s.size() + 0 || i + static_cast<std::size_t>(extra) > s.size() - 1) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload, and each further byte adds six bits. For E2 80 A2:
  // 0xE2 & 0x0F = 2, then 0x80, then 0x2022.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

std::shared_ptr<Font> Font::load(const std::string& path) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return nullptr;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(kBaseSize));
  // The constructor is private, so make_shared could not reach it.
  std::shared_ptr<Font> font(new Font());
  font->library_ = lib;
  font->face_ = face;
  // FreeType gives these in 1/64 pixel, so 3840 means 60 pixels. Its descender is negative below
  // the baseline, hence the sign change.
  font->ascent_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  font->descent_ = -static_cast<float>(face->size->metrics.descender) / 64.0f;
  font->line_height_ = static_cast<float>(face->size->metrics.height) / 64.0f;
  return font;
}

Font::~Font() {
  // The face goes before its library, because FT_Done_FreeType also destroys the faces still open
  // in it.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

const GlyphMetrics& Font::glyph(char32_t cp) const {
  if (cp < 128 && ascii_ready_[cp]) return ascii_[cp];
  if (cp >= 128) {
    auto it = cache_.find(cp);
    if (it != cache_.end()) return it->second;
  }
  GlyphMetrics m;
  FT_Face face = static_cast<FT_Face>(face_);
  // Unhinted advances scale evenly to other sizes. A failed load leaves the advance at 0, and that
  // is cached too, so it is not tried again.
  if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0) {
    m.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
  }
  if (cp < 128) {
    ascii_[cp] = m;
    ascii_ready_[cp] = true;
    return ascii_[cp];
  }
  return cache_.emplace(cp, m).first->second;
}

float Font::advance(char32_t cp, float px) const { return glyph(cp).advance * px / kBaseSize; }

float Font::measure(std::string_view utf8, float px) const {
  float w = 0;
  for (std::size_t i = 0; i < utf8.size();) w += glyph(next_code_point(utf8, i)).advance;
  return w * px / kBaseSize;
}

// Empty text still gives one empty line, and a closing line break adds one: "a\n" becomes "a" and
// "".
std::vector<std::string> Font::wrap(std::string_view text, float px, float width) const {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (width <= 0) {
      out.emplace_back(para);
    } else {
      // Greedy word wrap; a word longer than the line is split by characters.
      std::string line;
      std::size_t i = 0;
      while (i < para.size()) {
        std::size_t sp = para.find(' ', i);
        std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (measure(candidate, px) <= width || line.empty()) {
          if (line.empty() && measure(candidate, px) > width) {
            std::string piece;
            for (std::size_t k = 0; k < word.size();) {
              std::size_t before = k;
              next_code_point(word, k);
              std::string_view ch = word.substr(before, k - before);
              // A piece takes at least one character even when that is wider than the line, so no
              // empty pieces are put out.
              if (!piece.empty() && measure(piece + std::string(ch), px) > width) {
                out.push_back(piece);
                piece.clear();
              }
              piece += ch;
            }
            // The last piece stays open, so the next word can still join it.
            line = piece;
          } else {
            line = std::move(candidate);
          }
        } else {
          out.push_back(line);
          line = std::string(word);
        }
        if (sp == std::string_view::npos) break;
        i = sp + 1;
      }
      out.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace engine

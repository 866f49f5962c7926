#pragma once
// Turns a line of text into glyph quads, for both interface and 3D text.
// Positions are in font pixels with y down from the baseline's pen start;
// advances come from the font's own metrics so drawn text matches layout.
#include <string_view>

#include "engine/render/glyph_atlas.h"
#include "engine/text/font.h"

namespace engine {

struct GlyphQuad {
  float x0, y0, x1, y1;  // font pixels, y down
  float u0, v0, u1, v1;  // atlas texels
};

// Calls `emit(const GlyphQuad&)` for each visible glyph of `line` drawn at
// `px` pixels with the pen starting at (x, baseline).
template <class Emit>
void layout_line(Font& font, GlyphAtlas& atlas, std::string_view line, float px, float x, float baseline,
                 Emit&& emit) {
  const float scale = px / GlyphAtlas::kSdfSize;
  float pen = x;
  std::size_t i = 0;
  while (i < line.size()) {
    char32_t cp = next_code_point(line, i);
    if (cp == U'\n' || cp == U'\r') continue;
    const AtlasGlyph* g = atlas.glyph(cp);
    if (g && g->has_bitmap) {
      GlyphQuad q;
      q.x0 = pen + g->left * scale;
      q.y0 = baseline - g->top * scale;
      q.x1 = q.x0 + static_cast<float>(g->w) * scale;
      q.y1 = q.y0 + static_cast<float>(g->h) * scale;
      q.u0 = static_cast<float>(g->x);
      q.v0 = static_cast<float>(g->y);
      q.u1 = static_cast<float>(g->x + g->w);
      q.v1 = static_cast<float>(g->y + g->h);
      emit(q);
    }
    pen += font.advance(cp, px);
  }
}

// Calls `fn(std::string_view line, int index)` for each line of `text`
// split at line breaks.
template <class Fn>
int for_each_line(std::string_view text, Fn&& fn) {
  int index = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    fn(line, index++);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return index;
}

}  // namespace engine

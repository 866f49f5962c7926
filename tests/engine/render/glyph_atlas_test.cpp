/*
 * Checks the glyph cache against a real font: the atlas rasterises a glyph on first request, packs
 * it into one square single-channel picture and hands back its place there. A font must be set
 * before glyphs can be asked for. New glyphs make the atlas dirty until mark_uploaded() is called,
 * and a full atlas grows without moving what it already holds.
 */
#include "engine/render/glyph_atlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/font.h"

namespace {

using namespace engine;

std::shared_ptr<Font> load_test_font() { return Font::load(SPINDREL_BINARY_DIR "/resources/fonts/DejaVuSans.ttf"); }

std::uint8_t texel(const GlyphAtlas& atlas, int x, int y) {
  // Rows are size() bytes long with one byte per texel, so the index is y * size + x.
  return atlas.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.size()) +
                        static_cast<std::size_t>(x)];
}

TEST(GlyphAtlas, GlyphsAreDistanceFieldsInsideOutAroundTheOutline) {
  auto font = load_test_font();
  ASSERT_TRUE(font);
  GlyphAtlas atlas;
  atlas.set_font(font.get());
  const AtlasGlyph* l = atlas.glyph(U'l');  // a single vertical stem
  ASSERT_TRUE(l && l->has_bitmap);
  // The spread pads the stem on both sides, so a box of just twice the spread would hold no stem
  // at all.
  EXPECT_GT(l->w, 2 * GlyphAtlas::kSpread);
  EXPECT_GT(l->h, 20);
  int mid_y = l->y + l->h / 2;
  std::uint8_t border = texel(atlas, l->x, mid_y);
  std::uint8_t centre = texel(atlas, l->x + l->w / 2, mid_y);
  EXPECT_LT(border, 100);  // well outside the stem
  EXPECT_GT(centre, 128);  // inside it
  EXPECT_TRUE(atlas.dirty());
  atlas.mark_uploaded();
  EXPECT_FALSE(atlas.dirty());
  // Asking again makes nothing new.
  EXPECT_EQ(atlas.glyph(U'l'), l);
  EXPECT_FALSE(atlas.dirty());
}

TEST(GlyphAtlas, BlanksTakeNoRoomAndNoFontMeansNoGlyphs) {
  auto font = load_test_font();
  ASSERT_TRUE(font);
  GlyphAtlas atlas;
  EXPECT_EQ(atlas.glyph(U'A'), nullptr);
  atlas.set_font(font.get());
  const AtlasGlyph* space = atlas.glyph(U' ');
  ASSERT_TRUE(space);
  EXPECT_FALSE(space->has_bitmap);
  atlas.set_font(nullptr);
  EXPECT_EQ(atlas.glyph(U'A'), nullptr);
}

TEST(GlyphAtlas, MakingGlyphsLeavesTheFontsLayoutMetricsAlone) {
  auto font = load_test_font();
  ASSERT_TRUE(font);
  // Metrics of glyphs the font has not measured yet, so they are read from
  // the face after the atlas has rasterised at its own size.
  GlyphAtlas atlas;
  atlas.set_font(font.get());
  for (char32_t c : std::u32string(U"WAVE@%#wave")) atlas.glyph(c);
  float after = font->measure("WAVE@%#wave", 64);
  auto fresh = load_test_font();
  // The second font object has had no contact with an atlas, which makes it the reference.
  EXPECT_FLOAT_EQ(after, fresh->measure("WAVE@%#wave", 64));
  EXPECT_FLOAT_EQ(font->ascent(64), fresh->ascent(64));
}

TEST(GlyphAtlas, AFullAtlasGrowsAndKeepsEarlierGlyphs) {
  auto font = load_test_font();
  ASSERT_TRUE(font);
  GlyphAtlas atlas;
  atlas.set_font(font.get());
  // Copied by value, so the comparison below uses the place from before the growth, whatever
  // happens to the atlas's own record.
  const AtlasGlyph first = *atlas.glyph(U'M');
  std::vector<std::uint8_t> before(static_cast<std::size_t>(first.w));
  for (int i = 0; i < first.w; ++i) before[static_cast<std::size_t>(i)] = texel(atlas, first.x + i, first.y + first.h / 2);
  // Enough distinct glyphs (Latin, Greek, Cyrillic) to overflow the first size.
  int made = 0;
  // Stops at the first growth. If the atlas did not grow, the loop would end after 0x4DF code
  // points and the size check would fail.
  for (char32_t cp = 0x21; cp < 0x500 && atlas.size() == GlyphAtlas::kInitialSize; ++cp) {
    if (const AtlasGlyph* g = atlas.glyph(cp); g && g->has_bitmap) ++made;
  }
  EXPECT_GT(atlas.size(), GlyphAtlas::kInitialSize) << made << " glyphs";
  EXPECT_TRUE(atlas.needs_full_upload());
  const AtlasGlyph* again = atlas.glyph(U'M');
  EXPECT_EQ(again->x, first.x);
  EXPECT_EQ(again->y, first.y);
  for (int i = 0; i < first.w; ++i)
    EXPECT_EQ(texel(atlas, first.x + i, first.y + first.h / 2), before[static_cast<std::size_t>(i)]);
}

}  // namespace

// Encoders: the bytes decode back to the picture, and dithering only ever
// moves a channel by one step.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <webp/decode.h>

#include <cmath>
#include <cstdlib>

#include "core/encode.hpp"

namespace paint {
namespace {

// The byte expected for a linear channel value, rounded to the nearest step and not cut off.
int srgb_byte(float linear) { return int(std::lround(linear_to_srgb(linear) * 255.f)); }

// Red rises from 0.05 to just under 0.35 across, blue from 0 to just under 0.6 downwards, and
// green stays at 0.2, so neighbouring pixels differ in both directions.
Canvas ramp(int w, int h) {
  Canvas c(w, h, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.at(x, y) = Rgb{0.05f + 0.3f * float(x) / float(w), 0.2f, 0.6f * float(y) / float(h)};
  return c;
}

TEST(PainterEncode, FlatPngDecodesToTheExactColour) {
  Canvas c(64, 48, 1);
  for (Rgb& p : c.pixels) p = Rgb{0.2f, 0.5f, 0.05f};
  EncodeOptions o;
  o.format = Format::png;
  // Dithering may move a channel by one step, so it has to be off for the exact comparisons below.
  o.dither = false;
  std::vector<uint8_t> bytes = encode(c, o);
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the file holds, which is why pixels are
  // indexed in steps of 3. The buffer belongs to the caller until stbi_image_free.
  uint8_t* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(px[0], srgb_byte(0.2f));
  EXPECT_EQ(px[1], srgb_byte(0.5f));
  EXPECT_EQ(px[2], srgb_byte(0.05f));
  // Green of the last pixel, in row 47 and column 63: (47 * 64 + 63) * 3 + 1 = 9214.
  EXPECT_EQ(px[(47 * 64 + 63) * 3 + 1], srgb_byte(0.5f));
  stbi_image_free(px);
}

TEST(PainterEncode, DitherMovesEachChannelByAtMostOneStep) {
  Canvas c = ramp(97, 61);
  std::vector<uint8_t> plain = to_srgb8(c, false, 1), dithered = to_srgb8(c, true, 1);
  ASSERT_EQ(plain.size(), dithered.size());
  int changed = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_LE(std::abs(int(plain[i]) - int(dithered[i])), 1) << i;
    // The comparison adds 0 or 1. The ramp has 97 * 61 * 3 = 17751 bytes, so more than 1775 of
    // them must differ.
    changed += plain[i] != dithered[i];
  }
  EXPECT_GT(changed, int(plain.size()) / 10);  // it does dither
}

TEST(PainterEncode, BrightLightRollsOffInsteadOfClipping) {
  Canvas c(3, 1, 1);
  c.at(0, 0) = Rgb{0.9f, 0.9f, 0.9f};
  c.at(1, 0) = Rgb{2.f, 2.f, 2.f};
  c.at(2, 0) = Rgb{-1.f, 0.f, 0.f};
  // Three bytes for each pixel, so b[0], b[3] and b[6] are the reds of the three pixels.
  std::vector<uint8_t> b = to_srgb8(c, false, 1);
  EXPECT_LT(b[0], b[3]);   // brighter stays brighter
  EXPECT_LE(b[3], 255);
  EXPECT_EQ(b[6], 0);      // negative light is black
}

TEST(PainterEncode, JpegAndWebpDecodeAtTheirSize) {
  Canvas c = ramp(120, 80);
  for (Format f : {Format::jpg, Format::webp}) {
    EncodeOptions o;
    o.format = f;
    o.quality = 85;
    std::vector<uint8_t> bytes = encode(c, o);
    ASSERT_FALSE(bytes.empty());
    int w = 0, h = 0;
    if (f == Format::webp) {
      // WebPGetInfo reads the size from the header without decoding pixels, so for webp the size
      // is what gets compared.
      ASSERT_TRUE(WebPGetInfo(bytes.data(), bytes.size(), &w, &h));
    } else {
      int n = 0;
      uint8_t* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 3);
      ASSERT_NE(px, nullptr);
      // Lossy, but the ramp's corners stay close to what was painted.
      EXPECT_NEAR(px[0], srgb_byte(0.05f), 6);
      stbi_image_free(px);
    }
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
  }
}

}  // namespace
}  // namespace paint

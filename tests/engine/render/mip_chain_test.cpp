#include "engine/render/mip_chain.h"

#include <gtest/gtest.h>

namespace {

TEST(MipChain, EachTexelIsTheRoundedMeanOfItsBlock) {
  // 2x2 RGBA: one block.
  const std::uint8_t px[16] = {0, 10, 255, 255, 1, 20, 255, 0, 2, 30, 0, 255, 4, 41, 0, 0};
  engine::MipLevel l = engine::half_size_level(px, 2, 2);
  ASSERT_EQ(l.width, 1);
  ASSERT_EQ(l.height, 1);
  EXPECT_EQ(l.rgba[0], 2);    // (0+1+2+4+2)/4
  EXPECT_EQ(l.rgba[1], 25);   // (10+20+30+41+2)/4
  EXPECT_EQ(l.rgba[2], 128);  // (510+2)/4
  EXPECT_EQ(l.rgba[3], 128);
}

TEST(MipChain, OddSizesRepeatTheLastRowAndColumn) {
  // 3x1: grey levels 0, 100, 200. The level below is 1x1 from columns 0 and 1.
  std::uint8_t px[12];
  for (int x = 0; x < 3; ++x)
    for (int k = 0; k < 4; ++k) px[x * 4 + k] = static_cast<std::uint8_t>(x * 100);
  engine::MipLevel l = engine::half_size_level(px, 3, 1);
  ASSERT_EQ(l.width, 1);
  ASSERT_EQ(l.height, 1);
  EXPECT_EQ(l.rgba[0], 50);
  // A 1x1 level stays 1x1.
  engine::MipLevel one = engine::half_size_level(l.rgba.data(), 1, 1);
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.rgba[0], 50);
}

TEST(MipChain, SkipsOnlyLevelsLargerThanTheWindowNeeds) {
  struct Case {
    int w, h, needed, skip;
  } cases[] = {
      {2560, 1440, 1280, 1},  // a photo in a 1280x720 window goes up at 1280x720
      {2560, 1440, 1281, 0},  // one pixel more and it keeps its full size
      {2560, 1440, 640, 2},
      {1440, 2560, 1280, 1},  // portrait: the longer side counts
      {1600, 2400, 1280, 0},
      {64, 64, 0, 0},  // no window known yet: nothing skipped
      {1, 1, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::levels_to_skip(c.w, c.h, c.needed), c.skip) << c.w << "x" << c.h << " for " << c.needed;
}

}  // namespace

// Skyline profiles: coverage is what anti-aliases every ridge and shore.
#include <gtest/gtest.h>

#include <cmath>

#include "core/profile.hpp"

namespace paint {
namespace {

TEST(PainterProfile, CoverageAcrossAFlatRidge) {
  const Profile flat(100, 200, [](float) { return 0.5f; });  // the ridge at row 100
  struct Row {
    float y, coverage;
  } rows[] = {{10.f, 0.f}, {99.f, 0.f}, {99.5f, 0.f}, {100.f, 0.5f}, {100.25f, 0.75f}, {100.5f, 1.f}, {190.f, 1.f}};
  for (const Row& r : rows) EXPECT_NEAR(flat.coverage(50.f, r.y), r.coverage, 1e-4f) << r.y;
}

TEST(PainterProfile, SlopeAndDistanceOnATiltedRidge) {
  // v = 0.25 + u / 4 falls a quarter pixel for each pixel to the right.
  const Profile tilted(400, 400, [](float u) { return 0.25f + u * 0.25f; });
  EXPECT_NEAR(tilted.slope(200.f), 0.25f, 1e-3f);
  EXPECT_NEAR(tilted.slope_over(200.f, 50.f), 0.25f, 1e-3f);
  EXPECT_NEAR(tilted.v_at(200.f), 0.375f, 1e-4f);
  // 10 px straight below the line is 10 / sqrt(1 + 1/16) px from it.
  EXPECT_NEAR(tilted.depth_px(200.f, 160.f), 10.f / std::sqrt(1.0625f), 1e-3f);
  EXPECT_NEAR(tilted.below_px(200.f, 160.f), 10.f, 1e-3f);
}

}  // namespace
}  // namespace paint

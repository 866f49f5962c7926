// Voronoi: the glass pieces must match a brute-force answer, or lead lines
// would wander off the borders between pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/rng.hpp"
#include "core/voronoi.hpp"

namespace paint {
namespace {

// The same seed gives the same sites: braces evaluate their elements from left to right, so x is
// drawn before y.
std::vector<Vec2> random_sites(uint32_t seed, int n, float w, float h) {
  Rng rng(seed);
  std::vector<Vec2> s;
  for (int i = 0; i < n; ++i) s.push_back({rng.uniform(0.f, w), rng.uniform(0.f, h)});
  return s;
}

TEST(PainterVoronoi, NearestSiteAndBorderDistanceMatchBruteForce) {
  const float W = 300.f, H = 200.f;
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::vector<Vec2> sites = random_sites(seed, 80, W, H);
    // The last argument is the side of a square that holds one site on average: sqrt(300 * 200 /
    // 80), about 27.4 px.
    const SiteIndex index(sites, W, H, std::sqrt(W * H / 80.f));
    Rng probe(seed + 100u);
    for (int k = 0; k < 500; ++k) {
      float x = probe.uniform(0.f, W), y = probe.uniform(0.f, H);
      int best = 0;
      // Squared distances order the sites just as real distances do, so no root is needed.
      auto d2 = [&](int i) { return (sites[size_t(i)].x - x) * (sites[size_t(i)].x - x) + (sites[size_t(i)].y - y) * (sites[size_t(i)].y - y); };
      for (int i = 1; i < int(sites.size()); ++i)
        if (d2(i) < d2(best)) best = i;
      float edge = 1e9f;
      for (int i = 0; i < int(sites.size()); ++i) {
        if (i == best) continue;
        Vec2 s = sites[size_t(best)], o = sites[size_t(i)];
        float ex = o.x - s.x, ey = o.y - s.y, len = std::sqrt(ex * ex + ey * ey);
        // Distance from the probe to the line halfway between the two sites, measured along the
        // direction from s to o. With s at (0, 0), o at (10, 0) and the probe at (2, 0) it is (5 -
        // 2) * 10 / 10 = 3. The smallest one is the border of the piece.
        edge = std::min(edge, ((0.5f * (o.x + s.x) - x) * ex + (0.5f * (o.y + s.y) - y) * ey) / len);
      }
      SiteIndex::Hit hit = index.nearest(x, y);
      // Stops on a mismatch, because the border distance is only comparable for the same site.
      ASSERT_EQ(hit.site, best) << seed << " " << k;
      EXPECT_NEAR(hit.edge_px, edge, 1e-2f) << seed << " " << k;
    }
  }
}

TEST(PainterVoronoi, CellsHoldTheirSiteAndTileTheRectangle) {
  const float W = 300.f, H = 200.f;
  std::vector<Vec2> sites = random_sites(7, 60, W, H);
  auto cells = voronoi_cells(sites, W, H);
  ASSERT_EQ(cells.size(), sites.size());
  double total = 0.0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto& poly = cells[i];
    ASSERT_GE(poly.size(), 3u);
    double area = 0.0;
    bool inside = true;
    for (size_t k = 0; k < poly.size(); ++k) {
      Vec2 a = poly[k], b = poly[(k + 1) % poly.size()];
      // Shoelace sum, which gives twice the signed area; the sign is dropped and the half applied
      // when it joins the total.
      area += double(a.x) * b.y - double(b.x) * a.y;
      // The cross product tells which side of the edge the site is on; the small negative limit
      // allows for rounding.
      float side = (b.x - a.x) * (sites[i].y - a.y) - (b.y - a.y) * (sites[i].x - a.x);
      inside = inside && side >= -1e-3f;  // convex and wound clockwise on screen
    }
    EXPECT_TRUE(inside) << i;
    total += std::fabs(area) * 0.5;
  }
  // Cells that overlapped would push the sum above 60000, and gaps would pull it below.
  EXPECT_NEAR(total, double(W) * H, 1.0);
}

}  // namespace
}  // namespace paint

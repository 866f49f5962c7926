/*
 * Answers two questions about a set of sites: which is nearest to a point and how far the cell
 * border is, and what polygon each cell forms. SiteIndex sorts sites into square buckets so that
 * nearest searches just the surroundings of the point. voronoi_cells works without the index,
 * cutting the full rectangle down by one bisector after another.
 */
#include "core/voronoi.hpp"

#include <algorithm>
#include <cmath>

namespace paint {

SiteIndex::SiteIndex(std::vector<Vec2> sites, float width, float height, float bucket)
    : sites_(std::move(sites)), bucket_(bucket) {
  cols_ = std::max(1, int(std::ceil(width / bucket)));
  rows_ = std::max(1, int(std::ceil(height / bucket)));
  buckets_.resize(size_t(cols_) * size_t(rows_));
  for (int i = 0; i < int(sites_.size()); ++i) {
    // Sites outside the area are filed in the closest edge bucket, so none is lost.
    int cx = std::clamp(int(sites_[size_t(i)].x / bucket), 0, cols_ - 1);
    int cy = std::clamp(int(sites_[size_t(i)].y / bucket), 0, rows_ - 1);
    buckets_[size_t(cy) * size_t(cols_) + size_t(cx)].push_back(i);
  }
}

SiteIndex::Hit SiteIndex::nearest(float x, float y) const {
  const int cx = std::clamp(int(x / bucket_), 0, cols_ - 1), cy = std::clamp(int(y / bucket_), 0, rows_ - 1);
  Hit hit;
  float best = 1e30f;
  // Grow square rings of buckets until nothing closer can be outside them.
  int reach = -1;
  for (int r = 0; r < std::max(cols_, rows_); ++r) {
    for (int by = cy - r; by <= cy + r; ++by)
      for (int bx = cx - r; bx <= cx + r; ++bx) {
        // Visits the ring's outline alone; the inner buckets were searched in earlier rounds.
        if (std::max(std::abs(bx - cx), std::abs(by - cy)) != r) continue;
        if (bx < 0 || by < 0 || bx >= cols_ || by >= rows_) continue;
        for (int i : buckets_[size_t(by) * size_t(cols_) + size_t(bx)]) {
          float dx = sites_[size_t(i)].x - x, dy = sites_[size_t(i)].y - y;
          float d = dx * dx + dy * dy;
          if (d < best) best = d, hit.site = i;
        }
      }
    // After ring r, all buckets within r bucket widths of the point have been seen. With 10 px
    // buckets and a best distance of 14, ring 1 is not enough, because a closer site could lie 11
    // px away, but ring 2 settles it.
    if (hit.site >= 0 && float(r) * bucket_ >= std::sqrt(best)) {
      reach = r;
      break;
    }
  }
  if (hit.site < 0) return hit;
  // The border lies on a bisector with a neighbour no further than twice the
  // nearest distance plus the border width we care about.
  const Vec2 s = sites_[size_t(hit.site)];
  // With the same numbers the limit is 38 px, so r2 = 4. The scan starts over from the centre
  // because the neighbour that forms the border may be in a bucket already visited.
  const float limit = 2.f * std::sqrt(best) + bucket_;
  const int r2 = std::max(reach + 1, int(std::ceil(limit / bucket_)));
  for (int by = cy - r2; by <= cy + r2; ++by)
    for (int bx = cx - r2; bx <= cx + r2; ++bx) {
      if (bx < 0 || by < 0 || bx >= cols_ || by >= rows_) continue;
      for (int i : buckets_[size_t(by) * size_t(cols_) + size_t(bx)]) {
        if (i == hit.site) continue;
        Vec2 o = sites_[size_t(i)];
        float ex = o.x - s.x, ey = o.y - s.y;
        float len = std::sqrt(ex * ex + ey * ey);
        // A site at the same place has no bisector, and dividing by its distance would fail.
        if (len <= 1e-6f) continue;
        float mx = 0.5f * (o.x + s.x), my = 0.5f * (o.y + s.y);
        // Projects the way to the midpoint onto the line between the sites: for sites at x = 0 and
        // 10 and a point at 2, the border is 3 px away.
        float d = ((mx - x) * ex + (my - y) * ey) / len;
        hit.edge_px = std::min(hit.edge_px, d);
      }
    }
  return hit;
}

namespace {

// Keeps the part of a convex polygon where (p - m) . n <= 0.
std::vector<Vec2> clip(const std::vector<Vec2>& poly, Vec2 m, Vec2 n) {
  std::vector<Vec2> out;
  auto side = [&](Vec2 p) { return (p.x - m.x) * n.x + (p.y - m.y) * n.y; };
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float sa = side(a), sb = side(b);
    if (sa <= 0.f) out.push_back(a);
    if ((sa < 0.f) != (sb < 0.f) && sa != sb) {
      // The side values grow linearly along the edge: -1 and 3 put the crossing a quarter of the
      // way from a to b.
      float t = sa / (sa - sb);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  return out;
}

}  // namespace

std::vector<std::vector<Vec2>> voronoi_cells(const std::vector<Vec2>& sites, float w, float h) {
  // Cells keep the order of the sites, so cells[i] belongs to sites[i]; a cell may be empty when
  // its site lies outside the rectangle.
  std::vector<std::vector<Vec2>> cells(sites.size());
  for (size_t i = 0; i < sites.size(); ++i) {
    std::vector<Vec2> poly = {{0.f, 0.f}, {w, 0.f}, {w, h}, {0.f, h}};
    Vec2 s = sites[i];
    // Nearer neighbours cut most, so take them first and stop once the rest are too far.
    std::vector<std::pair<float, size_t>> order;
    for (size_t j = 0; j < sites.size(); ++j)
      if (j != i) {
        float dx = sites[j].x - s.x, dy = sites[j].y - s.y;
        order.push_back({dx * dx + dy * dy, j});
      }
    std::sort(order.begin(), order.end());
    for (auto [d2, j] : order) {
      float far = 0.f;
      for (Vec2 p : poly) far = std::max(far, (p.x - s.x) * (p.x - s.x) + (p.y - s.y) * (p.y - s.y));
      // A bisector lies halfway to the neighbour, so it cannot cut a cell whose farthest corner is
      // nearer than that. Both values are squared, hence the 4: with a corner 10 away, a site 21
      // away gives 441 > 400 and ends the loop. This relies on the sort, and far is measured again
      // as the cell shrinks.
      if (d2 > 4.f * far) break;
      Vec2 o = sites[j];
      // For two sites at the same place the normal is zero and clip returns the polygon whole, so
      // both get the same cell.
      poly = clip(poly, {0.5f * (s.x + o.x), 0.5f * (s.y + o.y)}, {o.x - s.x, o.y - s.y});
      if (poly.empty()) break;
    }
    cells[i] = std::move(poly);
  }
  return cells;
}

}  // namespace paint

#pragma once
// Voronoi cells: the pieces of a stained-glass window.
#include <vector>

#include "core/svg.hpp"

namespace paint {

class SiteIndex {
 public:
  SiteIndex(std::vector<Vec2> sites, float width, float height, float bucket);
  struct Hit {
    int site = -1;
    float edge_px = 1e9f;  // distance to the nearest cell border
  };
  Hit nearest(float x, float y) const;
  const std::vector<Vec2>& sites() const { return sites_; }

 private:
  std::vector<Vec2> sites_;
  std::vector<std::vector<int>> buckets_;
  int cols_ = 1, rows_ = 1;
  float bucket_ = 1.f;
};

// Each site's cell clipped to the rectangle [0,w] x [0,h], as a convex polygon.
std::vector<std::vector<Vec2>> voronoi_cells(const std::vector<Vec2>& sites, float w, float h);

}  // namespace paint

/*
 * Plants trees with random gaps and sizes along a ground profile, then reports how much of a pixel
 * they cover. The constructor files each tree under the 32 px columns it touches, so coverage
 * looks through a single column. After construction nothing changes.
 */
#include "core/trees.hpp"

#include <algorithm>
#include <cmath>

#include "core/color.hpp"
#include "core/rng.hpp"

namespace paint {

TreeLine::TreeLine(const Profile& ground, int width_px, int height_px, uint32_t seed, const TreeStyle& s) {
  Rng rng(seed);
  buckets_.resize(size_t(width_px / kBucket) + 2);
  // Starts and ends one spacing outside the picture so trees can lean in over the borders.
  // spacing_px must be positive, or the loop would not advance.
  for (float x = -s.spacing_px; x < float(width_px) + s.spacing_px; x += s.spacing_px * rng.uniform(0.5f, 1.5f)) {
    if (!rng.chance(s.density)) continue;
    Tree t;
    t.x = x;
    t.height = s.height_px * rng.uniform(0.55f, 1.45f);
    t.half_width = t.height * s.slender * rng.uniform(0.8f, 1.2f);
    t.base = ground.v_at(x) * float(height_px) + t.height * 0.08f;  // the foot sinks into the ground
    t.tiers = rng.uniform(5.f, 9.f);
    t.phase = rng.uniform();
    tallest_ = std::max(tallest_, t.height);
    int id = int(trees_.size());
    trees_.push_back(t);
    // A tree at x = 60 with half-width 6 spans 53 to 67 and goes into columns 1 and 2. Leaving one
    // out would cut the tree at the column border.
    int b0 = std::max(0, int((x - t.half_width - 1.f) / kBucket));
    int b1 = std::min(int(buckets_.size()) - 1, int((x + t.half_width + 1.f) / kBucket));
    for (int b = b0; b <= b1; ++b) buckets_[size_t(b)].push_back(id);
  }
  (void)height_px;
}

float TreeLine::coverage(float x, float y) const {
  int b = int(x / kBucket);
  if (b < 0 || b >= int(buckets_.size())) return 0.f;
  float cov = 0.f;
  for (int id : buckets_[size_t(b)]) {
    const Tree& t = trees_[size_t(id)];
    float f = (t.base - y) / t.height;  // 0 at the foot, 1 at the tip
    if (f > 1.02f || f < -0.5f) continue;
    float taper = std::max(0.f, 1.f - f);
    // Each tier of branches is widest at its bottom, which gives the saw-tooth outline.
    float tier = fract(f * t.tiers + t.phase);
    float branch = 0.62f + 0.38f * (1.f - tier) * (1.f - tier);
    // The extra 0.6 px keeps the tip from thinning to nothing.
    float hw = t.half_width * taper * branch + 0.6f;
    float c = clamp01(hw - std::fabs(x - t.x) + 0.5f) * clamp01((1.f - f) * t.height + 0.5f);
    // Overlapping trees take the larger share, not the sum, so coverage stays within 1.
    cov = std::max(cov, c);
  }
  return cov;
}

}  // namespace paint

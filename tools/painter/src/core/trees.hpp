#pragma once
// A line of pine silhouettes standing on a Profile.
#include <cstdint>
#include <vector>

#include "core/profile.hpp"

namespace paint {

struct TreeStyle {
  float spacing_px = 14.f;   // average gap between trunks
  float height_px = 60.f;    // average height
  float density = 0.8f;      // share of places that hold a tree
  float slender = 0.2f;      // half-width at the foot / height
};

class TreeLine {
 public:
  TreeLine() = default;
  TreeLine(const Profile& ground, int width_px, int height_px, uint32_t seed, const TreeStyle& style);
  // Anti-aliased share of the pixel covered by a tree.
  float coverage(float x, float y) const;
  float tallest() const { return tallest_; }

 private:
  struct Tree {
    float x, base, height, half_width, tiers, phase;
  };
  static constexpr float kBucket = 32.f;
  std::vector<Tree> trees_;
  std::vector<std::vector<int>> buckets_;
  float tallest_ = 0.f;
};

}  // namespace paint

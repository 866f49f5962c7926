/*
 * Checks that LevelRandom repeats its sequence for a given seed, that its integer range includes
 * both ends, and that one seeded run still hashes to a recorded value.
 */
#include "src/rack/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(LevelRandom, SameSeedGivesSameSequence) {
  LevelRandom a, b;
  a.seed(1 * 19391 + 7717);
  b.seed(1 * 19391 + 7717);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next_u32(), b.next_u32());
}

TEST(LevelRandom, IntegerRangeCoversBothBounds) {
  LevelRandom r;
  r.seed(42);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    auto v = r.randi_range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 4);
    seen.insert(v);
  }
  // Since every draw was held to 0 through 4, five distinct values mean both bounds came up.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.randi_range(3, 3), 3);
}

TEST(LevelRandom, PinnedSequence) {
  // Pins the generator itself: a change here changes every level's layout.
  LevelRandom r;
  r.seed(7717 + 19391);
  std::uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < 64; ++i) hash = (hash ^ r.next_u32()) * 1099511628211ull;
  EXPECT_EQ(hash, 10363996275979951616ull);
}

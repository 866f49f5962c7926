// Pins the generator: any change to a table, a position, a colour, the draw
// order or the random sequence changes this hash.
#include <cstdio>

#include "tests/rack/rack_fixture.h"

class RackGolden : public RackFixture {};

TEST_F(RackGolden, LevelsOneToHundred) {
  std::uint64_t hash = rack_test::fnv1a("");
  for (std::int64_t level = 1; level <= 100; ++level) {
    generate(level);
    hash = rack_test::fnv1a("level " + std::to_string(level) + "\n" + rack_test::level_text(*m), hash);
  }
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(hash));
  EXPECT_EQ(hash, 0xa54dbf8e95ccd3d1ull) << "generated levels now hash to " << text;
}

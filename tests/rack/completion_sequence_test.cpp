#include <gtest/gtest.h>

#include "tests/rack/pointer_play_helpers.h"

namespace {

class CompletionSequence : public PlayFixture {};

TEST_F(CompletionSequence, SmokeLevelOne) {
  boot();
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device());
  run_for(1.2);
  EXPECT_TRUE(game->complete_panel->visible);
  EXPECT_EQ(game->money, 772);
}

}  // namespace

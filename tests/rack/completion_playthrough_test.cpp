#include <gtest/gtest.h>

#include "src/core/economy_manager.h"
#include "tests/rack/pointer_play_helpers.h"

// Levels 1 to 60 played through pointer events only, with a few wrong moves
// on the way, against a ledger that applies the settlement rule on its own.
namespace {

class CompletionPlaythrough : public PlayFixture {};

TEST_F(CompletionPlaythrough, LevelsOneToSixtyThroughTapsOnly) {
  boot();
  EconomyManager ledger;
  ledger.cash = Main::CASH_START;
  for (std::int64_t level = 1; level <= 60; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(game->current_level, level);
    ASSERT_FALSE(game->level_completed);
    // level mod 3 wrong moves: a tap on the selected cable's own end.
    const int wrong_moves = static_cast<int>(level % 3);
    for (int i = 0; i < wrong_moves; ++i) {
      std::int64_t cable = cables_on_faulty_device().front();
      ASSERT_TRUE(tap_select_cable(cable));
      std::int64_t own_end = game->cables[cable].a_port_id;
      ASSERT_EQ(game->_pick_port(port_screen(own_end), 46), own_end);
      tap_at(port_screen(own_end));
      ASSERT_EQ(game->message_label->text, "That port is already occupied.  +$10 debt");
      ledger.add_penalty(Main::WRONG_MOVE_DEBT);
      tap_at({90, 360});  // deselect on empty space
    }
    ASSERT_EQ(game->level_penalty, ledger.level_penalty);
    ASSERT_TRUE(free_faulty_device());
    ASSERT_TRUE(pull_faulty_device());
    run_for(1.2);
    ASSERT_TRUE(game->complete_panel->visible);

    engine::Json settled = ledger.complete_level(260 + 12 * level);
    EXPECT_EQ(game->money, settled["cash"]);
    EXPECT_EQ(game->debt_balance, settled["next_debt"]);
    EXPECT_EQ(game->level_penalty, 0);
    EXPECT_EQ(game->highest_level, level + 1);
    ASSERT_TRUE(press("Next Rack"));
  }
  EXPECT_EQ(game->completed_level_ids.size(), 60u);
}

}  // namespace

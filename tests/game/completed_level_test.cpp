// A settled level stays settled across runs: the next start shows it in the
// completed-level state until the player moves on or replays it.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/rack/pointer_play_helpers.h"

namespace {

// Tall enough that the upper devices lie clear of the centred panel.
constexpr engine::Vec2 kPortrait{720, 1280};

class CompletedLevel : public PlayFixture {
 protected:
  void settle_current_level() {
    ASSERT_TRUE(free_faulty_device());
    ASSERT_TRUE(pull_faulty_device());
    run_for(1.3);
    ASSERT_TRUE(game->complete_panel->visible);
    ASSERT_EQ(game->complete_title_label->text, "Rack Restored");
  }
  void quit_and_start_again() {
    tree.reset();
    game.reset();
    boot(1, kPortrait);
  }
  std::size_t entries_for(const char* key) const {
    return static_cast<std::size_t>(
        std::count(game->completed_level_ids.begin(), game->completed_level_ids.end(), engine::Json(key)));
  }
};

TEST_F(CompletedLevel, QuittingAfterSettlingShowsTheSameLevelCompletedAndRestartReplaysIt) {
  boot(1, kPortrait);
  settle_current_level();
  const std::int64_t cash = game->money;
  quit_and_start_again();

  EXPECT_EQ(game->current_level, 1) << "only Next moves the level on";
  EXPECT_TRUE(game->level_completed);
  EXPECT_FALSE(game->rack_root->visible);
  EXPECT_EQ(game->complete_title_label->text, "Rack Already Restored");
  EXPECT_EQ(game->complete_body_label->text,
            "Rack 1 is already complete.\nUse Redo to replay it.\nCash $" + std::to_string(cash));
  EXPECT_EQ(game->message_label->text, "Completed rack. Press Redo to replay it.");
  EXPECT_EQ(game->instruction_label->text,
            "Target: SERVER 04. Tap cables, reroute to glowing free ports, then tap the blinking device.");

  // Taps on the 3D view, clear of the panel, reach nothing while the rack is out of sight.
  std::vector<engine::Vec2> spots;
  for (const DeviceData& d : game->devices) spots.push_back(device_screen(d.id));
  for (const CableData& c : game->cables) spots.push_back(cable_screen(c.id));
  int tapped = 0;
  for (engine::Vec2 p : spots) {
    if (tree->control_at(p / tree->ui_scale()) != nullptr) continue;
    tap_at(p);
    ++tapped;
  }
  ASSERT_GE(tapped, 2) << "every spot lies under the interface";
  EXPECT_EQ(game->selected_cable_id, -1);
  EXPECT_FALSE(game->devices[game->target_device_id].removed);
  EXPECT_EQ(game->message_label->text, "Completed rack. Press Redo to replay it.");

  ASSERT_TRUE(press("Restart"));
  EXPECT_FALSE(game->level_completed);
  EXPECT_TRUE(game->rack_root->visible);
  settle_current_level();
  EXPECT_EQ(entries_for("1"), 1u) << "settling again adds no second entry";
}

}  // namespace

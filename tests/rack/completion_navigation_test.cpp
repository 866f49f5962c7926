#include <gtest/gtest.h>

#include "engine/files/files.h"
#include "tests/rack/pointer_play_helpers.h"

// A level change pressed while the removed level waits on its completion
// timers: the removed level is settled at once, exactly once, and nothing of
// its sequence reaches the new level.
namespace {

struct NavigationRow {
  const char* button;
  double pause;  // seconds after the tap; before and after the 0.42 s reveal
  std::int64_t level_after;
};

class CompletionNavigation : public PlayFixture {};

TEST_F(CompletionNavigation, ALevelChangeDuringThePauseSettlesTheRemovedLevelOnce) {
  const NavigationRow rows[] = {
      {"Next", 0.2, 3}, {"Next", 0.8, 3}, {"Prev", 0.2, 1}, {"Prev", 0.8, 1}, {"Restart", 0.2, 2}, {"Restart", 0.8, 2},
  };
  for (const NavigationRow& row : rows) {
    SCOPED_TRACE(std::string(row.button) + " after " + std::to_string(row.pause) + " s");
    TearDown();
    SetUp();
    start_only();
    game->current_level = 2;
    game->highest_level = 2;
    game->debt_balance = 10;
    frames(1);
    ASSERT_TRUE(free_faulty_device());
    ASSERT_TRUE(pull_faulty_device());
    run_for(row.pause);
    ASSERT_FALSE(game->complete_panel->visible);
    ASSERT_TRUE(press(row.button));

    // Settled as the timers would have: reward in, debt out, level recorded.
    const std::int64_t settled_money = 500 + 284 - 10;
    EXPECT_EQ(game->money, settled_money);
    EXPECT_EQ(game->debt_balance, 5);
    EXPECT_EQ(game->completed_level_ids, engine::Json::array({"2"}));
    EXPECT_EQ(game->highest_level, 3);
    // And the new level has started, untouched.
    EXPECT_EQ(game->current_level, row.level_after);
    EXPECT_FALSE(game->level_completed);
    EXPECT_FALSE(game->complete_panel->visible);
    EXPECT_FALSE(game->completion_pending);

    std::vector<engine::Vec3> device_pos;
    for (const DeviceData& d : game->devices) device_pos.push_back(d.node->position());
    run_for(2.0);
    EXPECT_EQ(game->money, settled_money) << "settled a second time when the timers ran out";
    EXPECT_EQ(game->debt_balance, 5);
    EXPECT_FALSE(game->complete_panel->visible);
    EXPECT_FALSE(game->level_completed);
    for (const DeviceData& d : game->devices) {
      EXPECT_FALSE(d.removed);
      ASSERT_TRUE(d.node) << "the old reveal dropped a device of the new level";
      EXPECT_EQ(d.node->position(), device_pos[d.id]);
    }
    for (const CableData& c : game->cables) {
      ASSERT_TRUE(c.node);
      EXPECT_EQ(c.node->position(), engine::Vec3(0, 0, 0));
    }

    // A second press settles nothing more.
    ASSERT_TRUE(press(row.button));
    EXPECT_EQ(game->money, settled_money);
    EXPECT_EQ(game->completed_level_ids.size(), 1u);
  }
}

TEST_F(CompletionNavigation, TheNewLevelCanBePlayedToItsOwnSettlement) {
  boot();
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device());
  run_for(0.3);
  ASSERT_TRUE(press("Next"));
  ASSERT_EQ(game->current_level, 2);
  ASSERT_EQ(game->money, 772);
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device());
  run_for(1.2);
  EXPECT_TRUE(game->complete_panel->visible);
  EXPECT_EQ(game->money, 772 + 284);
  EXPECT_EQ(game->completed_level_ids, engine::Json::array({"1", "2"}));
  EXPECT_EQ(game->highest_level, 3);
}

TEST_F(CompletionNavigation, TheSettledFiguresReachTheProgressFile) {
  boot();
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device());
  run_for(0.3);
  ASSERT_TRUE(press("Next"));
  auto text = engine::files::read_text(Main::SAVE_PATH);
  ASSERT_TRUE(text);
  engine::Json saved = engine::parse_json(*text);
  EXPECT_EQ(saved["money"], 772);
  EXPECT_EQ(saved["current_level"], 2);
}

}  // namespace

namespace {

TEST_F(CompletionNavigation, ACloudSaveLoadedDuringThePauseReplacesTheLevelBeingSettled) {
  boot();
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device());
  run_for(0.3);
  engine::Json answer = {{"ok", true},
                         {"save", {{"current_level", 4}, {"money", 900}, {"debt_balance", 6},
                                   {"completed_level_ids", engine::Json::array({"1", "2", "3"})}}}};
  game->_wl_apply_cloud_save(answer);
  // The cloud's figures stand as stored: the local level is not settled on top of them.
  EXPECT_EQ(game->current_level, 4);
  EXPECT_EQ(game->money, 900);
  EXPECT_EQ(game->debt_balance, 6);
  EXPECT_FALSE(game->completion_pending);
  run_for(2.0);
  EXPECT_EQ(game->money, 900) << "the old level's timers settled it after the load";
  EXPECT_EQ(game->debt_balance, 6);
  EXPECT_FALSE(game->complete_panel->visible);
  EXPECT_EQ(game->completed_level_ids, engine::Json::array({"1", "2", "3"}));
}

}  // namespace

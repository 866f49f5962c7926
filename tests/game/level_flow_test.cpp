#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace {

const char* kStartMessage = "Find the blinking red device. Reroute its cables, then pull it out.";

class LevelFlow : public GameFixture {};

TEST_F(LevelFlow, FirstStartShowsLevelOneAndTheStartMessageFor2_2Seconds) {
  boot();
  EXPECT_EQ(game->current_level, 1);
  EXPECT_EQ(game->highest_level, 1);
  EXPECT_EQ(game->money, 500);
  EXPECT_EQ(game->debt_balance, 0);
  EXPECT_EQ(game->title_label->text, "Spindrel  \u2022  Level 1");
  ASSERT_TRUE(game->message_label->visible);
  EXPECT_EQ(game->message_label->text, kStartMessage);
  run_for(2.1);
  EXPECT_TRUE(game->message_label->visible);
  run_for(0.15);
  EXPECT_FALSE(game->message_label->visible);
}

TEST_F(LevelFlow, PrevAtLevelOneDoesNothing) {
  boot();
  run_for(2.5);  // let the start message go
  ASSERT_TRUE(press("Prev"));
  EXPECT_EQ(game->current_level, 1);
  EXPECT_FALSE(game->message_label->visible);
}

TEST_F(LevelFlow, NextOnAnUnfinishedFrontierLevelIsRefused) {
  boot();
  ASSERT_TRUE(press("Next"));
  EXPECT_EQ(game->current_level, 1);
  EXPECT_EQ(game->highest_level, 1);
  EXPECT_EQ(game->message_label->text, "Finish this rack first.");
  run_for(1.35);
  EXPECT_TRUE(game->message_label->visible);
  run_for(0.1);
  EXPECT_FALSE(game->message_label->visible);
}

TEST_F(LevelFlow, BelowTheHighestLevelNextMovesOnWithoutFinishing) {
  start_only();
  game->current_level = 3;
  game->highest_level = 3;
  frames(1);
  ASSERT_TRUE(press("Prev"));
  EXPECT_EQ(game->current_level, 2);
  ASSERT_TRUE(press("Next"));
  EXPECT_EQ(game->current_level, 3);
  ASSERT_TRUE(press("Next"));
  EXPECT_EQ(game->current_level, 3) << "level 3 is the unfinished frontier";
  EXPECT_EQ(game->highest_level, 3);
}

TEST_F(LevelFlow, ACompletedLevelShowsTheCompletedStateAndRestartReplaysIt) {
  start_only();
  game->current_level = 2;
  game->highest_level = 2;
  game->money = 640;
  game->completed_level_ids = engine::Json::array({"2"});
  frames(1);
  EXPECT_TRUE(game->level_completed);
  EXPECT_FALSE(game->rack_root->visible);
  ASSERT_TRUE(game->complete_panel->visible);
  EXPECT_EQ(game->complete_title_label->text, "Rack Already Restored");
  EXPECT_EQ(game->complete_body_label->text, "Rack 2 is already complete.\nUse Redo to replay it.\nCash $640");
  EXPECT_EQ(game->message_label->text, "Completed rack. Press Redo to replay it.");
  run_for(1.75);
  EXPECT_TRUE(game->message_label->visible);
  run_for(0.1);
  EXPECT_FALSE(game->message_label->visible);

  ASSERT_TRUE(press("Restart"));
  EXPECT_FALSE(game->level_completed);
  EXPECT_TRUE(game->rack_root->visible);
  EXPECT_FALSE(game->complete_panel->visible);
  EXPECT_EQ(game->message_label->text, kStartMessage);
  EXPECT_EQ(game->money, 640);
}

TEST_F(LevelFlow, NextIsAcceptedOnACompletedLevelAndRaisesTheHighestLevel) {
  start_only();
  game->completed_level_ids = engine::Json::array({"1"});
  frames(1);
  ASSERT_TRUE(game->level_completed);
  ASSERT_TRUE(press("Next"));
  EXPECT_EQ(game->current_level, 2);
  EXPECT_EQ(game->highest_level, 2);
  EXPECT_FALSE(game->level_completed);
}

TEST_F(LevelFlow, CompletedEntriesCountAsTextsAndNumbersAlike) {
  boot();
  struct Case {
    engine::Json list;
    bool level_three_completed;
  } cases[] = {
      {engine::Json::array({"3"}), true},
      {engine::Json::array({3}), true},
      {engine::Json::array({3.0}), true},
      {engine::Json::array({"03"}), true},
      {engine::Json::array({"13", 4, "x"}), false},
      {engine::Json::array({nullptr, engine::Json::object()}), false},
  };
  for (const auto& c : cases) {
    game->completed_level_ids = c.list;
    EXPECT_EQ(game->_is_level_completed(3), c.level_three_completed) << c.list.dump();
  }
}

TEST_F(LevelFlow, MarkingTwiceAddsOneTextEntry) {
  boot();
  game->completed_level_ids = engine::Json::array({3});
  game->_mark_level_completed(3);
  game->_mark_level_completed(7);
  game->_mark_level_completed(7);
  EXPECT_EQ(game->completed_level_ids, engine::Json::array({3, "7"}));
}

TEST_F(LevelFlow, ANewMessageReplacesTheOldOneWithItsOwnDuration) {
  boot();
  game->_show_message("first", 5.0);
  game->_show_message("second", 0.5);
  EXPECT_EQ(game->message_label->text, "second");
  run_for(0.45);
  EXPECT_TRUE(game->message_label->visible);
  run_for(0.1);
  EXPECT_FALSE(game->message_label->visible);
}

TEST_F(LevelFlow, AMessageWithoutDurationStaysUntilReplaced) {
  boot();
  game->_show_message("stays", 0.0);
  run_for(10.0, 0.5);
  EXPECT_TRUE(game->message_label->visible);
}

TEST_F(LevelFlow, MessagesBeforeTheInterfaceExistAreDropped) {
  auto lone = engine::make_node<Main>();
  lone->_show_message("nobody hears this", 1.0);
  EXPECT_EQ(lone->message_timer, 0.0);
}

}  // namespace

/*
 * Plays through level changes, completion, messages and rack clearing, mostly by pressing buttons
 * and running simulated time. A test either calls boot and starts from the game's defaults, or
 * calls start_only, writes its own values into game and then runs one frame, after which the level
 * reflects them. Message timing is checked in pairs, once shortly before the text should vanish
 * and once shortly after. Some tests call the game's underscore methods directly to reach a rule
 * without the interface.
 */
#include <gtest/gtest.h>

#include "tests/rack/rack_fixture.h"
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
  // The start message has already run out, so a visible label here would mean Prev had shown one
  // of its own.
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

// Completion matters only at the highest level reached. From 2 with a highest level of 3, Next
// moves on at once; from 3 it is refused and both numbers stay at 3.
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

// Entries count by numeric value, so 3, 3.0, "3" and "03" stand for level 3, while "13" is no
// partial match. Text that is not a number, null and objects are passed over without failing.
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
  // The number 3 already counts, so nothing is added. The first 7 is appended as text and the
  // second call finds it, which leaves [3, "7"].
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
  // Had the 5 seconds of the first message survived, the label would still be visible after 0.55
  // seconds.
  run_for(0.45);
  EXPECT_TRUE(game->message_label->visible);
  run_for(0.1);
  EXPECT_FALSE(game->message_label->visible);
}

TEST_F(LevelFlow, AMessageWithoutDurationStaysUntilReplaced) {
  boot();
  // A duration of 0 means no countdown rather than an immediate end.
  game->_show_message("stays", 0.0);
  run_for(10.0, 0.5);
  EXPECT_TRUE(game->message_label->visible);
}

TEST_F(LevelFlow, MessagesBeforeTheInterfaceExistAreDropped) {
  // A node made without boot has no interface, and the dropped message must not start the timer
  // either.
  auto lone = engine::make_node<Main>();
  lone->_show_message("nobody hears this", 1.0);
  EXPECT_EQ(lone->message_timer, 0.0);
}

TEST_F(LevelFlow, RestartOnAnUnfinishedLevelKeepsTheLayoutCashAndCarriedDebt) {
  start_only();
  game->current_level = 9;
  game->highest_level = 9;
  frames(1);
  // Taken before the state is disturbed, so the comparison after Restart shows that the level is
  // built the same way again.
  const std::string layout = rack_test::level_text(*game);
  game->money = 480;
  game->debt_balance = 15;
  // Restart wipes this penalty, while the debt of 15 set above it stays.
  game->level_penalty = 30;
  game->_select_cable(0);
  ASSERT_EQ(game->selected_cable_id, 0);
  game->complete_panel->visible = true;
  game->_show_message("a wrong move", 30.0);
  game->rack_root->set_rotation_degrees({0, 40, 0});

  ASSERT_TRUE(press("Restart"));
  EXPECT_EQ(game->current_level, 9);
  EXPECT_EQ(rack_test::level_text(*game), layout);
  EXPECT_EQ(game->level_penalty, 0);
  EXPECT_EQ(game->debt_balance, 15);
  EXPECT_EQ(game->money, 480);
  EXPECT_EQ(game->selected_cable_id, -1);
  EXPECT_TRUE(game->highlighted_port_ids.empty());
  EXPECT_FALSE(game->complete_panel->visible);
  EXPECT_EQ(game->message_label->text, kStartMessage);
  // Restart sets a fresh 2.2 seconds and the press spends one frame of 1/60, leaving about 2.183
  // instead of nearly 30.
  EXPECT_NEAR(game->message_timer, 2.2 - 1.0 / 60.0, 1e-6) << "the old countdown is gone";
  EXPECT_NEAR(game->rack_root->rotation_degrees().y, -5.0f, 1e-4);
  EXPECT_EQ(game->money_label->text,
            "Cash $480  \u2022  Reward +$368  \u2022  Debt -$15  \u2022  Next $7");
}

TEST_F(LevelFlow, ClearingTheRackLeavesOnlyAFreshCableRoot) {
  boot();
  // Kept only to compare addresses; it is not dereferenced after the clearing.
  engine::Node* old_cables = game->cable_root.get();
  game->rack_root->visible = false;  // as in the completed-level state
  game->rack_root->set_rotation_degrees({0, 30, 0});
  game->_clear_rack();
  EXPECT_TRUE(game->rack_root->visible);
  EXPECT_TRUE(game->devices.empty());
  EXPECT_TRUE(game->ports.empty());
  EXPECT_TRUE(game->cables.empty());
  EXPECT_EQ(game->target_device_id, -1);
  ASSERT_TRUE(game->cable_root.valid());
  EXPECT_NE(game->cable_root.get(), old_cables);
  EXPECT_EQ(game->cable_root->parent(), game->rack_root.get());
  // Inside a running tree freed nodes leave their parent later, so a frame has to pass before the
  // children are compared.
  frames(1);
  EXPECT_EQ(rack_test::child_names(game->rack_root.get()), std::vector<std::string>{"Cables"});
  // The handle must still point at the new root once the old one is gone.
  EXPECT_TRUE(game->cable_root.valid());
  // The pose is the generator's to reset, not the clearing's.
  EXPECT_NEAR(game->rack_root->rotation_degrees().y, 30.0f, 1e-4);
}

TEST(LevelFlowOutsideATree, ClearingTheRackFreesEveryChildAtOnce) {
  // Outside a running tree a freed node leaves its parent immediately; every
  // child must still go, not every other one.
  auto m = engine::make_node<Main>();
  m->_build_world();
  m->_generate_level(7);
  // With a single child, a loop that skips every other one would go unnoticed; more than five make
  // it show.
  ASSERT_GT(m->rack_root->children().size(), 5u);
  m->_clear_rack();
  EXPECT_EQ(rack_test::child_names(m->rack_root.get()), std::vector<std::string>{"Cables"});
  EXPECT_EQ(m->cable_root->parent(), m->rack_root.get());
}

}  // namespace

/*
 * Plays racks with simulated taps, then steps time in small frames to check what follows once the
 * faulty unit is pulled. The unit drops first, the reveal lets cables and devices fall from 0.42
 * s, and the settlement and its panel arrive together about 1.17 s after the tap. The faulty
 * device has to be freed of its cables before it can be pulled, and most tests then run 1.2 s
 * before they read any settled figure. The remaining cases cover the debt arithmetic, the highest
 * level, the pulsing light and the random draws of the reveal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/rack/pointer_play_helpers.h"

namespace {

using engine::Vec3;

class CompletionSequence : public PlayFixture {
 protected:
  // The numbers are written between `start_only()` and the first frame, so no frame has run with
  // the old ones.
  void start_at(std::int64_t level, std::int64_t highest) {
    start_only();
    game->current_level = level;
    game->highest_level = highest;
    frames(1);
  }
  bool is_rail(const std::string& name) {
    return name == "LeftRail" || name == "RightRail" || name == "TopRail" || name == "BottomRail";
  }
};

TEST_F(CompletionSequence, TheUnitDropsTheRackFallsAwayAndThePanelOpens117SecondsAfterTheTap) {
  boot();
  ASSERT_TRUE(free_faulty_device());
  DeviceData& faulty = game->devices[game->target_device_id];
  // Handles are taken while the unit still exists, since the test later has to see that it and its
  // light are gone.
  engine::Handle<engine::Node3D> unit = faulty.node;
  engine::Handle<engine::MeshInstance3D> light = faulty.fault_light;
  Vec3 unit_p0 = unit->position();
  std::vector<engine::Handle<engine::Node3D>> cable_holders, device_holders;
  for (const DeviceData& d : game->devices) {
    // The faulty unit is left out because it drops on its own, earlier schedule.
    if (d.id != faulty.id) device_holders.push_back(d.node);
  }
  // The point is found while the rack is intact and used later, during the drop, to show that a
  // tap which would normally select this cable is ignored.
  auto on_cable = cable_tap_point(0);
  ASSERT_TRUE(on_cable);

  ASSERT_TRUE(pull_faulty_device(0.01));
  EXPECT_TRUE(faulty.removed);
  EXPECT_EQ(game->selected_cable_id, -1);
  EXPECT_EQ(game->message_label->text, "Faulty unit removed. Image revealed.");
  EXPECT_EQ(game->money, 500) << "nothing is settled yet";
  // The start of the sequence rebuilt the cables in their own looks.
  for (const CableData& c : game->cables) {
    EXPECT_FALSE(c.selected);
    // The holders can only be collected after the pull: the rebuild replaced the earlier ones, and
    // handles to those would already be empty.
    cable_holders.push_back(c.node);
  }

  // The pull itself ran one frame of 0.01 s, so the clock starts there and not at zero.
  double elapsed = 0.01;
  auto until = [&](double t) {
    // The small margin absorbs the rounding of repeated additions of 0.01, which could otherwise
    // run one frame too many.
    while (elapsed < t - 1e-9) {
      frames(1, 0.01);
      elapsed += 0.01;
    }
  };
  until(0.22);
  ASSERT_TRUE(unit);
  // 0.22 s is 0.4 of the 0.55 s drop. The motion is linear, so the unit is 0.5 lower, 0.22 nearer
  // and rolled by 7.2 degrees.
  EXPECT_NEAR(unit->position().y - unit_p0.y, -1.25f * 0.4f, 0.01f);
  EXPECT_NEAR(unit->position().z - unit_p0.z, 0.55f * 0.4f, 0.01f);
  EXPECT_NEAR(unit->rotation_degrees().z, 18.0f * 0.4f, 0.1f);
  // The light keeps pulsing while the unit drops.
  double pulse = (std::sin(game->fault_blink_time * 6.5) + 1.0) * 0.5;
  EXPECT_NEAR(light->scale(), 0.85 + pulse * 0.55, 1e-5);
  // Taps on the rack do nothing now.
  tap_at(*on_cable, 0.01);
  // `tap_at` ran a frame of its own that `until` did not see, so it is added by hand to keep the
  // later times exact.
  elapsed += 0.01;
  EXPECT_EQ(game->selected_cable_id, -1);

  until(0.41);
  for (auto& h : cable_holders) {
    ASSERT_TRUE(h);
    EXPECT_EQ(h->position(), Vec3(0, 0, 0)) << "cables wait for the reveal";
  }
  for (std::size_t i = 0; i < device_holders.size(); ++i) ASSERT_TRUE(device_holders[i]);
  until(0.45);
  for (auto& h : cable_holders) EXPECT_LT(h->position().y, 0.0f) << "cables fall from 0.42 s";
  // Each check for a freed node stands about 0.02 s past the end of its motion: 0.55 here, 0.42 +
  // 0.55 = 0.97 for the cables and 0.42 + 0.7 = 1.12 for the devices.
  until(0.57);
  EXPECT_FALSE(unit) << "the unit is freed with its light after its 0.55 s drop";
  EXPECT_FALSE(light);
  until(0.99);
  for (auto& h : cable_holders) EXPECT_FALSE(h) << "cables are freed after their 0.55 s fall";
  for (auto& h : device_holders) EXPECT_TRUE(h);
  until(1.14);
  for (auto& h : device_holders) EXPECT_FALSE(h) << "devices are freed after their 0.7 s fall";
  // Only the rails and the empty cable root stay on the rack.
  for (const auto& child : game->rack_root->children()) {
    EXPECT_TRUE(is_rail(child->name) || (child->name == "Cables" && child->children().empty())) << child->name;
  }

  // The checks at 1.16 and 1.18 enclose the moment of settlement. Money and panel change together,
  // and 500 + 272 gives 772.
  until(1.16);
  EXPECT_FALSE(game->complete_panel->visible);
  EXPECT_EQ(game->money, 500);
  until(1.18);
  EXPECT_TRUE(game->complete_panel->visible);
  EXPECT_EQ(game->money, 772);
  EXPECT_EQ(game->complete_title_label->text, "Rack Restored");
  EXPECT_TRUE(game->message_label->visible) << "the 1.3 s message outlasts the panel's opening";
  until(1.32);
  EXPECT_FALSE(game->message_label->visible);
}

TEST_F(CompletionSequence, TheFaultLightPulsesBetweenScale085And140) {
  boot();
  auto* light = game->devices[game->target_device_id].fault_light.get();
  ASSERT_TRUE(light);
  // Both start outside the possible range, so the first frame replaces them.
  double lo = 9, hi = -9;
  for (int i = 0; i < 120; ++i) {
    frames(1, 1.0 / 120.0);
    // The sine is mapped from -1..1 to 0..1, which puts the scale between 0.85 and 1.40. Using the
    // game's own blink time keeps the expectation independent of when the clock started.
    double pulse = (std::sin(game->fault_blink_time * 6.5) + 1.0) * 0.5;
    EXPECT_NEAR(light->scale(), 0.85 + pulse * 0.55, 1e-5);
    EXPECT_NEAR(light->material->emission_energy, 0.65 + pulse * 2.8, 1e-4);
    lo = std::min<double>(lo, light->scale());
    hi = std::max<double>(hi, light->scale());
  }
  // One period is 2 pi / 6.5 = 0.97 s, so a second of frames sweeps the range.
  EXPECT_NEAR(lo, 0.85, 0.01);
  EXPECT_NEAR(hi, 1.40, 0.01);
  // The other lights stay steady.
  auto* holder = game->devices[game->target_device_id].node.get();
  for (const auto& child : holder->children()) {
    // `rfind` with position 0 matches only at the start of the name, so this is a prefix test.
    if (child->name.rfind("StatusLED_", 0) == 0) {
      EXPECT_FLOAT_EQ(static_cast<engine::Node3D*>(child.get())->scale(), 1.0f);
    }
  }
}

TEST_F(CompletionSequence, WorkedExampleLevelOneWith35OfPenaltiesThenACleanLevelTwo) {
  boot();
  ASSERT_TRUE(tap_select_cable(0));
  // Port 9 already carries cable 1 on level one, so moving cable 0 there is refused and charged.
  tap_at(port_screen(9));  // occupied: 10
  tap_at({90, 360});       // deselect
  // 0.44 of the width is about 1.91 right of the centre, well past the outermost ports at about
  // 1.20. The tap therefore lands on the device and not on a port.
  auto patch_spot = automation::rack_point_on_screen(
      *game, game->devices[0].pos + Vec3(game->devices[0].size.x * 0.44f, 0, 0.16f));
  ASSERT_TRUE(patch_spot);
  tap_at(*patch_spot);  // a good device pulled: 25
  ASSERT_EQ(game->level_penalty, 35);
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device());
  run_for(1.2);
  ASSERT_TRUE(game->complete_panel->visible);
  // The penalties are charged in full, 500 + 272 - 35 = 737, and half of them is carried on,
  // rounded down from 17.5 to 17.
  EXPECT_EQ(game->complete_body_label->text, "Reward +$272\nDebt charged -$35\nNext rack debt $17\nCash $737");
  EXPECT_EQ(game->money, 737);
  EXPECT_EQ(game->debt_balance, 17);
  EXPECT_EQ(game->level_penalty, 0);
  EXPECT_EQ(game->highest_level, 2);
  EXPECT_EQ(game->completed_level_ids, engine::Json::array({"1"}));
  // The label already shows the following step, 17 halved and rounded down to 8.
  EXPECT_NE(game->money_label->text.find("Debt -$17  \u2022  Next $8"), std::string::npos) << game->money_label->text;

  ASSERT_TRUE(press("Next Rack"));
  ASSERT_EQ(game->current_level, 2);
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device());
  run_for(1.2);
  // A level without penalties still pays the debt carried into it, giving 1004, and passes on half
  // of that.
  EXPECT_EQ(game->money, 737 + 284 - 17);
  EXPECT_EQ(game->debt_balance, 8);
  EXPECT_EQ(game->complete_body_label->text, "Reward +$284\nDebt charged -$17\nNext rack debt $8\nCash $1004");
}

TEST_F(CompletionSequence, ANegativeDebtDueOfMinusThreeCarriesMinusTwo) {
  start_only();
  game->debt_balance = -3;  // only edited saved data brings this
  frames(1);
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device());
  run_for(1.2);
  // Halving rounds towards minus infinity, not towards zero: -1.5 becomes -2. Plain integer
  // division would give -1.
  EXPECT_EQ(game->debt_balance, -2);
  // Charging a negative debt adds to the cash. In the text, the minus before the dollar sign is
  // fixed and the number brings its own.
  EXPECT_EQ(game->money, 500 + 272 + 3);
  EXPECT_EQ(game->complete_body_label->text, "Reward +$272\nDebt charged -$-3\nNext rack debt $-2\nCash $775");
}

TEST_F(CompletionSequence, OnlyTheFrontierRaisesTheHighestLevel) {
  struct Row {
    std::int64_t level, highest, expected;
  };
  // Finishing level 1 of 1 opens 2 and finishing 4 of 4 opens 5, while replaying level 3 with 5
  // already open changes nothing.
  for (const Row& r : {Row{1, 1, 2}, Row{3, 5, 5}, Row{4, 4, 5}}) {
    SCOPED_TRACE("level " + std::to_string(r.level) + " with highest " + std::to_string(r.highest));
    // The framework prepares the fixture once per test, so each row renews it by hand to start
    // from a new game.
    TearDown();
    SetUp();
    start_at(r.level, r.highest);
    ASSERT_TRUE(free_faulty_device());
    ASSERT_TRUE(pull_faulty_device());
    run_for(1.2);
    ASSERT_TRUE(game->complete_panel->visible);
    EXPECT_EQ(game->highest_level, r.expected);
    EXPECT_EQ(game->current_level, r.level) << "only Next moves on";
  }
}

TEST_F(CompletionSequence, AGoodDevicePulledEarlierTakesNoDrawsInTheReveal) {
  boot();
  auto patch_spot = automation::rack_point_on_screen(
      *game, game->devices[0].pos + Vec3(game->devices[0].size.x * 0.44f, 0, 0.16f));
  ASSERT_TRUE(patch_spot);
  tap_at(*patch_spot);
  ASSERT_TRUE(game->devices[0].removed);
  ASSERT_TRUE(free_faulty_device());
  ASSERT_TRUE(pull_faulty_device(0.01));
  // This is a copy, so drawing from it predicts the reveal without disturbing the game's own
  // sequence.
  LevelRandom expected = game->rng;  // nothing draws before the reveal
  // Devices 1, 2 and 3 remain (0 was pulled, 4 is the faulty unit): an offset
  // and a roll each, in list order.
  std::vector<double> offsets;
  // The roll is drawn and dropped, because skipping it would shift each offset after it.
  // `offsets[0]` belongs to device 1 and `offsets[2]` to device 3.
  for (int i = 0; i < 3; ++i) {
    offsets.push_back(expected.randf_range(-0.45, 0.45));
    expected.randf_range(-25.0, 25.0);
  }
  Vec3 switch_p0 = game->devices[1].node->position();
  Vec3 storage_p0 = game->devices[3].node->position();
  frames(41, 0.01);  // to 0.42 s: the reveal starts
  LevelRandom after = game->rng;
  // Two generators that return the same next number have made the same number of draws.
  EXPECT_EQ(after.next_u32(), expected.next_u32()) << "the reveal took other than six draws";
  // The holders have to be read before 0.7 s, when they are freed. At an even pace at most 0.45 /
  // 70, about 0.006, of the offset is still missing, which is inside the 0.01 tolerance.
  frames(69, 0.01);  // 0.69 of the 0.7 s fall: the holders are nearly at their offsets
  auto* sw = game->devices[1].node.get();
  auto* st = game->devices[3].node.get();
  ASSERT_TRUE(sw && st);
  EXPECT_NEAR(sw->position().x - switch_p0.x, offsets[0], 0.01);
  EXPECT_NEAR(st->position().x - storage_p0.x, offsets[2], 0.01);
}

}  // namespace

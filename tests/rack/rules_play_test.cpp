/*
 * Plays the cable and device rules through screen taps on a started game, then reads the outcome
 * from the game's records, node positions, port materials and labels. A test starts a level,
 * selects a cable by tapping it, and taps a port or a device face, so picking, rules and feedback
 * run together. Time moves only when a helper runs frames, which lets message lifetimes and
 * animations be sampled at chosen moments. Port and device ids are used directly as indexes into
 * the records, and the ids written out belong to the layout of the level named in that test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/rack/pointer_play_helpers.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Expected port colours, compared exactly, so a change of the game's port looks has to be repeated
// here digit for digit.
const engine::Color kLit{0.12f, 0.95f, 0.45f, 1.0f};
const engine::Color kOccupied{0.12f, 0.16f, 0.2f, 1.0f};
const engine::Color kFree{0.02f, 0.025f, 0.035f, 1.0f};

// The helpers are public because the lambdas of the debt table call them through a RulesPlay
// reference, which protected access would refuse.
class RulesPlay : public PlayFixture {
 public:
  // The level numbers are written after start_only and before the next frame; the tests rely on
  // finding the chosen level's records once this returns. Both fields get the same number, so the
  // current level is not beyond the highest one.
  void start_at(std::int64_t level) {
    start_only();
    game->current_level = level;
    game->highest_level = level;
    frames(1);
    run_for(2.5);  // let the start message go
  }
  // A spot on the device's face beside its ports (toward its right end) that
  // no port or cable reaches, so a tap there is taken by the device even with
  // a cable selected.
  Vec2 device_side_spot(std::int64_t id) {
    const DeviceData& d = game->devices[id];
    // The offset is a share of the device's size, measured from its centre: at a width of 4.35 the
    // spot lies 1.914 to the right, inside the half width of 2.175.
    auto p = automation::rack_point_on_screen(*game, d.pos + Vec3(d.size.x * 0.44f, d.size.y * 0.2f, 0.16f));
    EXPECT_TRUE(p);
    EXPECT_LT(game->_pick_port(*p, 46), 0);
    EXPECT_LT(game->_pick_cable(*p, 44), 0);
    return p.value_or(Vec2(-1000, -1000));
  }
  // Returns the id of the first match in record order, or -1 when nothing matches; test for that
  // before asking for a screen position.
  std::int64_t first_port(std::function<bool(const PortData&)> pred) {
    for (const PortData& p : game->ports) {
      if (pred(p)) return p.id;
    }
    return -1;
  }
};

TEST_F(RulesPlay, SelectingLightsEveryFreePortOfTheCablesKindAndDeselectingPutsThemOut) {
  start_at(7);  // network and power ports both exist from level 7
  std::int64_t network_cable = -1;
  for (const CableData& c : game->cables) {
    // A cable qualifies only if it has a point to tap, because the test must select it the way a
    // player does.
    if (c.kind == "network" && cable_tap_point(c.id)) {
      network_cable = c.id;
      break;
    }
  }
  ASSERT_GE(network_cable, 0);
  ASSERT_TRUE(tap_select_cable(network_cable));
  EXPECT_EQ(game->message_label->text, "Cable selected. Tap a glowing free port to reroute one end.");
  // Collected in record order, so the comparison below pins the order of the highlighted ids as
  // well as their set.
  std::vector<std::int64_t> expected;
  for (const PortData& p : game->ports) {
    if (p.connected_cable_id < 0 && p.kind == "network") expected.push_back(p.id);
  }
  EXPECT_EQ(game->highlighted_port_ids, expected);
  for (const PortData& p : game->ports) {
    const engine::Material& m = *p.material;
    if (p.connected_cable_id >= 0) {
      EXPECT_EQ(m.albedo, kOccupied) << p.id;
      EXPECT_FALSE(m.emission_enabled);
    } else if (p.kind == "network") {
      EXPECT_EQ(m.albedo, kLit) << p.id;
      EXPECT_TRUE(m.emission_enabled);
      EXPECT_EQ(m.emission, kLit);
      EXPECT_FLOAT_EQ(m.emission_energy, 0.65f);
    } else {
      EXPECT_EQ(m.albedo, kFree) << "a free power port is never lit for a network cable: " << p.id;
    }
  }
  // Only the selected cable is drawn white.
  for (const CableData& c : game->cables) {
    ASSERT_TRUE(c.node);
    auto* seg = dynamic_cast<engine::MeshInstance3D*>(c.node->children().front().get());
    ASSERT_TRUE(seg);
    // Compares two truth values: the selected cable must be white and, just as strictly, the
    // others must not be.
    EXPECT_EQ(seg->material->albedo == engine::Color(1, 1, 1, 1), c.id == network_cable) << c.id;
  }

  tap_at({90, 360});  // empty space
  EXPECT_TRUE(game->highlighted_port_ids.empty());
  for (const PortData& p : game->ports) {
    EXPECT_EQ(p.material->albedo, p.connected_cable_id >= 0 ? kOccupied : kFree) << p.id;
    EXPECT_FALSE(p.material->emission_enabled);
    EXPECT_FLOAT_EQ(p.material->emission_energy, 0.0f);
  }
}

// Port 12 is on the switch that already holds end a. The b end sits on the faulty device, so it is
// the one that moves, and both ends finish on the switch.
TEST_F(RulesPlay, ATargetConnectionMovedOntoTheCoreSwitchMovesItsFaultyEndForFree) {
  start_at(1);
  // Cable 0 runs from the core switch (port 8) to SERVER 04 (port 22).
  ASSERT_EQ(game->cables[0].a_port_id, 8);
  ASSERT_EQ(game->cables[0].b_port_id, 22);
  ASSERT_EQ(game->ports[12].connected_cable_id, -1);
  ASSERT_TRUE(tap_select_cable(0));
  tap_at(port_screen(12));
  EXPECT_EQ(game->cables[0].a_port_id, 8);
  EXPECT_EQ(game->cables[0].b_port_id, 12);
  // Cable and port records point at each other, so a move has to update three places: the cable's
  // end, the new port and the port left behind.
  EXPECT_EQ(game->ports[12].connected_cable_id, 0);
  EXPECT_EQ(game->ports[22].connected_cable_id, -1);
  EXPECT_EQ(game->selected_cable_id, -1);
  EXPECT_FALSE(game->cables[0].selected);
  EXPECT_EQ(game->level_penalty, 0);
  EXPECT_EQ(game->message_label->text, "Cable rerouted. Free the faulty device, then pull it out.");
  // Still shown after 1.55 s and gone 0.1 s later: the two samples bracket the message's lifetime
  // without depending on the exact frame.
  run_for(1.55);
  EXPECT_TRUE(game->message_label->visible);
  run_for(0.1);
  EXPECT_FALSE(game->message_label->visible);

  // A cable may be moved onto the freed port of the faulty device, for free.
  ASSERT_TRUE(tap_select_cable(2));
  tap_at(port_screen(22));
  const CableData& c2 = game->cables[2];
  // Which end lands on port 22 is left open here; the choice of end has its own table in the
  // endpoint tests.
  EXPECT_TRUE(c2.a_port_id == 22 || c2.b_port_id == 22);
  EXPECT_EQ(game->ports[22].connected_cable_id, 2);
  EXPECT_EQ(game->level_penalty, 0);
}

// One refused or costly move: the level it needs, the taps that make it, and the exact message and
// debt expected afterwards.
struct DebtRow {
  const char* story;
  std::int64_t level;
  // Sets up the move and makes it through taps; returns false when the level does not allow it.
  std::function<bool(RulesPlay&)> act;
  std::string message;
  std::int64_t amount;
};

TEST_F(RulesPlay, EveryWrongMoveIsChargedWithItsReasonAndAmount) {
  // Selects the first network cable that can be tapped and reports false if there is none, so a
  // row fails instead of testing without a selection.
  auto select_network = [](RulesPlay& t) {
    for (const CableData& c : t.game->cables) {
      if (c.kind == "network" && t.cable_tap_point(c.id)) return t.tap_select_cable(c.id);
    }
    return false;
  };
  const DebtRow rows[] = {
      {"an occupied port, the selected cable's own end", 1,
       [](RulesPlay& t) {
         if (!t.tap_select_cable(0)) return false;
         t.tap_at(t.port_screen(t.game->cables[0].a_port_id));
         return true;
       },
       "That port is already occupied.  +$10 debt", 10},
      {"an occupied port of the other kind is refused as occupied", 9,
       [&](RulesPlay& t) {
         // This tap breaks two rules at once, occupied and wrong kind; the expected message shows
         // that occupancy is checked first.
         if (!select_network(t)) return false;
         std::int64_t p = t.first_port([](const PortData& p) { return p.kind == "power" && p.connected_cable_id >= 0; });
         if (p < 0) return false;
         t.tap_at(t.port_screen(p));
         return true;
       },
       "That port is already occupied.  +$10 debt", 10},
      {"a free port of the other kind", 7,
       [&](RulesPlay& t) {
         if (!select_network(t)) return false;
         std::int64_t p = t.first_port([](const PortData& p) { return p.kind == "power" && p.connected_cable_id < 0; });
         if (p < 0) return false;
         t.tap_at(t.port_screen(p));
         return true;
       },
       "Wrong port type. Network and power do not mix.  +$10 debt", 10},
      {"a cable whose end has no port record", 1,
       [](RulesPlay& t) {
         // Only damaged records get here: the move has no end to choose.
         if (!t.tap_select_cable(2)) return false;
         // Port 12 is free and of the right kind, so neither of the earlier refusals can answer
         // before the missing end is noticed.
         t.game->cables[2].a_port_id = 999;
         t.tap_at(t.port_screen(12));
         return true;
       },
       "That cable cannot be moved there.  +$10 debt", 10},
      {"pulling at a device that still has cables", 1,
       [](RulesPlay& t) {
         if (!t.tap_select_cable(2)) return false;
         t.tap_at(t.device_side_spot(t.game->target_device_id));
         return true;
       },
       "SERVER 04 still has 2 cable(s). Reroute first.  +$10 debt", 10},
      {"pulling out a good device without cables", 1,
       [](RulesPlay& t) {
         if (!t.tap_select_cable(2)) return false;
         t.tap_at(t.device_side_spot(0));  // the patch panel has no cable on level 1
         return t.game->devices[0].removed;
       },
       "You removed good equipment. -$25 debt.  +$25 debt", 25},
  };
  for (const DebtRow& row : rows) {
    SCOPED_TRACE(row.story);
    // Restarts the whole game for each row, so debts do not add up and the damaged cable record of
    // one row cannot reach the next. Ending on SetUp leaves a live game for the framework's own
    // TearDown.
    TearDown();
    SetUp();
    start_at(row.level);
    ASSERT_TRUE(row.act(*this));
    // Every act selected a cable first; no refusal drops it.
    EXPECT_GE(game->selected_cable_id, 0);
    EXPECT_EQ(game->level_penalty, row.amount);
    EXPECT_EQ(game->message_label->text, row.message);
    // The trailing space ends the number, so an expected 10 does not match a label that shows 100.
    EXPECT_NE(game->money_label->text.find("Debt -$" + std::to_string(row.amount) + " "), std::string::npos)
        << game->money_label->text;
    run_for(1.75);
    EXPECT_TRUE(game->message_label->visible);
    run_for(0.1);
    EXPECT_FALSE(game->message_label->visible) << "debt messages last 1.8 s";
  }
}

TEST_F(RulesPlay, ARefusedMoveLeavesCablesPortsAndLooksAlone) {
  start_at(1);
  ASSERT_TRUE(tap_select_cable(0));
  // These are copies, taken before the tap, so the old values survive whatever the move does to
  // the game's own lists.
  auto cables_before = game->cables;
  auto lit_before = game->highlighted_port_ids;
  tap_at(port_screen(9));  // end a of cable 1
  ASSERT_EQ(game->level_penalty, 10);
  for (std::size_t i = 0; i < cables_before.size(); ++i) {
    EXPECT_EQ(game->cables[i].a_port_id, cables_before[i].a_port_id);
    EXPECT_EQ(game->cables[i].b_port_id, cables_before[i].b_port_id);
  }
  EXPECT_EQ(game->highlighted_port_ids, lit_before);
  EXPECT_EQ(game->ports[12].material->albedo, kLit);
  // Moves cost nothing, however many.
  tap_at(port_screen(12));
  // A completed move drops the selection, so the cable has to be tapped again before its second
  // move.
  ASSERT_TRUE(tap_select_cable(0));
  tap_at(port_screen(13));
  // The 10 is still the debt of the refused tap; the two moves after it added nothing.
  EXPECT_EQ(game->level_penalty, 10);
}

TEST_F(RulesPlay, ADeviceWithCablesWobblesAndIsBackInPlaceAfterFifteenHundredths) {
  start_at(1);
  DeviceData& dev = game->devices[game->target_device_id];
  Vec3 p0 = dev.node->position();
  tap_at(device_side_spot(dev.id), 0.01);
  // Three 0.05 s legs: out to +0.07, across to -0.07, back home. The tap's
  // own frame is the first 0.01 s.
  struct Check {
    double elapsed;
    float dx;
  };
  // Each leg is linear. At 0.07 s the device is 0.02 s into the 0.05 s crossing: 0.07 - 0.14 * 0.4
  // = 0.014. At 0.12 s it is on its way home: -0.07 + 0.07 * 0.4 = -0.042.
  const Check checks[] = {{0.02, 0.028f}, {0.05, 0.07f}, {0.07, 0.014f}, {0.10, -0.07f}, {0.12, -0.042f}, {0.15, 0.0f}};
  double elapsed = 0.01;
  for (const Check& c : checks) {
    // The small margin absorbs rounding in the summed steps, which could otherwise run one frame
    // too many.
    while (elapsed < c.elapsed - 1e-9) {
      frames(1, 0.01);
      elapsed += 0.01;
    }
    EXPECT_NEAR(dev.node->position().x - p0.x, c.dx, 1e-3) << "at " << c.elapsed << " s";
  }
  EXPECT_FLOAT_EQ(dev.node->position().y, p0.y);
  EXPECT_EQ(dev.pos, p0) << "the record never moves";
  frames(5, 0.01);
  EXPECT_NEAR(dev.node->position().x, p0.x, 1e-6);
}

TEST_F(RulesPlay, AGoodDeviceDropsForFortyFiveHundredthsAndIsFreed) {
  start_at(1);
  DeviceData& patch = game->devices[0];
  // The handle tests false once its node is freed, which lets the end of the drop be observed
  // without touching a dead node.
  engine::Handle<engine::Node3D> holder = patch.node;
  Vec3 p0 = holder->position();
  tap_at(device_side_spot(0), 0.01);
  EXPECT_TRUE(patch.removed);
  frames(21, 0.01);  // 0.22 s: halfway
  ASSERT_TRUE(holder);
  EXPECT_NEAR(holder->position().y - p0.y, -0.4f, 0.02f);
  EXPECT_NEAR(holder->position().z - p0.z, 0.175f, 0.01f);
  EXPECT_NEAR(holder->rotation_degrees().z, 5.0f, 0.25f);
  frames(21, 0.01);  // 0.43 s
  ASSERT_TRUE(holder);
  frames(3, 0.01);  // 0.46 s
  EXPECT_FALSE(holder) << "the holder is freed when the drop ends";
  EXPECT_FALSE(game->level_completed);
  EXPECT_EQ(game->devices.size(), 5u) << "the record stays";
}

TEST_F(RulesPlay, EachGoodDevicePulledOutCostsTwentyFive) {
  start_at(7);  // the patch panel and UPS 06 have no cable on level 7
  for (std::int64_t id : {0, 6}) {
    // A device with cables would wobble and cost 10 instead, so the total of 50 depends on both
    // devices being unplugged.
    ASSERT_EQ(game->_count_connected_ports(game->devices[id]), 0);
    tap_at(device_side_spot(id));
    EXPECT_TRUE(game->devices[id].removed);
  }
  EXPECT_EQ(game->level_penalty, 50);
  EXPECT_FALSE(game->level_completed);
}

}  // namespace

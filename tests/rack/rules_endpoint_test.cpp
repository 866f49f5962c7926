#include <gtest/gtest.h>

#include "src/main.h"

// Which end of a cable moves to a new port, on hand-placed ports: devices 0
// to 2 are good, device 3 is faulty.
namespace {

struct EndpointRow {
  const char* story;
  std::int64_t a_device;
  float a_x;
  std::int64_t b_device;
  float b_x;
  std::int64_t new_device;
  float new_x;
  const char* expected;
};

const EndpointRow kRows[] = {
    // Row 2 and 3: the faulty end comes off first, however far it is.
    {"a on the faulty device", 3, 0, 1, 10, 2, 9, "a"},
    {"b on the faulty device", 1, 0, 3, 10, 2, 1, "b"},
    {"a faulty, new port on b's device: both ends end on one device", 3, 0, 1, 10, 1, 9, "a"},
    {"target connection moved onto the core switch", 1, 0, 3, 10, 1, 1, "b"},
    // Rows 4 to 7: the nearer end, unless the other end sits on the new port's device.
    {"a nearer", 0, 0, 1, 10, 2, 3, "a"},
    {"a nearer, new port on b's device", 0, 0, 1, 10, 1, 3, "b"},
    {"b nearer", 0, 0, 1, 10, 2, 7, "b"},
    {"b nearer, new port on a's device", 0, 0, 1, 10, 0, 7, "a"},
    {"a tie moves b", 0, 0, 1, 10, 2, 5, "b"},
    {"a tie with the new port on a's device moves a", 0, 0, 1, 10, 0, 5, "a"},
    // A faulty end does not leave for another port of the faulty device:
    // the distance rule decides.
    {"a faulty, new port on the faulty device, nearer a", 3, 0, 1, 10, 3, 2, "a"},
    {"a faulty, new port on the faulty device, nearer b", 3, 0, 1, 10, 3, 8, "a"},
    {"b faulty, new port on the faulty device, nearer a", 1, 0, 3, 10, 3, 2, "b"},
};

class RulesEndpoint : public ::testing::Test {
 protected:
  void SetUp() override {
    game = engine::make_node<Main>();
    for (int i = 0; i < 4; ++i) {
      DeviceData d;
      d.id = i;
      game->devices.push_back(d);
    }
    game->target_device_id = 3;
  }
  void place(const EndpointRow& r) {
    game->ports.clear();
    auto add = [&](std::int64_t device, float x) {
      PortData p;
      p.id = static_cast<std::int64_t>(game->ports.size());
      p.device_id = device;
      p.world_pos = engine::Vec3(x, 0.5f, 0.19f);
      game->ports.push_back(p);
    };
    add(r.a_device, r.a_x);
    add(r.b_device, r.b_x);
    add(r.new_device, r.new_x);
    cable = CableData{};
    cable.id = 0;
    cable.a_port_id = 0;
    cable.b_port_id = 1;
  }
  std::shared_ptr<Main> game;
  CableData cable;
};

TEST_F(RulesEndpoint, Table) {
  for (const EndpointRow& r : kRows) {
    place(r);
    EXPECT_EQ(game->_choose_endpoint_to_move(cable, game->ports[2]), r.expected) << r.story;
  }
}

TEST_F(RulesEndpoint, AMissingEndMovesNeither) {
  place(kRows[0]);
  cable.a_port_id = 7;
  EXPECT_EQ(game->_choose_endpoint_to_move(cable, game->ports[2]), "");
  cable.a_port_id = 0;
  cable.b_port_id = -1;
  EXPECT_EQ(game->_choose_endpoint_to_move(cable, game->ports[2]), "");
}

TEST_F(RulesEndpoint, DistanceIsTakenInAllThreeAxesOfTheRackFrame) {
  place({"", 0, 0, 1, 4, 2, 3, ""});
  // In x alone b is nearer (1 against 3); 5 units of height make a nearer.
  game->ports[1].world_pos.y += 5.0f;
  EXPECT_EQ(game->_choose_endpoint_to_move(cable, game->ports[2]), "a");
}

}  // namespace

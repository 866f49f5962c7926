#include <gtest/gtest.h>

#include <cmath>

#include "tests/rack/pointer_play_helpers.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class PointerPicking : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    boot();
    run_for(2.5);  // let the start message go
  }
  Vec2 on_screen(Vec3 rack_pos) {
    auto p = automation::rack_point_on_screen(*game, rack_pos);
    EXPECT_TRUE(p) << "behind the camera";
    return p.value_or(Vec2(-1000, -1000));
  }
  static float just_above(float r) { return std::nextafter(r, 1e9f); }
};

TEST(DistancePointToSegment, Table) {
  auto m = engine::make_node<Main>();
  struct Row {
    Vec2 p, a, b;
    float expected;
  };
  const Row rows[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3.0f},        // over the middle
      {{-3, 4}, {0, 0}, {10, 0}, 5.0f},       // before a: distance to a
      {{13, 4}, {0, 0}, {10, 0}, 5.0f},       // beyond b: distance to b
      {{3, 4}, {0, 0}, {0, 0}, 5.0f},         // a single point
      {{3, 4}, {0, 0}, {0.01f, 0}, 5.0f},     // 0.01 px apart counts as the point a
      {{-1, 1}, {-2, -2}, {2, 2}, std::sqrt(2.0f)},  // a slanted segment
      {{0, 7}, {-2, -2}, {2, 2}, std::sqrt(29.0f)},   // slanted, past b
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(m->_distance_point_to_segment(r.p, r.a, r.b), r.expected, 1e-5)
        << "p " << r.p.x << "," << r.p.y << " a " << r.a.x << "," << r.a.y << " b " << r.b.x << "," << r.b.y;
  }
}

TEST_F(PointerPicking, APortExactlyAtTheRadiusIsNotPicked) {
  Vec2 tap = port_screen(0) + Vec2(0, -17);  // above the top row of the patch panel
  std::int64_t nearest = -1;
  float best = 1e9f;
  for (const PortData& p : game->ports) {
    float d = glm::distance(port_screen(p.id), tap);
    if (d < best) best = d, nearest = p.id;
  }
  ASSERT_EQ(nearest, 0);
  EXPECT_EQ(game->_pick_port(tap, best), -1);
  EXPECT_EQ(game->_pick_port(tap, just_above(best)), 0);
}

TEST_F(PointerPicking, ACableExactlyAtTheRadiusIsNotPicked) {
  auto spot = cable_tap_point(0);
  ASSERT_TRUE(spot);
  Vec2 tap = *spot + Vec2(0, 20);
  std::int64_t nearest = -1;
  float best = 1e9f;
  for (const CableData& c : game->cables) {
    for (std::size_t i = 0; i < 5; ++i) {
      auto seg = segment_on_screen(c, i);
      ASSERT_TRUE(seg);
      float d = game->_distance_point_to_segment(tap, seg->first, seg->second);
      if (d < best) best = d, nearest = c.id;
    }
  }
  ASSERT_GE(nearest, 0);
  EXPECT_EQ(game->_pick_cable(tap, best), -1);
  EXPECT_EQ(game->_pick_cable(tap, just_above(best)), nearest);
}

TEST_F(PointerPicking, ADeviceExactlyAtTheRadiusIsNotPickedAndInsideItsRectangleScoresZero) {
  const DeviceData& dev = game->devices[2];
  Vec2 c = on_screen(dev.pos + Vec3(0, 0, 0.16f));
  Vec2 right = on_screen(dev.pos + Vec3(dev.size.x * 0.5f, 0, 0.16f));
  Vec2 tap = c + Vec2(std::fabs(right.x - c.x) + 30.0f, 0);
  float score = std::fabs(tap.x - c.x) - std::fabs(right.x - c.x);
  EXPECT_EQ(game->_pick_device(tap, score), -1);
  EXPECT_EQ(game->_pick_device(tap, just_above(score)), 2);
  // Anywhere inside the rectangle the score is 0, so even a tiny radius picks it.
  EXPECT_EQ(game->_pick_device(c + Vec2(std::fabs(right.x - c.x) * 0.9f, 0), 0.001f), 2);
}

TEST_F(PointerPicking, EqualCandidatesGoToTheEarlierRecord) {
  // Port 17 moved onto port 16: both at distance 0.
  game->ports[17].world_pos = game->ports[16].world_pos;
  EXPECT_EQ(game->_pick_port(port_screen(16), 46), 16);
  // Cable 3 laid along cable 2's path.
  game->cables[3].a_port_id = game->cables[2].a_port_id;
  game->cables[3].b_port_id = game->cables[2].b_port_id;
  auto on_cable = cable_tap_point(2);
  ASSERT_TRUE(on_cable);
  EXPECT_EQ(game->_pick_cable(*on_cable, 44), 2);
  // Device 3 moved onto device 2: the tap lies inside both rectangles.
  game->devices[3].pos = game->devices[2].pos;
  EXPECT_EQ(game->_pick_device(device_screen(2), 62), 2);
}

TEST_F(PointerPicking, PointsBehindTheCameraAreNeverPicked) {
  auto* cam = game->camera.get();
  Vec2 viewport = tree->viewport_size();
  auto behind_px = [&](Vec3 rack_pos) {
    Vec3 scene = Vec3(game->rack_root->global_matrix() * glm::vec4(rack_pos, 1.0f));
    EXPECT_TRUE(cam->is_position_behind(scene));
    return cam->unproject_position(scene, viewport);
  };
  game->ports[16].world_pos = Vec3(0.3f, 0.2f, 12.0f);
  EXPECT_NE(game->_pick_port(behind_px(game->ports[16].world_pos), 46), 16);
  game->devices[2].pos.z = 12.0f;
  EXPECT_NE(game->_pick_device(behind_px(game->devices[2].pos + Vec3(0, 0, 0.16f)), 62), 2);
  // A cable whose every path point lies behind the camera.
  const CableData& cable = game->cables[0];
  game->ports[cable.a_port_id].world_pos.z = 12.0f;
  game->ports[cable.b_port_id].world_pos.z = 12.0f;
  auto path = game->_cable_path_points(cable);
  EXPECT_NE(game->_pick_cable(behind_px((path[2] + path[3]) * 0.5f), 44), 0);
}

TEST_F(PointerPicking, ACableSegmentWithOneEndBehindTheCameraIsSkippedButItsOtherSegmentsCount) {
  // End a of cable 0 goes behind the camera, end b stays on the rack: the
  // first three path points lie behind, the last three in front. Segment 2
  // (from a behind point to a front one) projects to a meaningless line and
  // must not be hit; segments 3 and 4 still pick the cable.
  const CableData& cable = game->cables[0];
  game->ports[cable.a_port_id].world_pos.z = 12.0f;
  auto path = game->_cable_path_points(cable);
  ASSERT_EQ(path.size(), 6u);
  auto* cam = game->camera.get();
  Vec2 viewport = tree->viewport_size();
  auto scene = [&](Vec3 p) { return Vec3(game->rack_root->global_matrix() * glm::vec4(p, 1.0f)); };
  for (std::size_t i = 0; i < 6; ++i) ASSERT_EQ(cam->is_position_behind(scene(path[i])), i < 3) << "point " << i;
  auto px = [&](std::size_t i) { return cam->unproject_position(scene(path[i]), viewport); };

  // A tap on the projected line of segment 2, well clear of segments 3 and 4.
  std::optional<Vec2> on_hidden;
  for (int k = 1; k < 64 && !on_hidden; ++k) {
    Vec2 p = glm::mix(px(2), px(3), static_cast<float>(k) / 64.0f);
    if (game->_distance_point_to_segment(p, px(3), px(4)) > 60.0f &&
        game->_distance_point_to_segment(p, px(4), px(5)) > 60.0f) {
      on_hidden = p;
    }
  }
  ASSERT_TRUE(on_hidden) << "segment 2 never leaves the visible segments";
  EXPECT_NE(game->_pick_cable(*on_hidden, 44), 0);
  // The visible part of the same cable is still picked.
  Vec2 on_visible = glm::mix(px(3), px(4), 0.5f);
  EXPECT_EQ(game->_pick_cable(on_visible, 0.5f), 0);
}

TEST_F(PointerPicking, WithoutASelectionATapOnAFreePortReachesTheDeviceUnderIt) {
  // The patch panel's ports are free on level 1 and no cable runs near them.
  ASSERT_LT(game->_pick_cable(port_screen(3), 44), 0);
  tap_at(port_screen(3));
  EXPECT_TRUE(game->devices[0].removed);
  EXPECT_EQ(game->level_penalty, 25);
}

TEST_F(PointerPicking, ATapBesideADeviceIsNotNearAPickableButStillReachesIt) {
  // 50 px right of SERVER 04's screen rectangle, level with its centre.
  const DeviceData& dev = game->devices[game->target_device_id];
  Vec2 c = on_screen(dev.pos + Vec3(0, 0, 0.16f));
  Vec2 right = on_screen(dev.pos + Vec3(dev.size.x * 0.5f, 0, 0.16f));
  Vec2 beside = c + Vec2(std::fabs(right.x - c.x) + 50.0f, 0);
  EXPECT_LT(game->_pick_port(beside, 46), 0);
  EXPECT_LT(game->_pick_cable(beside, 44), 0);
  EXPECT_FALSE(game->_has_pickable_near_screen(beside));
  tap_at(beside);
  EXPECT_EQ(game->message_label->text, "SERVER 04 still has 2 cable(s). Reroute first.  +$10 debt");
  EXPECT_EQ(game->level_penalty, 10);
}

TEST_F(PointerPicking, ATakenOutDeviceAndItsPortsLeaveTheirPlaceToTheNextNearest) {
  Vec2 patch_centre = device_screen(0);
  Vec2 patch_port = port_screen(0);
  ASSERT_EQ(game->_pick_device(patch_centre, 62), 0);
  ASSERT_EQ(game->_pick_port(patch_port, 46), 0);
  tap_at(patch_port);  // cable-free good device: pulled out
  ASSERT_TRUE(game->devices[0].removed);
  EXPECT_EQ(game->_pick_device(patch_centre, 62), 1) << "the core switch lies within 62 px";
  EXPECT_LT(game->_pick_port(patch_port, 46), 0);
  std::int64_t port = game->_pick_port(patch_port, 200);
  ASSERT_GE(port, 0);
  EXPECT_EQ(game->ports[port].device_id, 1);
}

TEST_F(PointerPicking, EmptySpaceDeselectsSilentlyOrShowsTheHintForOneAndAHalfSeconds) {
  const Vec2 empty{90, 360};
  ASSERT_TRUE(tap_select_cable(0));
  run_for(2.0);
  tap_at(empty);
  EXPECT_EQ(game->selected_cable_id, -1);
  EXPECT_FALSE(game->cables[0].selected);
  EXPECT_FALSE(game->message_label->visible) << "deselecting says nothing";
  tap_at(empty);
  EXPECT_EQ(game->message_label->text, "Tap a cable first, then reroute it to a glowing free port.");
  run_for(1.45);
  EXPECT_TRUE(game->message_label->visible);
  run_for(0.1);
  EXPECT_FALSE(game->message_label->visible);
}

TEST_F(PointerPicking, WithASelectionAPortWinsOverTheCableAndDeviceAround) {
  ASSERT_TRUE(tap_select_cable(1));
  // Port 8 is end a of cable 0: occupied, and inside the core switch.
  tap_at(port_screen(8));
  EXPECT_EQ(game->message_label->text, "That port is already occupied.  +$10 debt");
  EXPECT_EQ(game->selected_cable_id, 1);
  EXPECT_FALSE(game->devices[1].removed);
}

TEST_F(PointerPicking, TappingTheSelectedCableAgainSelectsItAgain) {
  // A cable with a spot farther than 46 px from every port, so that the
  // second tap is not taken by a port.
  std::int64_t id = -1;
  std::optional<Vec2> spot;
  for (const CableData& c : game->cables) {
    if ((spot = cable_tap_point(c.id, /*clear_of_ports=*/true))) {
      id = c.id;
      break;
    }
  }
  ASSERT_GE(id, 0);
  ASSERT_TRUE(tap_select_cable(id));
  run_for(2.0);
  ASSERT_FALSE(game->message_label->visible);
  tap_at(*spot);
  EXPECT_EQ(game->selected_cable_id, id);
  EXPECT_TRUE(game->message_label->visible);
  EXPECT_EQ(game->message_label->text, "Cable selected. Tap a glowing free port to reroute one end.");
  EXPECT_EQ(game->level_penalty, 0);
}

TEST_F(PointerPicking, PickingFollowsTheTurnedRack) {
  Vec2 before = port_screen(22);
  game->_rotate_rack({-200, 0});  // 30 degrees the other way
  Vec2 after = port_screen(22);
  ASSERT_GT(glm::distance(before, after), 10.0f);
  EXPECT_EQ(game->_pick_port(after, 5), 22);
}

TEST_F(PointerPicking, PicksMeasureInTheCamerasOwnProjectionToTheLastBit) {
  // For every port, at several turns of the rack, the pick's distance equals
  // the one measured through the camera's own projection exactly: a radius of
  // that distance misses, the next float up hits.
  for (float yaw_px : {0.0f, 300.0f, -500.0f}) {
    game->_rotate_rack({yaw_px, 0});
    for (const PortData& p : game->ports) {
      Vec2 tap = port_screen(p.id) + Vec2(1.5f, -0.75f);
      float d = glm::distance(port_screen(p.id), tap);
      EXPECT_NE(game->_pick_port(tap, d), p.id) << "port " << p.id;
      EXPECT_EQ(game->_pick_port(tap, just_above(d)), p.id) << "port " << p.id;
    }
  }
}

}  // namespace

// The whole game booted headless: the first level start builds the rack
// that the player sees, fitted to the window, with the cables on screen.
#include "tests/rack/rack_fixture.h"
#include "tests/support/game_fixture.h"

class RackOnScreen : public GameFixture {};

TEST_F(RackOnScreen, FirstFrameShowsLevelOneInAPortraitWindow) {
  boot(2, {720, 1280});
  ASSERT_FALSE(game->children().empty());
  EXPECT_EQ(game->children().front()->name, "World");
  engine::Node* rack = game->rack_root.get();
  ASSERT_NE(rack, nullptr);
  // Only the new level's objects remain once the first frames ran.
  EXPECT_EQ(rack_test::child_names(rack),
            (std::vector<std::string>{"Cables", "Device_00_patch", "Device_01_switch", "Device_02_server",
                                      "Device_03_storage", "Device_04_server", "LeftRail", "RightRail", "TopRail",
                                      "BottomRail"}));
  EXPECT_EQ(rack_test::child_names(game->cable_root.get()),
            (std::vector<std::string>{"Cable_00", "Cable_01", "Cable_02", "Cable_03"}));
  EXPECT_NEAR(game->rack_root->scale(), 0.981658f, 2e-5);
  EXPECT_NEAR(game->rack_root->position().y, -0.38f, 1e-6);

  // Every port and the middle of every cable lie inside the window.
  for (const auto& p : game->ports) {
    const engine::Vec2 s = port_screen(p.id);
    EXPECT_TRUE(s.x > 0 && s.x < 720 && s.y > 0 && s.y < 1280) << "port " << p.id;
  }
  for (const auto& c : game->cables) {
    const engine::Vec2 s = cable_screen(c.id);
    EXPECT_TRUE(s.x > 0 && s.x < 720 && s.y > 0 && s.y < 1280) << "cable " << c.id;
  }
}

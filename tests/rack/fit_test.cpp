// Fitting the rack to the window: the width decides, between 0.58 and 1.
#include "tests/rack/rack_fixture.h"

class RackFit : public RackFixture {};

TEST_F(RackFit, ScaleAndPositionByWindowShape) {
  struct Row {
    const char* what;
    engine::Vec2 window;
    float scale;
    float y;
  };
  // 9:16 portrait: 0.88 * 2 tan 25 deg * 9.25 * 9/16 / 4.35.
  const Row rows[] = {
      {"16:9", {1280, 720}, 1.0f, -0.38f},         {"square", {800, 800}, 1.0f, -0.38f},
      {"9:16", {720, 1280}, 0.981658f, -0.38f},    {"1:5", {200, 1000}, 0.58f, -0.38f},
      {"zero height", {1280, 0}, 1.0f, -0.28f},    {"zero width", {0, 720}, 1.0f, -0.28f},
      {"negative", {-5, 720}, 1.0f, -0.28f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The size is set before `generate` because the rack is fitted while a level is being built.
    tree.set_viewport_size(row.window);
    generate(1);
    auto* r = m->rack_root.get();
    // The limits decide two rows: a square window would give about 1.75 and is held at 1, while
    // 1:5 would give about 0.35 and is held at 0.58.
    EXPECT_NEAR(r->scale(), row.scale, 2e-5);
    EXPECT_NEAR(r->position().x, 0.0f, 1e-6);
    // A window without a positive width and height is not fitted: the rack keeps scale 1 and the
    // height of -0.28.
    EXPECT_NEAR(r->position().y, row.y, 1e-6);
    EXPECT_NEAR(r->position().z, 0.0f, 1e-6);
    EXPECT_NEAR(r->rotation_degrees().y, -5.0f, 1e-4);
  }
}

TEST_F(RackFit, ResizingLaterLeavesTheRackUntilTheNextLevel) {
  tree.set_viewport_size({1280, 720});
  generate(1);
  m->rack_root->set_rotation_degrees({0, 30, 0});  // the player turned it
  tree.set_viewport_size({200, 1000});
  tree.frame(0.0);
  EXPECT_FLOAT_EQ(m->rack_root->scale(), 1.0f);
  // Building a level fits the rack again and also puts its turn back to -5 degrees, undoing the
  // player's 30.
  generate(2);
  EXPECT_FLOAT_EQ(m->rack_root->scale(), 0.58f);
  EXPECT_NEAR(m->rack_root->rotation_degrees().y, -5.0f, 1e-4);
}

TEST(RackFitWithoutWorld, NothingHappensWithoutCameraOrRack) {
  auto m = engine::make_node<Main>();
  engine::SceneTree tree(m);
  m->_fit_rack_to_camera(4.35f, 4.92f);  // no camera, no rack: no crash, nothing made
  EXPECT_TRUE(m->children().empty());
}

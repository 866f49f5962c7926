/*
 * Checks how a level number becomes the picture or plain colour behind the level, and how picture
 * files become textures. A boot gathers the picture paths; applying a level picks one, loads it
 * and sets the quad's material. Pictures chosen by level must therefore be on disk before boot().
 * When no picture can be shown, the same material carries a colour computed from the level alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/image/decode.h"
#include "tests/images/images_fixture.h"

// t is the remainder of level x 37 by 100, divided by 100. Level 3 gives 111, remainder 11, so t
// is 0.11 and red is 0.08 + 0.011 = 0.091.
TEST(FallbackColour, RepeatsEveryHundredLevels) {
  struct Case {
    std::int64_t level;
    double t;
  };
  // The remainder takes the sign of level x 37; the largest level a file can hold still gives its own colour.
  const Case cases[] = {{1, 0.37}, {3, 0.11}, {100, 0.0}, {101, 0.37}, {-1, -0.37}, {INT64_MAX, 0.59}};
  // For INT64_MAX the last two digits, 07, times 37 make 259, hence 0.59. A product wrapped to 64
  // bits would end in 71, so this case catches an overflow.
  for (const Case& c : cases) {
    engine::Color col = Main::_fallback_background_color(c.level);
    EXPECT_NEAR(col.r, 0.08 + 0.10 * c.t, 1e-6) << c.level;
    EXPECT_NEAR(col.g, 0.12 + 0.12 * c.t, 1e-6) << c.level;
    EXPECT_NEAR(col.b, 0.18 + 0.18 * c.t, 1e-6) << c.level;
    EXPECT_FLOAT_EQ(col.a, 1.0f);
  }
}

class LevelBackground : public ImagesFixture {
 protected:
  engine::Vec2 quad_size() { return std::get<engine::QuadMesh>(game->background_mesh->mesh).size; }
  // The view at the quad's depth: camera at z 9.25, quad at -1.35, 50 degrees.
  static float visible_height() { return 2.0f * std::tan(25.0f * 3.14159265f / 180.0f) * 10.6f; }
};

// The index is level - 1 modulo the number of pictures, brought back into 0..2 when negative:
// level 4 gives 3 and wraps to 0, level 0 gives -1 and becomes 2, level -1 gives -2 and becomes 1.
// Plain % would leave the negative ones negative.
TEST_F(LevelBackground, LevelsTakeTheirPictureByModulo) {
  add_packaged_png("default", "a.png");
  add_packaged_png("default", "b.png");
  add_packaged_png("default", "c.png");
  boot();
  struct Case {
    std::int64_t level;
    const char* picture;
  };
  const Case cases[] = {{1, "a.png"}, {2, "b.png"}, {3, "c.png"}, {4, "a.png"}, {0, "c.png"}, {-1, "b.png"}};
  for (const Case& c : cases) {
    game->_apply_level_background(c.level);
    EXPECT_EQ(game->current_level_image_path, std::string("res://image_packs/default/") + c.picture) << c.level;
    EXPECT_EQ(game->background_material->texture, game->active_background_texture);
    ASSERT_NE(game->active_background_texture, nullptr);
    EXPECT_EQ(game->background_material->albedo, engine::Color(1, 1, 1, 1));
  }
}

TEST_F(LevelBackground, NoPicturesShowTheLevelsColour) {
  boot();
  EXPECT_TRUE(game->current_level_image_path.empty());
  EXPECT_EQ(game->background_material->texture, nullptr);
  EXPECT_EQ(game->background_material->albedo, Main::_fallback_background_color(1));
  game->_apply_level_background(3);
  EXPECT_EQ(game->background_material->albedo, Main::_fallback_background_color(3));
}

// Choosing and decoding are separate steps: the extension is enough for the file to be chosen and
// its path kept, and the failed decode then turns the material to the colour.
TEST_F(LevelBackground, AnUndecodablePictureKeepsItsPathButShowsTheColour) {
  test_pictures::write_text(packaged("image_packs/default/broken.png"), "not a picture");
  boot();
  EXPECT_EQ(game->current_level_image_path, "res://image_packs/default/broken.png");
  EXPECT_EQ(game->active_background_texture, nullptr);
  EXPECT_EQ(game->background_material->texture, nullptr);
  EXPECT_EQ(game->background_material->albedo, Main::_fallback_background_color(1));
}

// The picture keeps its shape and grows until it meets the first pair of window edges. A 720x1280
// window is 0.5625 of the visible height wide, so a 4:3 picture is 0.5625 x 3/4 = 0.421875 high.
// At 1280x720 the view is 1.778 wide, more than 4:3 needs, so the height is the limit.
TEST_F(LevelBackground, ThePictureIsFittedWholeToAnyWindow) {
  // The names sort in the order of levels 1, 2 and 3 used below; a rename that changes the sorting
  // changes which picture a case gets.
  add_packaged_png("default", "landscape.png", 40, 30);
  add_packaged_png("default", "portrait.png", 30, 40);
  add_packaged_png("default", "wide.png", 32, 18);
  boot();
  const float vh = visible_height();
  struct Case {
    engine::Vec2 window;
    std::int64_t level;  // 1 landscape 4:3, 2 portrait 3:4, 3 wide 16:9
    float width_over_vh, height_over_vh;
  };
  const float portrait_w = 9.0f / 16.0f;
  const Case cases[] = {
      {{720, 1280}, 1, portrait_w, portrait_w * 3 / 4},       // full width, bands above and below
      {{720, 1280}, 2, portrait_w, portrait_w * 4 / 3},       // still full width: 3:4 is wider than 9:16
      {{1280, 720}, 1, 4.0f / 3.0f, 1.0f},                     // full height, bands left and right
      {{1280, 720}, 2, 3.0f / 4.0f, 1.0f},
      {{1280, 720}, 3, 16.0f / 9.0f, 1.0f},                    // same shape: fills the view exactly
      {{1000, 1000}, 3, 1.0f, 9.0f / 16.0f},
  };
  for (const Case& c : cases) {
    tree->set_viewport_size(c.window);
    game->_apply_level_background(c.level);
    frames(1);
    EXPECT_NEAR(quad_size().x, c.width_over_vh * vh, 1e-3) << c.window.x << "x" << c.window.y << " level " << c.level;
    EXPECT_NEAR(quad_size().y, c.height_over_vh * vh, 1e-3) << c.window.x << "x" << c.window.y << " level " << c.level;
  }
}

TEST_F(LevelBackground, WithoutAPictureTheQuadFillsTheViewAndAZeroWindowKeepsIt) {
  boot(1, {800, 600});
  const float vh = visible_height();
  EXPECT_NEAR(quad_size().x, vh * 800 / 600, 1e-3);
  EXPECT_NEAR(quad_size().y, vh, 1e-3);
  // A zero window has no aspect ratio: 0 / 0 in floats is NaN, on which EXPECT_NEAR fails, so a
  // size computed from it would show here.
  tree->set_viewport_size({0, 0});
  frames(1);
  EXPECT_NEAR(quad_size().y, vh, 1e-3);
}

TEST_F(LevelBackground, APackagedPictureStillShownIsNotDecodedAgain) {
  add_packaged_png("default", "a.png");
  boot();
  auto first = game->active_background_texture;
  game->_apply_level_background(1);
  // Compared by pointer: a new texture with the same pixels would fail.
  EXPECT_EQ(game->active_background_texture, first);
  // A per-user picture is decoded afresh at every call.
  add_downloaded_png("x", "b.png");
  auto a = game->_load_texture_compat("user://server_packs/x/b.png");
  auto b = game->_load_texture_compat("user://server_packs/x/b.png");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
}

TEST_F(LevelBackground, EachOfTheSixFormatsDecodesFromItsFile) {
  test_pictures::write_png(user("pics/a.png"), 16, 12);
  test_pictures::write_bmp(user("pics/a.bmp"), 16, 12);
  std::filesystem::copy_file(test_pictures::fixture_path("split.jpg"), user("pics/a.jpg"));
  std::filesystem::copy_file(test_pictures::fixture_path("split.jpg"), user("pics/b.JPEG"));
  std::filesystem::copy_file(test_pictures::fixture_path("split.webp"), user("pics/a.webp"));
  std::filesystem::copy_file(test_pictures::fixture_path("split.svg"), user("pics/a.svg"));
  boot();
  for (const char* name : {"a.png", "a.bmp", "a.jpg", "b.JPEG", "a.webp", "a.svg"}) {
    auto tex = game->_load_texture_compat(std::string("user://pics/") + name);
    ASSERT_NE(tex, nullptr) << name;
    ASSERT_GT(tex->width(), 0) << name;
    EXPECT_EQ(tex->width() * 3, tex->height() * 4) << name;  // every sample is 4:3
    const auto& px = tex->pixels();
    // Four bytes per pixel, row after row, red first and blue third. In the 16x12 PNG the left
    // sample, x 1 and y 6, starts at byte (6 x 16 + 1) x 4 = 388.
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * tex->width() + x) * 4]; };
    const std::uint8_t* left = at(1, tex->height() / 2);
    const std::uint8_t* right = at(tex->width() - 2, tex->height() / 2);
    // The bounds are loose because JPEG is lossy and shifts colours a little.
    EXPECT_GT(left[0], 150) << name << ": red on the left";
    EXPECT_LT(left[2], 90) << name;
    EXPECT_GT(right[2], 150) << name << ": blue on the right";
    EXPECT_LT(right[0], 90) << name;
  }
}

// The second argument limits the longer side and the other follows in proportion: 400x300 at 100
// is scaled by 1/4 to 100x75.
TEST_F(LevelBackground, ThumbnailsDecodeAtReducedSize) {
  test_pictures::write_png(user("pics/big.png"), 400, 300);
  std::filesystem::copy_file(test_pictures::fixture_path("split.jpg"), user("pics/small.jpg"));
  auto png = engine::decode_image_file("user://pics/big.png", 100);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 100);
  EXPECT_EQ(png->height(), 75);
  auto jpg = engine::decode_image_file("user://pics/small.jpg", 8);
  ASSERT_NE(jpg, nullptr);
  EXPECT_EQ(jpg->width(), 8);
  EXPECT_EQ(jpg->height(), 6);
  EXPECT_GT(jpg->pixels()[0], 150);  // still red at the left edge
  EXPECT_EQ(engine::decode_image_file("user://pics/missing.jpg", 8), nullptr);
}

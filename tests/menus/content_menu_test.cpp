/*
 * Opens the pack, gallery and preview overlays by button or by direct call, then checks which one
 * lies on top, which rows they show and where they sit. Layering is found by asking which control
 * would take a tap at the centre, and rows are read as text through the fixture. Where rows or
 * rectangles are compared, a frame runs after the screen opens so that its layout is up to date.
 */
#include <gtest/gtest.h>

#include "tests/images/images_fixture.h"

class ContentMenu : public ImagesFixture {
 protected:
  // Which of the overlays takes a tap at the middle of the screen.
  const char* top_at_centre() {
    engine::Vec2 centre = tree->ui_size() * 0.5f;
    engine::Control* c = tree->control_at(centre);
    // The tap may land on a child such as a label or a picture, so the question is whether the
    // control lies inside a panel and not whether it is that panel. "other" means that none of the
    // three took it.
    if (inside(c, game->image_preview_panel.get())) return "preview";
    if (inside(c, game->content_menu_panel.get())) return "menu";
    if (inside(c, game->complete_panel.get())) return "complete";
    return "other";
  }
};

TEST_F(ContentMenu, PreviewLiesOverTheMenuWhichLiesOverTheCompletionPanel) {
  add_packaged_png("default", "a.png");
  // The start level is 1, so a file that lists it as completed brings the completion panel up at
  // boot.
  write_progress(R"({"completed_level_ids": ["1"]})");
  boot();
  ASSERT_TRUE(game->complete_panel->visible);
  EXPECT_STREQ(top_at_centre(), "complete");
  ASSERT_TRUE(press("Packs"));
  frames(1);
  EXPECT_STREQ(top_at_centre(), "menu");
  game->_show_image_preview("res://image_packs/default/a.png");
  frames(1);
  EXPECT_STREQ(top_at_centre(), "preview");
  ASSERT_TRUE(press("Close"));  // the preview's, on top
  EXPECT_STREQ(top_at_centre(), "menu");
  // With the preview gone, the same label now reaches the menu's own button.
  ASSERT_TRUE(press("Close"));
  EXPECT_STREQ(top_at_centre(), "complete");
}

TEST_F(ContentMenu, TheBottomBarStaysUsableAndTheMenuStaysOpenOverANewLevel) {
  // Starting at level 3 gives Prev a lower level to go to.
  write_progress(R"({"current_level": 3, "highest_level": 3})");
  boot();
  ASSERT_TRUE(press("Packs"));
  ASSERT_TRUE(press("Prev"));
  EXPECT_EQ(game->current_level, 2);
  EXPECT_TRUE(game->content_menu_panel->visible);
  EXPECT_EQ(game->content_menu_title->text, "Image Packs");
}

TEST_F(ContentMenu, PacksScreenShowsOneRowPerPackWithCountAndState) {
  add_packaged_png("default", "a.png");
  add_packaged_png("default", "b.png");
  // A pack folder without pictures still gets its row, with a count of 0.
  std::filesystem::create_directories(packaged("image_packs/Night"));
  boot();
  ASSERT_TRUE(press("Packs"));
  frames(1);
  EXPECT_EQ(game->content_menu_title->text, "Image Packs");
  // One info text comes first, then each pack adds two: its name with count and state, and the
  // button for the opposite state.
  const std::vector<std::string> expected = {
      "Active packs decide which images appear behind levels. Bundled starter packs work offline.",
      "Default Pack\n2 images  \u2022  Active", "Deactivate", "Night\n0 images  \u2022  Inactive", "Activate"};
  EXPECT_EQ(row_texts(), expected);
  // Closing and opening again gives the same rows.
  ASSERT_TRUE(press("Close"));
  EXPECT_FALSE(game->content_menu_panel->visible);
  ASSERT_TRUE(press("Packs"));
  frames(1);
  EXPECT_EQ(row_texts(), expected);
}

TEST_F(ContentMenu, GalleryThenPacksReplacesTheScreenInPlace) {
  // There are no pack files here, yet a default pack is listed with 0 images.
  boot();
  ASSERT_TRUE(press("Gallery"));
  frames(1);
  EXPECT_EQ(game->content_menu_title->text, "Gallery");
  ASSERT_TRUE(press("Packs"));
  frames(1);
  EXPECT_EQ(game->content_menu_title->text, "Image Packs");
  std::vector<std::string> texts = row_texts();
  ASSERT_EQ(texts.size(), 3u);  // the info row and the default pack's row, nothing of the gallery
  EXPECT_EQ(texts[1], "Default Pack\n0 images  \u2022  Active");
}

TEST_F(ContentMenu, SmallMenuButtonsShareTheirRowAndRunTheirAction) {
  boot();
  // Opens the menu under a title of its own, so the row added below is not part of one of the
  // game's screens.
  game->_open_content_menu("Test");
  auto row = engine::make_node<engine::HBoxContainer>();
  engine::HBoxContainer* raw = game->content_menu_vbox->add_child(row);
  int pressed = 0;
  game->_add_small_menu_button(raw, "One", [&] { ++pressed; });
  // The two actions add different amounts, so the sum tells which ran: 10 is the second alone, 11
  // would be both.
  game->_add_small_menu_button(raw, "Two", [&] { pressed += 10; });
  frames(1);
  ASSERT_TRUE(press("Two"));
  EXPECT_EQ(pressed, 10);
  auto* one = dynamic_cast<engine::Button*>(raw->children()[0].get());
  auto* two = dynamic_cast<engine::Button*>(raw->children()[1].get());
  EXPECT_NEAR(one->rect().w, two->rect().w, 1.0f);
  EXPECT_GE(one->rect().h, 52.0f);
}

TEST_F(ContentMenu, MenuAndPreviewTakeTheirFractionsOfTheScreenAndOfEachOther) {
  add_packaged_png("default", "a.png");
  // A landscape and a portrait window are tried, since fixed sizes could fit one by chance but not
  // both.
  for (engine::Vec2 window : {engine::Vec2{1280, 720}, engine::Vec2{720, 1280}}) {
    // Both objects from the last round are dropped before boot() starts a new game within the same
    // test.
    tree.reset();
    game.reset();
    boot();
    tree->set_viewport_size(window);
    frames(1);
    ASSERT_TRUE(press("Packs"));
    game->_show_image_preview("res://image_packs/default/a.png");
    frames(1);
    // The screen is measured by the tree's own size, which need not equal the window's, because
    // the panels are laid out in those units.
    const engine::Rect screen{0, 0, tree->ui_size().x, tree->ui_size().y};
    const engine::Rect menu = game->content_menu_panel->rect();
    const engine::Rect preview = game->image_preview_panel->rect();
    // The four numbers are edge positions as fractions of the surrounding rectangle, not widths:
    // in a screen 1000 wide the menu runs from 45 to 955. The rectangles are held by reference,
    // and what they refer to lives at least as long as the cases array.
    struct Case {
      const char* what;
      const engine::Rect& rect;
      const engine::Rect& within;
      float left, top, right, bottom;
    };
    const Case cases[] = {
        {"menu", menu, screen, 0.045f, 0.115f, 0.955f, 0.89f},
        {"menu rows", game->content_menu_scroll->rect(), menu, 0.05f, 0.09f, 0.95f, 0.87f},
        {"preview", preview, screen, 0.035f, 0.065f, 0.965f, 0.935f},
        {"preview picture", game->image_preview_texture->rect(), preview, 0.035f, 0.09f, 0.965f, 0.86f},
    };
    // Each edge is allowed one unit of difference for rounding.
    for (const Case& c : cases) {
      EXPECT_NEAR(c.rect.x, c.within.x + c.left * c.within.w, 1.0f) << c.what << " " << window.x;
      EXPECT_NEAR(c.rect.y, c.within.y + c.top * c.within.h, 1.0f) << c.what << " " << window.x;
      EXPECT_NEAR(c.rect.x + c.rect.w, c.within.x + c.right * c.within.w, 1.0f) << c.what << " " << window.x;
      EXPECT_NEAR(c.rect.y + c.rect.h, c.within.y + c.bottom * c.within.h, 1.0f) << c.what << " " << window.x;
    }
  }
}

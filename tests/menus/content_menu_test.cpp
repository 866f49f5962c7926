#include <gtest/gtest.h>

#include "tests/images/images_fixture.h"

class ContentMenu : public ImagesFixture {
 protected:
  static bool inside(const engine::Node* n, const engine::Node* ancestor) {
    for (; n; n = n->parent())
      if (n == ancestor) return true;
    return false;
  }
  // Which of the overlays takes a tap at the middle of the screen.
  const char* top_at_centre() {
    engine::Vec2 centre = tree->ui_size() * 0.5f;
    engine::Control* c = tree->control_at(centre);
    if (inside(c, game->image_preview_panel.get())) return "preview";
    if (inside(c, game->content_menu_panel.get())) return "menu";
    if (inside(c, game->complete_panel.get())) return "complete";
    return "other";
  }
  std::vector<std::string> row_texts() {
    std::vector<std::string> out;
    std::vector<engine::Control*> controls;
    tree->visible_controls(controls);
    for (auto* c : controls) {
      if (!inside(c, game->content_menu_vbox.get())) continue;
      if (auto* l = dynamic_cast<engine::Label*>(c)) out.push_back(l->text);
      if (auto* b = dynamic_cast<engine::Button*>(c)) out.push_back(b->text);
    }
    return out;
  }
};

TEST_F(ContentMenu, PreviewLiesOverTheMenuWhichLiesOverTheCompletionPanel) {
  add_packaged_png("default", "a.png");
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
  ASSERT_TRUE(press("Close"));
  EXPECT_STREQ(top_at_centre(), "complete");
}

TEST_F(ContentMenu, TheBottomBarStaysUsableAndTheMenuStaysOpenOverANewLevel) {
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
  std::filesystem::create_directories(packaged("image_packs/Night"));
  boot();
  ASSERT_TRUE(press("Packs"));
  frames(1);
  EXPECT_EQ(game->content_menu_title->text, "Image Packs");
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
  game->_open_content_menu("Test");
  auto row = engine::make_node<engine::HBoxContainer>();
  engine::HBoxContainer* raw = game->content_menu_vbox->add_child(row);
  int pressed = 0;
  game->_add_small_menu_button(raw, "One", [&] { ++pressed; });
  game->_add_small_menu_button(raw, "Two", [&] { pressed += 10; });
  frames(1);
  ASSERT_TRUE(press("Two"));
  EXPECT_EQ(pressed, 10);
  auto* one = dynamic_cast<engine::Button*>(raw->children()[0].get());
  auto* two = dynamic_cast<engine::Button*>(raw->children()[1].get());
  EXPECT_NEAR(one->rect().w, two->rect().w, 1.0f);
  EXPECT_GE(one->rect().h, 52.0f);
}

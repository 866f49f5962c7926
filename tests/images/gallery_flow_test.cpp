/*
 * Drives the saved-picture gallery through the real interface: saving from the completion panel,
 * listing, enlarging and removing. Each test puts pictures and a progress file on disk, boots,
 * then presses buttons by their text or sends pointer events, and reads the result from the game's
 * lists, labels and panels. Handlers are called directly where the button that leads to them is
 * disabled.
 */
#include <gtest/gtest.h>

#include "src/images/thumbnail_frame.h"
#include "tests/images/images_fixture.h"
#include "tools/automation/automation.h"

class GalleryFlow : public ImagesFixture {
 protected:
  // Boots on level 1 already completed, so the completion panel shows at once.
  void boot_on_completed_level() {
    write_progress(R"({"current_level": 1, "completed_level_ids": ["1"]})");
    boot();
    // A fatal assertion returns from this helper alone, not from the test that called it, and
    // needs the helper to return void.
    ASSERT_TRUE(game->complete_panel->visible);
  }
  // Gives the first frame in the tree's order of visible controls, or null when there is none. The
  // pointer does not own the control, so fetch it again after the rows may have been rebuilt.
  ThumbnailFrame* first_thumbnail() {
    std::vector<engine::Control*> controls;
    tree->visible_controls(controls);
    for (auto* c : controls)
      if (auto* t = dynamic_cast<ThumbnailFrame*>(c)) return t;
    return nullptr;
  }
  // Sends press and release at the same point, the control's centre, then runs a frame. For a
  // touch the button argument is ignored and 0 is sent.
  void press_at(engine::Control& c, int button, bool touch = false) {
    engine::PointerEvent e;
    e.kind = engine::PointerKind::Press;
    e.source = touch ? engine::PointerSource::Touch : engine::PointerSource::Mouse;
    e.button = touch ? 0 : button;
    e.position = automation::control_center_px(*tree, c);
    tree->push_pointer(e);
    e.kind = engine::PointerKind::Release;
    tree->push_pointer(e);
    frames(1);
  }
};

TEST_F(GalleryFlow, SaveImageAddsThePictureOnceAndTurnsTheButtonToSaved) {
  add_packaged_png("default", "dawn.png");
  boot_on_completed_level();
  EXPECT_EQ(game->save_image_button->text, "Save Image");
  EXPECT_FALSE(game->save_image_button->disabled);
  EXPECT_FALSE(game->view_image_button->disabled);

  ASSERT_TRUE(press("Save Image"));
  EXPECT_EQ(message(), "Image saved to gallery.");
  EXPECT_EQ(game->save_image_button->text, "Saved");
  EXPECT_TRUE(game->save_image_button->disabled);
  const std::vector<std::string> saved = {"res://image_packs/default/dawn.png"};
  EXPECT_EQ(game->saved_gallery_paths, saved);
  EXPECT_EQ(game->discovered_image_paths, saved);

  // The button is disabled by now, so the handler is called directly; the second save must leave
  // the list at one entry.
  game->_on_save_current_image_pressed();
  EXPECT_EQ(message(), "Already saved in gallery.");
  EXPECT_EQ(game->saved_gallery_paths, saved);

  // The next start reads the gallery back and shows the button as saved.
  tree.reset();
  game.reset();
  // SetUp does not run again, so this boot finds the same data folder, and the list can only come
  // from the progress file written by the save.
  boot();
  EXPECT_EQ(game->saved_gallery_paths, saved);
  EXPECT_EQ(game->save_image_button->text, "Saved");
  EXPECT_TRUE(game->save_image_button->disabled);
}

TEST_F(GalleryFlow, ALevelWithoutAPictureDisablesBothButtons) {
  boot_on_completed_level();
  EXPECT_EQ(game->save_image_button->text, "No Image");
  EXPECT_TRUE(game->save_image_button->disabled);
  EXPECT_TRUE(game->view_image_button->disabled);
  game->_on_save_current_image_pressed();
  EXPECT_EQ(message(), "No level image to save.");
  game->_on_view_current_image_pressed();
  EXPECT_EQ(message(), "No level image to view.");
  EXPECT_FALSE(game->image_preview_panel->visible);
}

// The picture is 40 wide instead of the helper's default 8, so the width check tells it from a
// default-sized one.
TEST_F(GalleryFlow, ViewImageOpensThePreviewWithTheFileName) {
  add_packaged_png("default", "dawn.png", 40, 30);
  boot_on_completed_level();
  ASSERT_TRUE(press("View Image"));
  EXPECT_TRUE(game->image_preview_panel->visible);
  EXPECT_EQ(game->image_preview_label->text, "dawn.png");
  ASSERT_NE(game->image_preview_texture->texture, nullptr);
  EXPECT_EQ(game->image_preview_texture->texture->width(), 40);
  ASSERT_TRUE(press("Close"));
  EXPECT_FALSE(game->image_preview_panel->visible);
  EXPECT_TRUE(game->complete_panel->visible);
}

TEST_F(GalleryFlow, GalleryListsSavedPicturesAndRemoveRebuildsIt) {
  add_packaged_png("default", "dawn.png");
  boot_on_completed_level();
  ASSERT_TRUE(press("Save Image"));
  ASSERT_TRUE(press("Gallery"));
  frames(1);
  EXPECT_EQ(game->content_menu_title->text, "Gallery");
  std::vector<std::string> texts = row_texts();
  // Guards the indexing up to texts[4]: introduction, counts, then the row's caption and its two
  // buttons.
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0],
            "Unlocked images are discovered when you clear levels. Save your favorites into gallery slots.");
  EXPECT_EQ(texts[1], "Saved 1  \u2022  Discovered 1");
  EXPECT_EQ(texts[2], "dawn.png\nTap thumbnail or View to enlarge.");
  EXPECT_EQ(texts[3], "View");
  EXPECT_EQ(texts[4], "Remove");
  ThumbnailFrame* thumb = first_thumbnail();
  ASSERT_NE(thumb, nullptr);

  ASSERT_TRUE(press("Remove"));
  frames(1);
  // Removing takes the picture out of the saved list alone; it stays discovered, so the counts
  // become 0 and 1 and the row gives way to the hint.
  EXPECT_TRUE(game->saved_gallery_paths.empty());
  EXPECT_EQ(game->discovered_image_paths.size(), 1u);
  texts = row_texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "Saved 0  \u2022  Discovered 1");
  EXPECT_EQ(texts[2], "No saved images yet. Clear a level, then tap Save Image on the completion screen.");
  // The completion panel beneath keeps its last state until it is filled again.
  EXPECT_EQ(game->save_image_button->text, "Saved");
}

TEST_F(GalleryFlow, OnlyALeftPressOrATouchOnAThumbnailOpensThePreview) {
  add_packaged_png("default", "dawn.png");
  write_progress(R"({"saved_gallery_paths": ["res://image_packs/default/dawn.png"]})");
  boot();
  ASSERT_TRUE(press("Gallery"));
  frames(1);
  ThumbnailFrame* thumb = first_thumbnail();
  ASSERT_NE(thumb, nullptr);
  // The refused button goes first, while the preview is still closed; once it is open, a wrongly
  // accepted press would not show.
  press_at(*thumb, 3);
  EXPECT_FALSE(game->image_preview_panel->visible);
  press_at(*thumb, 1);
  EXPECT_TRUE(game->image_preview_panel->visible);
  EXPECT_EQ(game->image_preview_label->text, "dawn.png");
  ASSERT_TRUE(press("Close"));
  EXPECT_FALSE(game->image_preview_panel->visible);
  EXPECT_TRUE(game->content_menu_panel->visible);
  EXPECT_EQ(game->content_menu_title->text, "Gallery");
  thumb = first_thumbnail();
  ASSERT_NE(thumb, nullptr);
  // The touch carries button 0, so it has to be accepted by its source and not by the left
  // button's number, 1.
  press_at(*thumb, 0, true);
  EXPECT_TRUE(game->image_preview_panel->visible);
}

TEST_F(GalleryFlow, APictureThatDoesNotLoadLeavesAnEmptyThumbnailAndNoPreview) {
  write_progress(R"({"saved_gallery_paths": ["user://server_packs/gone/x.png", "user://server_packs/gone/x.png"]})");
  boot();
  ASSERT_TRUE(press("Gallery"));
  frames(1);
  ThumbnailFrame* thumb = first_thumbnail();
  ASSERT_NE(thumb, nullptr);
  int pictures = 0;
  std::vector<engine::Control*> controls;
  tree->visible_controls(controls);
  for (auto* c : controls) {
    // Picture controls outside the gallery's rows, such as the preview's own, are left out of the
    // count.
    if (auto* t = dynamic_cast<engine::TextureRect*>(c); t && inside(t, game->content_menu_vbox.get())) {
      ++pictures;
      EXPECT_EQ(t->texture, nullptr);
    }
  }
  EXPECT_EQ(pictures, 2);  // a path held twice shows two rows
  ASSERT_TRUE(press("View"));
  EXPECT_EQ(message(), "Could not load gallery image.");
  EXPECT_FALSE(game->image_preview_panel->visible);
  // The two entries are equal, so removing by value throughout would leave 0 instead of 1.
  ASSERT_TRUE(press("Remove"));
  EXPECT_EQ(game->saved_gallery_paths.size(), 1u);  // the first occurrence goes
}

/*
 * Switches image packs on and off, through the Packs screen's buttons or by calling the handler
 * directly, and checks the active flags, the picture behind the level, the save file and the open
 * menu afterwards. Each test lays out its pack folders before boot(), so the packs are there when
 * the game starts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/images/images_fixture.h"

class PackToggle : public ImagesFixture {
 protected:
  // Parses the file on disk, so a check on it shows what was written and not just what the game
  // holds in memory.
  engine::Json saved_file() {
    std::ifstream f(user("spindrel_save.json"));
    std::stringstream s;
    s << f.rdbuf();
    return engine::parse_json(s.str());
  }
};

TEST_F(PackToggle, TheLastActivePackCannotBeSwitchedOff) {
  add_packaged_png("default", "d.png");
  boot();
  ASSERT_EQ(game->_active_pack_count(), 1);
  game->_on_packs_pressed();
  frames(1);
  ASSERT_TRUE(press("Deactivate"));
  EXPECT_EQ(message(), "Keep at least one pack active.");
  EXPECT_TRUE(game->_get_pack("default")->active);
  EXPECT_EQ(saved_file()["active_pack_ids"], engine::Json::array({"default"}));
}

TEST_F(PackToggle, SwitchingChangesThePictureSavesAndRebuildsTheScreen) {
  add_packaged_png("default", "d.png");
  add_packaged_png("Night", "a.png");
  boot();
  ASSERT_EQ(game->current_level_image_path, "res://image_packs/default/d.png");
  game->_on_packs_pressed();
  frames(1);
  ASSERT_TRUE(press("Activate"));  // Night is the only inactive pack
  // The folder "Night" gets the id "night", while the picture path below keeps the folder's own
  // spelling.
  EXPECT_TRUE(game->_get_pack("night")->active);
  EXPECT_EQ(game->current_level_image_path, "res://image_packs/Night/a.png");
  EXPECT_EQ(saved_file()["active_pack_ids"], engine::Json::array({"default", "night"}));
  // The player's choice goes to the file; the list read at start-up stays.
  EXPECT_TRUE(game->saved_active_pack_ids.empty());
  frames(1);
  EXPECT_TRUE(game->content_menu_panel->visible);
  int deactivate_buttons = 0;
  std::vector<engine::Control*> controls;
  tree->visible_controls(controls);
  for (auto* c : controls) {
    if (auto* b = dynamic_cast<engine::Button*>(c); b && b->text == "Deactivate") ++deactivate_buttons;
  }
  // The old screen had one Deactivate button, so rows left over from it would make three.
  EXPECT_EQ(deactivate_buttons, 2);
}

TEST_F(PackToggle, SwitchingOffTheDefaultBesideAnEmptyPackSwitchesItBackOn) {
  add_packaged_png("default", "d.png");
  // The folder name becomes the id "starter-empty", and the pack is active from the start although
  // it holds no pictures.
  std::filesystem::create_directories(packaged("image_packs/starter_empty"));
  boot();
  ASSERT_TRUE(game->_get_pack("starter-empty")->active);
  // With the default off, the one active pack would have no picture to show, so the default comes
  // back on.
  game->_on_toggle_pack_pressed("default");
  EXPECT_TRUE(game->_get_pack("default")->active);
  EXPECT_EQ(game->background_image_paths, (std::vector<std::string>{"res://image_packs/default/d.png"}));
}

TEST_F(PackToggle, AnUnknownIdDoesNothing) {
  add_packaged_png("default", "d.png");
  boot();
  game->_on_toggle_pack_pressed("nope");
  EXPECT_FALSE(game->content_menu_panel->visible);
  EXPECT_TRUE(game->_get_pack("default")->active);
}

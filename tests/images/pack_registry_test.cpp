/*
 * Checks how folders of pictures become packs, which packs are active, and which pictures the
 * levels then draw from. A folder name is cleaned to an id; packaged and downloaded folders with
 * the same id share one pack; the saved list or the default rule sets each pack's active state;
 * and the active packs' pictures form one sorted list. Folders and the progress file must be in
 * place before boot(), which does all of this.
 */
#include <gtest/gtest.h>

#include "src/core/image_pack_manager.h"
#include "tests/images/images_fixture.h"

// Cleaning trims the ends, lowers the case and turns inner spaces into underscores; the underscore
// after a leading "starter" becomes a hyphen, while the ones in "free__x" stay. The title splits
// the id at hyphens and underscores and drops empty pieces, so "-city-lights-" gives "City
// Lights".
TEST(PackIds, CleaningAndTitles) {
  struct Case {
    const char* folder;
    const char* id;
    const char* title;
  };
  const Case cases[] = {
      {"Starter_Ocean Views", "starter-ocean_views", "Starter Ocean Views"},
      {"  \tStarter_Ocean Views\n", "starter-ocean_views", "Starter Ocean Views"},
      {"free__x", "free__x", "Free X"},
      {"default", "default", "Default"},
      {"Default", "default", "Default"},
      {"", "", ""},
      {"   ", "", ""},
      {"-city-lights-", "-city-lights-", "City Lights"},
      // The first character of every piece is upper-cased, accented letters too.
      {"\xC3\x89t\xC3\xA9 Nuit", "\xC3\xA9t\xC3\xA9_nuit", "\xC3\x89t\xC3\xA9 Nuit"},
      {"\xD0\x9C\xD0\xBE\xD1\x80\xD0\xB5-\xC5\x82\xC4\x85ka", "\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5-\xC5\x82\xC4\x85ka",
       "\xD0\x9C\xD0\xBE\xD1\x80\xD0\xB5 \xC5\x81\xC4\x85ka"},
  };
  for (const Case& c : cases) {
    std::string id = Main::_clean_pack_id(c.folder);
    EXPECT_EQ(id, c.id) << c.folder;
    EXPECT_EQ(Main::_clean_pack_id(id), id) << "cleaning twice changes nothing: " << c.folder;
    EXPECT_EQ(Main::_title_from_pack_id(id), c.title) << c.folder;
  }
}

class PackRegistry : public ImagesFixture {
 protected:
  // Takes the cleaned id, not the folder name: "night_cities" for the folder "Night Cities".
  const ImagePack* pack(const std::string& id) { return game->_get_pack(id); }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const auto& p : game->image_packs) out.push_back(p.id);
    return out;
  }
};

// A companion entry counts as the picture it is named after, even when that picture is absent, and
// a.png with its companion is listed once. Names starting with a dot are skipped, folders
// included. Extensions match in either case, and the order is by byte, so B.JPG comes before
// a.png.
TEST_F(PackRegistry, CollectsImagesOnceThroughCompanionEntriesAndSubFolders) {
  add_packaged_png("default", "a.png");
  test_pictures::write_text(packaged("image_packs/default/a.png.import"), "");
  test_pictures::write_text(packaged("image_packs/default/only_companion.jpg.remap"), "");
  add_packaged_png("default", "B.JPG");
  add_packaged_png("default", "nested/deeper/c.WebP");
  test_pictures::write_text(packaged("image_packs/default/notes.txt"), "");
  test_pictures::write_text(packaged("image_packs/default/.hidden.png"), "");
  add_packaged_png("default", ".cache/d.png");
  boot();
  const std::vector<std::string> expected = {
      "res://image_packs/default/B.JPG", "res://image_packs/default/a.png",
      "res://image_packs/default/nested/deeper/c.WebP", "res://image_packs/default/only_companion.jpg"};
  ASSERT_NE(pack("default"), nullptr);
  EXPECT_EQ(pack("default")->image_paths, expected);
  EXPECT_EQ(game->background_image_paths, expected);
}

// Unlike the collecting done at boot, this one does not enter sub-folders and does take names
// starting with a dot. It needs no booted game.
TEST_F(PackRegistry, StandAloneCollectorStaysInTheFolder) {
  add_packaged_png("default", "a.png");
  test_pictures::write_text(packaged("image_packs/default/a.png.import"), "");
  test_pictures::write_text(packaged("image_packs/default/.dot.bmp"), "");
  add_packaged_png("default", "sub/b.png");
  test_pictures::write_text(packaged("image_packs/default/readme.md"), "");
  EXPECT_EQ(ImagePackManager::collect_image_paths("res://image_packs/default"),
            (std::vector<std::string>{"res://image_packs/default/.dot.bmp", "res://image_packs/default/a.png"}));
  EXPECT_TRUE(ImagePackManager::collect_image_paths("res://image_packs/missing").empty());
  EXPECT_TRUE(ImagePackManager::is_image_file("x/Y.SVG"));
  EXPECT_TRUE(ImagePackManager::is_image_file("photo.jpeg"));
  // A bare "png" has no dot and so no extension.
  EXPECT_FALSE(ImagePackManager::is_image_file("png"));
  EXPECT_FALSE(ImagePackManager::is_image_file("a.png.import"));
  EXPECT_FALSE(ImagePackManager::is_image_file("a.gif"));
}

// Without a saved list the id and the origin decide: aurora is on because it was downloaded,
// night_cities matches no rule and stays off. The default pack comes first, packaged folders
// follow in byte order (N, S, f), and downloaded ones come last.
TEST_F(PackRegistry, FirstStartSwitchesOnTheDefaultStarterFreeAndDownloadedPacks) {
  add_packaged_png("default", "d.png");
  add_packaged_png("Starter_Ocean Views", "o.png");
  add_packaged_png("free_sky", "s.png");
  add_packaged_png("Night Cities", "n.png");
  add_packaged_png(".git", "x.png");
  add_downloaded_png("aurora", "u.png");
  boot();
  EXPECT_EQ(ids(), (std::vector<std::string>{"default", "night_cities", "starter-ocean_views", "free_sky", "aurora"}));
  EXPECT_EQ(pack("starter-ocean_views")->title, "Starter Ocean Views");
  EXPECT_EQ(pack("starter-ocean_views")->folder, "res://image_packs/Starter_Ocean Views");
  EXPECT_EQ(pack("aurora")->folder, "user://server_packs/aurora");
  EXPECT_TRUE(pack("default")->active);
  EXPECT_TRUE(pack("starter-ocean_views")->active);
  EXPECT_TRUE(pack("free_sky")->active);
  EXPECT_TRUE(pack("aurora")->active);
  EXPECT_FALSE(pack("night_cities")->active);
  // Packaged pictures sort before per-user ones.
  EXPECT_EQ(game->background_image_paths,
            (std::vector<std::string>{"res://image_packs/Starter_Ocean Views/o.png", "res://image_packs/default/d.png",
                                      "res://image_packs/free_sky/s.png", "user://server_packs/aurora/u.png"}));
}

TEST_F(PackRegistry, TheSavedActiveListDecides) {
  add_packaged_png("default", "d.png");
  add_packaged_png("Night Cities", "n.png");
  add_packaged_png("starter_sea", "s.png");
  // Saved entries are cleaned before they are compared, so a folder name works as well as an id.
  // With a list that matches, the default rule no longer applies, not even to the default pack.
  write_progress(R"({"active_pack_ids": ["Night Cities"]})");
  boot();
  EXPECT_FALSE(pack("default")->active);
  EXPECT_FALSE(pack("starter-sea")->active);
  EXPECT_TRUE(pack("night_cities")->active);
  EXPECT_EQ(game->background_image_paths, (std::vector<std::string>{"res://image_packs/Night Cities/n.png"}));
}

// The fallback is the default pack alone, not the first-start rule, so the starter pack stays off.
TEST_F(PackRegistry, ASavedListNamingNoPackFallsBackToTheDefaultPack) {
  add_packaged_png("default", "d.png");
  add_packaged_png("starter_sea", "s.png");
  write_progress(R"({"active_pack_ids": ["gone"]})");
  boot();
  EXPECT_TRUE(pack("default")->active);
  EXPECT_FALSE(pack("starter-sea")->active);
  EXPECT_EQ(game->background_image_paths, (std::vector<std::string>{"res://image_packs/default/d.png"}));
}

// The saved pack exists and stays active, but it has no pictures, so the default pack is switched
// on as well.
TEST_F(PackRegistry, EmptyActivePacksBringTheDefaultPackInBeside) {
  add_packaged_png("default", "d.png");
  std::filesystem::create_directories(packaged("image_packs/empty_one"));
  write_progress(R"({"active_pack_ids": ["empty_one"]})");
  boot();
  EXPECT_TRUE(pack("empty_one")->active);
  EXPECT_TRUE(pack("default")->active);
  EXPECT_EQ(game->background_image_paths, (std::vector<std::string>{"res://image_packs/default/d.png"}));
}

// No default folder is created here, yet the registry still holds a default pack.
TEST_F(PackRegistry, NoPicturesAnywhereGivesAnEmptyList) {
  boot();
  ASSERT_EQ(ids(), (std::vector<std::string>{"default"}));
  EXPECT_TRUE(pack("default")->image_paths.empty());
  EXPECT_TRUE(game->background_image_paths.empty());
}

// Needs a file system that tells "default" from "Default"; otherwise both names are one folder.
TEST_F(PackRegistry, FoldersThatCleanToOneIdMerge) {
  add_packaged_png("default", "d.png");
  add_packaged_png("Default", "e.png");
  add_packaged_png("Sea", "p.png");
  add_downloaded_png("sea", "q.png");
  boot();
  EXPECT_EQ(ids(), (std::vector<std::string>{"default", "sea"}));
  EXPECT_EQ(pack("default")->title, "Default");
  EXPECT_EQ(pack("default")->image_paths,
            (std::vector<std::string>{"res://image_packs/Default/e.png", "res://image_packs/default/d.png"}));
  const ImagePack* sea = pack("sea");
  EXPECT_EQ(sea->title, "Sea");
  // The downloaded folder replaces the packaged one as the pack's folder, while the pictures of
  // both are kept.
  EXPECT_EQ(sea->folder, "user://server_packs/sea");
  EXPECT_EQ(sea->image_paths,
            (std::vector<std::string>{"res://image_packs/Sea/p.png", "user://server_packs/sea/q.png"}));
  EXPECT_TRUE(sea->active);  // the downloaded half is default-on
}

// The pack passed in is blank, so the result rests on the id argument and the saved list. One
// object is reused to show that the call also clears a flag set earlier.
TEST_F(PackRegistry, AppliedActiveStateFollowsTheIdRuleOnly) {
  boot();
  ImagePack p;
  game->_apply_pack_active_state(p, "Starter_Sea");
  EXPECT_TRUE(p.active);
  game->_apply_pack_active_state(p, "night");
  EXPECT_FALSE(p.active);
  game->saved_active_pack_ids = {"night"};
  game->_apply_pack_active_state(p, "night");
  EXPECT_TRUE(p.active);
}

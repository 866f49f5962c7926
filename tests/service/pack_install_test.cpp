// Installing pack archives: where entries land, what a hostile archive
// cannot do, and what the install does to the registry and the progress.
#include <filesystem>

#include "tests/service/service_fixture.h"
#include "tests/service/zip_builder.h"

namespace fs = std::filesystem;

namespace {

class WlPackInstall : public ServiceFixture {
 protected:
  void SetUp() override {
    // Installs need no server: the fixture's silent loopback port keeps the
    // start-up request in flight, so no transport message can replace the
    // install's own (a fixed port such as 9 may have a listener on some hosts).
    ServiceFixture::SetUp();
    boot(1);
  }
  fs::path user(const std::string& rest) const { return fs::path(data_dir()) / rest; }
};

TEST_F(WlPackInstall, UnpacksIntoThePackFolderKeepsTheArchiveAndActivates) {
  const auto zip = build_zip({{"art/one.png", tiny_png()}, {"two.png", tiny_png()}, {"readme.txt", "hi"},
                              {"art/", ""}});
  ASSERT_FALSE(zip.empty());
  game->_wl_install_pack_zip("my-pack", zip);
  EXPECT_TRUE(fs::is_regular_file(user("server_packs/my-pack/art/one.png")));
  EXPECT_TRUE(fs::is_regular_file(user("server_packs/my-pack/two.png")));
  EXPECT_TRUE(fs::is_regular_file(user("server_packs/my-pack/readme.txt")));
  EXPECT_EQ(fs::file_size(user("downloads/my-pack.zip")), zip.size());
  EXPECT_NE(std::find(game->saved_active_pack_ids.begin(), game->saved_active_pack_ids.end(), "my-pack"),
            game->saved_active_pack_ids.end());
  ImagePack* pack = game->_get_pack("my-pack");
  ASSERT_NE(pack, nullptr);
  EXPECT_TRUE(pack->active);
  EXPECT_EQ(pack->image_paths.size(), 2u);
  EXPECT_EQ(pack->title, "My Pack");
  EXPECT_EQ(message(), "Downloaded pack: My Pack");
  // The progress file was written with the pack active.
  auto progress = engine::parse_json(engine::files::read_text(Main::SAVE_PATH).value_or(""));
  ASSERT_TRUE(progress.is_object());
  EXPECT_NE(progress["active_pack_ids"].dump().find("my-pack"), std::string::npos);
}

TEST_F(WlPackInstall, FirstInstallKeepsThePacksThatWereActive) {
  ASSERT_TRUE(game->saved_active_pack_ids.empty());
  const std::vector<std::string> before = game->_current_active_pack_ids();
  ASSERT_FALSE(before.empty());
  game->_wl_install_pack_zip("extra", build_zip({{"x.png", tiny_png()}}));
  for (const std::string& id : before) {
    ASSERT_NE(game->_get_pack(id), nullptr) << id;
    EXPECT_TRUE(game->_get_pack(id)->active) << id;
  }
  EXPECT_TRUE(game->_get_pack("extra")->active);
}

// Hostile entries never leave the pack folder.
TEST_F(WlPackInstall, HostileEntriesStayInsideOrAreSkipped) {
  const auto zip = build_zip({
      {"../escape.png", tiny_png()},
      {"a/../../escape2.png", tiny_png()},
      {"name..with-dots.png", tiny_png()},
      {"/abs/lead.png", tiny_png()},
      {"link.png", "/etc/passwd", true},
      {"ok.png", tiny_png()},
  });
  ASSERT_FALSE(zip.empty());
  game->_wl_install_pack_zip("hostile", zip);
  EXPECT_FALSE(fs::exists(user("server_packs/escape.png")));
  EXPECT_FALSE(fs::exists(user("escape2.png")));
  EXPECT_FALSE(fs::exists(user("server_packs/hostile/name..with-dots.png")));
  EXPECT_TRUE(fs::is_regular_file(user("server_packs/hostile/abs/lead.png")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(user("server_packs/hostile/link.png"))));
  EXPECT_TRUE(fs::is_regular_file(user("server_packs/hostile/ok.png")));
  EXPECT_FALSE(fs::exists("/abs/lead.png"));
}

TEST_F(WlPackInstall, ZipBombStopsBeforeFillingTheDisk) {
  // 20 MiB of zeros squeeze into a few KiB; with the limit lowered to 6 MiB
  // the install must stop and never activate the pack.
  game->wl_pack_max_unpacked_bytes = 6u << 20;
  const std::string chunk(4u << 20, '\0');
  const auto zip = build_zip({{"a.png", chunk}, {"b.png", chunk}, {"c.png", chunk}, {"d.png", chunk}, {"e.png", chunk}},
                             9);
  ASSERT_FALSE(zip.empty());
  ASSERT_LT(zip.size(), 200u << 10);
  game->_wl_install_pack_zip("bomb", zip);
  EXPECT_EQ(message(), "Pack archive is too large to unpack.");
  std::uintmax_t written = 0;
  for (const auto& f : fs::recursive_directory_iterator(user("server_packs/bomb"))) {
    if (f.is_regular_file()) written += f.file_size();
  }
  EXPECT_LE(written, game->wl_pack_max_unpacked_bytes);
  EXPECT_EQ(std::find(game->saved_active_pack_ids.begin(), game->saved_active_pack_ids.end(), "bomb"),
            game->saved_active_pack_ids.end());
}

TEST_F(WlPackInstall, TooManyEntriesStopsTheInstall) {
  game->wl_pack_max_entries = 10;
  std::vector<ZipEntrySpec> entries;
  for (int i = 0; i <= 10; ++i) entries.push_back({"f" + std::to_string(i) + ".png", tiny_png()});
  const auto zip = build_zip(entries);
  ASSERT_FALSE(zip.empty());
  game->_wl_install_pack_zip("many", zip);
  EXPECT_EQ(message(), "Pack archive has too many files.");
  EXPECT_FALSE(fs::exists(user("server_packs/many/f0.png")));
}

TEST_F(WlPackInstall, BrokenArchivesAndEmptyBodies) {
  game->_show_message("before", 5);
  game->_wl_install_pack_zip("empty", {});
  EXPECT_EQ(message(), "before");
  EXPECT_FALSE(fs::exists(user("downloads/empty.zip")));
  const std::string junk = "this is not a zip archive";
  game->_wl_install_pack_zip("junk", std::vector<std::uint8_t>(junk.begin(), junk.end()));
  EXPECT_EQ(message(), "Could not open downloaded pack.");
  EXPECT_TRUE(fs::is_regular_file(user("downloads/junk.zip")));
}

}  // namespace

// The client against the real Wendlass server of this repository, started
// on a loopback port over HTTPS with a throwaway database: a player's whole
// story from the first start to signing out.
#include <filesystem>

#include "tests/service/service_fixture.h"
#include "tests/service/wendlass_process.h"
#include "tests/service/zip_builder.h"
#include "tests/support/scripted_https_server.h"
#include "tools/automation/automation.h"

namespace fs = std::filesystem;

namespace {

class WlRealServer : public ServiceFixture {
 protected:
  static const test_support::TestCertificate& cert() { return test_support::default_test_certificate(); }
  void SetUp() override {
    ServiceFixture::SetUp();
    if (!WendlassProcess::built()) GTEST_SKIP() << "wendlass-server is not built at " << WendlassProcess::binary();
    server_dir_ = data_dir() + "-server";
    fs::create_directories(server_dir_);
    write_packs(server_dir_ + "/packs");
    ASSERT_TRUE(server_.start(server_dir_, server_dir_ + "/packs", cert().cert_file, cert().key_file)) << "wendlass-server did not start";
    point_at(server_.api_base(), cert().cert_file);
  }
  void TearDown() override {
    ServiceFixture::TearDown();
    std::error_code ec;
    fs::remove_all(server_dir_, ec);
  }
  // The server's pack folder: the two free starters and one pack for 13 and up.
  static void write_packs(const std::string& dir) {
    const std::pair<const char*, int> packs[] = {{"starter-aurora-nights", 3}, {"starter-city-lights", 2}, {"deep-nebula", 2}};
    for (const auto& [slug, count] : packs) {
      fs::create_directories(fs::path(dir) / slug / "night");
      for (int i = 0; i < count; ++i) {
        const std::string name = (i == 0 ? std::string("night/") : std::string()) + "pic" + std::to_string(i) + ".png";
        engine::files::write_atomic((fs::path(dir) / slug / name).string(), tiny_png());
      }
    }
    engine::files::write_atomic(dir + "/catalog.json", R"({"apps": ["spindrel"], "packs": [
      {"slug": "starter-aurora-nights", "title": "Aurora Nights", "app": "spindrel", "free": true, "min_age": 0},
      {"slug": "starter-city-lights", "title": "City Lights", "app": "spindrel", "free": true, "min_age": 0},
      {"slug": "deep-nebula", "title": "Deep Nebula", "app": "spindrel", "free": false, "min_age": 13}]})");
  }
  void fill(const std::string& placeholder, const std::string& text) {
    engine::LineEdit* input = automation::find_line_edit(*tree, placeholder);
    ASSERT_NE(input, nullptr) << placeholder;
    input->text = text;
  }
  void register_account(const std::string& email, const std::string& birthday = "") {
    ASSERT_TRUE(press("Account"));
    fill("Email", email);
    fill("Password", "correct horse 1");
    ASSERT_TRUE(press_in_menu("Create Account"));
    fill("Birthday for age-restricted packs, YYYY-MM-DD", birthday);
    ASSERT_TRUE(press_in_menu("Create"));
    ASSERT_TRUE(wait_idle(60));
  }

  // Frames in real time until that request is the one in flight; false after
  // a minute (a count of frames would shrink to a few seconds on a slow machine
  // once each frame's own work is added).
  bool frames_until_pending(const std::string& tag, double seconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      frames(1);
      if (game->wl_pending_request == tag) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  WendlassProcess server_;
  std::string server_dir_;
};

TEST_F(WlRealServer, FirstStartChecksHealth) {
  boot(1);
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_status, "Connected to Wendlass (clean URL)");
  EXPECT_EQ(game->wl_last_http_code, 200);
  EXPECT_EQ(game->wl_last_url, server_.api_base() + "/health");
  EXPECT_FALSE(game->wl_device_id.empty());
  EXPECT_EQ(engine::files::read_text(Main::WL_DEVICE_PATH).value_or(""), game->wl_device_id);
}

TEST_F(WlRealServer, RegisterSyncsDownloadsInstallsAndShowsThePacks) {
  boot(1);
  ASSERT_TRUE(wait_idle());
  register_account("new.player-1@example.org");
  EXPECT_FALSE(game->wl_token.empty());
  EXPECT_EQ(game->wl_email, "new.player-1@example.org");
  EXPECT_EQ(game->wl_display_name, "new_player_1");
  for (const char* slug : {"starter-aurora-nights", "starter-city-lights"}) {
    SCOPED_TRACE(slug);
    ImagePack* pack = game->_get_pack(slug);
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->active);
    ASSERT_FALSE(pack->image_paths.empty());
    EXPECT_TRUE(fs::is_regular_file(fs::path(data_dir()) / "downloads" / (std::string(slug) + ".zip")));
    for (const std::string& path : pack->image_paths) {
      EXPECT_NE(std::find(game->background_image_paths.begin(), game->background_image_paths.end(), path),
                game->background_image_paths.end());
    }
  }
  // The age-restricted pack is neither downloaded nor shown to a player
  // without a birthday (whether it appears as an empty pack or not at all).
  ImagePack* nebula = game->_get_pack("deep-nebula");
  EXPECT_TRUE(nebula == nullptr || nebula->image_paths.empty());
  for (const std::string& path : game->background_image_paths) {
    EXPECT_EQ(path.find("deep-nebula"), std::string::npos) << path;
  }
  EXPECT_FALSE(fs::exists(fs::path(data_dir()) / "downloads" / "deep-nebula.zip"));
  EXPECT_TRUE(game->wl_download_queue.empty());
  // The account file holds the account; the token only as the owner's file member.
  engine::Json account = account_file();
  EXPECT_EQ(account["email"], "new.player-1@example.org");
  EXPECT_EQ(account["use_query_routes"], false);
}

TEST_F(WlRealServer, UploadAfterSaveAndLoadSaveAppliesItAndStartsItsLevel) {
  boot(1);
  ASSERT_TRUE(wait_idle());
  register_account("saver@example.org");
  game->money = 1234;
  game->debt_balance = 17;
  game->current_level = 3;
  game->highest_level = 3;
  game->_save_progress();
  EXPECT_EQ(game->wl_pending_request, "save_post");
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_last_status, "Cloud save updated");

  // Local progress moves on; Load Save brings the cloud copy back.
  game->money = 5;
  game->current_level = 1;
  game->wl_last_status = "";
  ASSERT_TRUE(press("Account"));
  ASSERT_TRUE(press_in_menu("Load Save"));
  EXPECT_EQ(game->wl_pending_request, "save_get");
  ASSERT_TRUE(frames_until_pending("save_post"));
  EXPECT_EQ(message(), "Cloud save loaded.");
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->money, 1234);
  EXPECT_EQ(game->debt_balance, 17);
  EXPECT_EQ(game->current_level, 3);
  EXPECT_EQ(game->wl_last_status, "Cloud save updated");  // the load's own save was uploaded
  auto progress = engine::parse_json(engine::files::read_text(Main::SAVE_PATH).value_or(""));
  EXPECT_EQ(progress["money"], 1234);
  EXPECT_EQ(progress["current_level"], 3);
}

TEST_F(WlRealServer, LogoutSignsOutAndAStaleTokenSignsOutAtStart) {
  boot(1);
  ASSERT_TRUE(wait_idle());
  register_account("leaver@example.org");
  ASSERT_TRUE(press("Account"));
  ASSERT_TRUE(press_in_menu("Logout"));
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_token, "");
  EXPECT_EQ(game->wl_last_status, "Logged out; local mode");
  EXPECT_EQ(message(), "Logged out.");

  // A token the server does not know: the start's library sync answers 401.
  tree.reset();
  game.reset();
  engine::Json account = {{"token", "not-a-real-token"}, {"email", "ghost@example.org"}, {"display_name", "Ghost"},
                          {"use_query_routes", false}, {"saved_at", "2024-01-01T00:00:00"}};
  ASSERT_TRUE(engine::files::write_atomic(Main::WL_ACCOUNT_PATH, engine::dump_json_tabs(account)));
  boot(1);
  EXPECT_EQ(game->wl_pending_request, "library");
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(game->wl_token, "");
  EXPECT_EQ(game->wl_last_status, "Logged out; local mode");
  EXPECT_EQ(account_file()["token"], "");
}

}  // namespace

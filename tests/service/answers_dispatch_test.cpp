// What the library, catalog and cloud-save answers do, and the chaining that
// follows from the channel being free when an answer is handled. Answers are
// handed to the completion directly; the requests they chain stay in flight
// on the fixture's silent port.
#include <filesystem>

#include "engine/net/http_client.h"
#include "tests/service/service_fixture.h"
#include "tests/service/zip_builder.h"

namespace fs = std::filesystem;

namespace {

class WlAnswers : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    boot(1);
    ASSERT_EQ(game->wl_pending_request, "health");
    complete("health", 200, "{\"ok\":true}");
    game->wl_token = "tok";
  }
  // Completes the request in flight as if `tag` had been answered with `body`.
  void complete(const std::string& tag, int code, const std::string& body) {
    idle_facility();
    game->wl_pending_request = tag;
    game->_on_wl_request_completed(engine::HttpResult::Success, code, {},
                                   std::vector<std::uint8_t>(body.begin(), body.end()));
  }
  void free_channel() {
    idle_facility();
    game->wl_pending_request.clear();
  }
  // A fresh facility with nothing in flight (the old one's request is dropped
  // unanswered); what it sends next stays in flight on the silent port.
  void idle_facility() { game->wl_http = std::make_shared<engine::HttpClient>(); }
};

TEST_F(WlAnswers, LibraryWithThreePacksStartsTheFirstDownloadAndQueuesTheRest) {
  complete("library", 200,
           R"({"owned_packs":[{"slug":"p-one","title":"One"},{"slug":"p-two"},{"slug":"p-three"}]})");
  EXPECT_EQ(game->wl_pending_request, "download_pack");
  EXPECT_EQ(game->wl_pending_pack_slug, "p-one");
  EXPECT_EQ(game->wl_download_queue, (std::vector<std::string>{"p-two", "p-three"}));
  EXPECT_EQ(message(), "Server request already running: download_pack");  // the catalog was refused
  ASSERT_NE(game->_get_pack("p-one"), nullptr);
  EXPECT_EQ(game->_get_pack("p-one")->title, "One");
  EXPECT_EQ(game->_get_pack("p-two")->title, "P Two");
}

TEST_F(WlAnswers, EmptyLibrarySyncsAndFetchesTheCatalog) {
  complete("library", 200, R"({"owned_packs":[]})");
  EXPECT_EQ(game->wl_last_status, "Connecting: packs");
  EXPECT_EQ(game->wl_last_route, "/packs?app=spindrel");
  EXPECT_EQ(message(), "Wendlass library synced.");
}

TEST_F(WlAnswers, LibraryOfPacksOnDiskSavesUploadsAndRefusesTheCatalog) {
  fs::create_directories(fs::path(data_dir()) / "server_packs" / "have-it");
  engine::files::write_atomic("user://server_packs/have-it/a.png", tiny_png());
  complete("library", 200, R"({"owned_packs":[{"slug":"have-it"}]})");
  EXPECT_EQ(game->wl_pending_request, "save_post");
  EXPECT_EQ(message(), "Server request already running: save_post");
  EXPECT_TRUE(game->wl_download_queue.empty());
  EXPECT_EQ(game->wl_last_payload["app_slug"], "spindrel");
  const engine::Json& save = game->wl_last_payload["save"];
  EXPECT_EQ(save["current_level"], save["level"]);
  EXPECT_FALSE(save.contains("highest_level"));
}

TEST_F(WlAnswers, SkippedEntriesAndCleanedSlugs) {
  complete("library", 200, R"({"owned_packs":[
      {"slug":"kids-only","age_allowed":false}, {"title":"no slug"}, {"slug":"   "}, {"slug":"a/b"},
      {"slug":"a\\b"}, {"slug":"x..y"}, 7, {"slug":"Starter_Deep Sea"}]})");
  EXPECT_EQ(game->_get_pack("kids-only"), nullptr);
  EXPECT_EQ(game->_get_pack("a/b"), nullptr);
  EXPECT_EQ(game->_get_pack("x..y"), nullptr);
  ASSERT_NE(game->_get_pack("starter-deep_sea"), nullptr);
  EXPECT_EQ(game->wl_pending_pack_slug, "starter-deep_sea");
  EXPECT_EQ(game->wl_last_route, "/download/pack?slug=starter-deep_sea");

  // The catalog registers an age-restricted pack without downloading it.
  free_channel();
  game->wl_download_queue = {"queued"};
  complete("packs", 200, R"({"packs":[{"slug":"grown-up","title":"Grown","age_allowed":false}, {"slug":"queued"}]})");
  ASSERT_NE(game->_get_pack("grown-up"), nullptr);
  EXPECT_EQ(game->_get_pack("grown-up")->title, "Grown");
  EXPECT_EQ(game->wl_pending_pack_slug, "queued");
  EXPECT_TRUE(game->wl_download_queue.empty());
  // While the channel is busy a slug waits in the queue once.
  game->_wl_queue_pack_download("again");
  game->_wl_queue_pack_download("again");
  EXPECT_EQ(game->wl_download_queue, (std::vector<std::string>{"again"}));
}

// "." would unpack into the downloaded-packs folder itself, and a folder whose
// name begins with "." is never registered by the scan: neither is usable.
TEST_F(WlAnswers, SlugsBeginningWithAFullStopAreSkipped) {
  complete("library", 200, R"({"owned_packs":[{"slug":"."},{"slug":" .hidden"},{"slug":"ok.pack"}]})");
  EXPECT_EQ(game->_get_pack("."), nullptr);
  EXPECT_EQ(game->_get_pack(".hidden"), nullptr);
  ASSERT_NE(game->_get_pack("ok.pack"), nullptr);
  EXPECT_EQ(game->wl_pending_pack_slug, "ok.pack");
  EXPECT_TRUE(game->wl_download_queue.empty());
  free_channel();
  game->_wl_queue_pack_download(".");
  game->_wl_queue_pack_download(".x");
  EXPECT_EQ(game->wl_pending_request, "");
  EXPECT_TRUE(game->wl_download_queue.empty());
}

TEST_F(WlAnswers, DownloadQueueWaitsWithoutATokenAndMovesAgainAfterSignIn) {
  game->wl_token.clear();
  free_channel();
  game->_wl_queue_pack_download("later");
  EXPECT_EQ(game->wl_pending_request, "");
  EXPECT_EQ(game->wl_download_queue, (std::vector<std::string>{"later"}));
  complete("login", 200, R"({"token":"new","user":{"email":"e@x.org"}})");
  EXPECT_EQ(game->wl_display_name, "e@x.org");
  EXPECT_EQ(game->wl_pending_request, "library");  // the sign-in's sync wins the free channel
  EXPECT_EQ(game->wl_download_queue, (std::vector<std::string>{"later"}));
}

TEST_F(WlAnswers, LoginAnswerWithoutTokenStaysSignedOut) {
  game->wl_token.clear();
  game->wl_email = "typed@x.org";
  complete("login", 200, R"({"ok":true})");
  EXPECT_EQ(game->wl_token, "");
  EXPECT_EQ(game->wl_display_name, "typed@x.org");
  EXPECT_EQ(game->wl_last_status, "Logged in as typed@x.org");
  EXPECT_EQ(message(), "Log in first to sync owned packs.");
  EXPECT_EQ(account_file()["email"], "typed@x.org");
}

TEST_F(WlAnswers, CloudSaveAppliedInOrder) {
  game->highest_level = 2;
  complete("save_get", 200, R"({"save":{"level":"6","money":-40.9,"debt_balance":12,
      "active_pack_ids":["Default"],"discovered_image_paths":["a","a"],"saved_gallery_paths":"not a list",
      "completed_level_ids":[3,"4"]}})");
  EXPECT_EQ(game->current_level, 6);
  EXPECT_EQ(game->highest_level, 2);
  EXPECT_EQ(game->money, -40);
  EXPECT_EQ(game->debt_balance, 12);
  EXPECT_EQ(game->saved_active_pack_ids, (std::vector<std::string>{"default"}));
  EXPECT_EQ(game->discovered_image_paths, (std::vector<std::string>{"a", "a"}));
  EXPECT_TRUE(game->saved_gallery_paths.empty());
  EXPECT_EQ(game->completed_level_ids, engine::Json::parse("[3,\"4\"]"));
  EXPECT_EQ(message(), "Cloud save loaded.");
  // The load's own save went out as an upload; the level start that followed found the channel busy.
  EXPECT_EQ(game->wl_pending_request, "save_post");
  auto progress = engine::parse_json(engine::files::read_text(Main::SAVE_PATH).value_or(""));
  EXPECT_EQ(progress["current_level"], 6);
}

TEST_F(WlAnswers, NoCloudSaveChangesNothing) {
  for (const char* body : {R"({"ok":true})", R"({"save":null})", R"({"save":[1]})"}) {
    free_channel();
    game->money = 77;
    complete("save_get", 200, body);
    EXPECT_EQ(message(), "No cloud save yet.") << body;
    EXPECT_EQ(game->money, 77);
  }
  free_channel();
  game->current_level = 4;
  complete("save_get", 200, R"({"save":{"money":5}})");
  EXPECT_EQ(game->current_level, 4);
  EXPECT_EQ(game->money, 5);
}

TEST_F(WlAnswers, SaveNowAndLoadSaveRules) {
  // Busy: Save Now is silent, Load Save names the running request.
  game->wl_pending_request = "library";
  game->_show_message("quiet", 5);
  game->_wl_upload_cloud_save();
  EXPECT_EQ(message(), "quiet");
  game->_wl_download_cloud_save();
  EXPECT_EQ(message(), "Server request already running: library");
  // Signed out.
  free_channel();
  game->wl_token.clear();
  game->_wl_download_cloud_save();
  EXPECT_EQ(message(), "Log in first to load cloud save.");
  game->_wl_upload_cloud_save();
  EXPECT_EQ(game->wl_pending_request, "");
  game->_save_progress();
  EXPECT_EQ(game->wl_pending_request, "");
}

}  // namespace

// The cloud save: round trip, limits, history and restore.
#include "support/service_fixture.hpp"

namespace wendlass_test {
namespace {

using nlohmann::json;

// Adds the two save calls to the service fixture. upload returns the whole answer, so a test can
// check refusals, while download drops the status and gives just the parsed body.
class SaveTest : public ServiceTest {
protected:
  HttpAnswer upload(const json& save, const std::string& token) {
    return client_.post_json(api("/save"), {{"app_slug", "spindrel"}, {"save", save}}, token);
  }
  json download(const std::string& token) { return client_.get(api("/save?app_slug=spindrel"), token).json(); }
};

// An account without a save gets 200 with a null save, not an error.
TEST_P(SaveTest, BeforeAnyUploadTheSaveIsNull) {
  const std::string token = register_account("fresh@example.org");
  const HttpAnswer answer = client_.get(api("/save?app_slug=spindrel"), token);
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.json()["ok"], true);
  // This check has to come first: operator[] on a non-const JSON object inserts null for a missing
  // key, so the null check alone would also pass if the answer had no save member.
  ASSERT_TRUE(answer.json().contains("save"));
  EXPECT_TRUE(answer.json()["save"].is_null());
}

// Two accounts are registered so that the second can show that one player's save does not appear
// in another's download.
TEST_P(SaveTest, AnUploadedSaveComesBackAsStoredForItsAccountOnly) {
  const std::string token = register_account("player@example.org");
  const std::string other = register_account("other@example.org");
  // The values cover what a careless round trip could change: a negative number, an empty list, a
  // list mixing texts and a number, and text outside ASCII. The comparison below is between parsed
  // values, so key order and spacing do not matter.
  const json save = {{"current_level", 7},
                     {"level", 7},
                     {"money", -40},
                     {"debt_balance", 12},
                     {"active_pack_ids", {"default", "starter-city-lights"}},
                     {"discovered_image_paths", {"user://server_packs/starter-city-lights/city.webp"}},
                     {"saved_gallery_paths", json::array()},
                     {"completed_level_ids", {"1", "2", 3}},
                     {"updated_at", "2030-06-15T14:00:00"},
                     {"unicode", "Zürich ☃"}};
  const HttpAnswer stored = upload(save, token);
  ASSERT_EQ(stored.status, 200) << stored.body;
  EXPECT_EQ(stored.json()["ok"], true);
  EXPECT_EQ(download(token)["save"], save);
  EXPECT_TRUE(download(other)["save"].is_null());

  // The second save has one member. Comparing the whole object shows that an upload replaces the
  // earlier save and does not merge into it, since money or level would otherwise still be there.
  upload({{"current_level", 8}}, token);
  EXPECT_EQ(download(token)["save"], (json{{"current_level", 8}}));
}

// The bodies are raw text passed to send, because post_json can produce nothing but well-formed
// JSON. A refusal must carry ok false and an error text as well as the status.
TEST_P(SaveTest, UploadsThatAreNoObjectOrLackMembersAreRefused) {
  const std::string token = register_account("careless@example.org");
  struct Case {
    const char* what;
    std::string body;
    long status;
  };
  // The UTF-8 case is an ordinary literal because a raw string would keep the \xff escapes as
  // plain characters. The nested case is 10,000 brackets, above the 4096-byte save limit but below
  // the 64 KiB body limit, so expecting 400 and not 413 means its form is refused before its size
  // counts.
  const Case cases[] = {
      {"save is a list", R"({"app_slug":"spindrel","save":[1,2]})", 400},
      {"save is a number", R"({"app_slug":"spindrel","save":5})", 400},
      {"save is a text", R"({"app_slug":"spindrel","save":"{}"})", 400},
      {"save is null", R"({"app_slug":"spindrel","save":null})", 400},
      {"save missing", R"({"app_slug":"spindrel"})", 400},
      {"app missing", R"({"save":{}})", 400},
      {"app of another type", R"({"app_slug":1,"save":{}})", 400},
      {"unknown app", R"({"app_slug":"not-a-game","save":{}})", 400},
      {"app that is no slug", R"({"app_slug":"../spindrel","save":{}})", 400},
      {"body is a list", R"([{"app_slug":"spindrel"}])", 400},
      {"broken JSON", R"({"app_slug":"spindrel","save":{)", 400},
      {"invalid UTF-8", "{\"app_slug\":\"spindrel\",\"save\":{\"a\":\"\xff\xfe\"}}", 400},
      {"nested too deep", R"({"app_slug":"spindrel","save":)" + std::string(5000, '[') + std::string(5000, ']') + "}", 400},
      {"empty body", "", 400},
  };
  for (const Case& c : cases) {
    const HttpAnswer answer = client_.send("POST", api("/save"), c.body,
                                           {"Content-Type: application/json", "Authorization: Bearer " + token});
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.json()["ok"], false) << c.what;
    EXPECT_TRUE(answer.json()["error"].is_string()) << c.what;
  }
  // None of the refused uploads may leave anything behind. Reading has the same rule for the app:
  // a missing or unknown app_slug is 400.
  EXPECT_TRUE(download(token)["save"].is_null());
  EXPECT_EQ(client_.get(api("/save"), token).status, 400);
  EXPECT_EQ(client_.get(api("/save?app_slug=other"), token).status, 400);
}

// With its 11 bytes of JSON around the blob, the first save is 5011 bytes: over the save limit,
// yet well within the body limit. The second is 71,680 bytes of blob alone, over the 65,536
// allowed for a body.
TEST_P(SaveTest, SavesAndBodiesPastTheirSizeLimitsAre413) {
  const std::string token = register_account("hoarder@example.org");
  // The test server allows 4096 bytes per save and 64 KiB per body.
  const HttpAnswer too_big_save = upload({{"blob", std::string(5000, 'x')}}, token);
  EXPECT_EQ(too_big_save.status, 413);
  EXPECT_TRUE(too_big_save.json()["error"].is_string());
  const HttpAnswer too_big_body = upload({{"blob", std::string(70 * 1024, 'x')}}, token);
  EXPECT_EQ(too_big_body.status, 413);
  EXPECT_EQ(too_big_body.json()["ok"], false);
  EXPECT_TRUE(too_big_body.json()["error"].is_string());

  // This save is 3011 bytes and fits, which also shows that the two refusals do not block the
  // account.
  EXPECT_EQ(upload({{"blob", std::string(3000, 'x')}}, token).status, 200);
}

// Of 22 uploads the first two fall out, so the list runs newest first from level 22 down to level
// 3. The test clock stands still meanwhile, so that order cannot come from its time alone.
TEST_P(SaveTest, TheNewestTwentySavesAreKeptAndAnOlderOneCanBeRestored) {
  const std::string token = register_account("history@example.org");
  for (int level = 1; level <= 22; ++level) ASSERT_EQ(upload({{"current_level", level}}, token).status, 200);
  EXPECT_EQ(download(token)["save"]["current_level"], 22);

  // The history is read and restored through the running service's own store, and the result is
  // then checked over HTTPS.
  auto& store = service_->store();
  const auto user = store.user_by_email("history@example.org");
  ASSERT_TRUE(user.ok());
  const auto saves = store.list_saves(user.value.id, "spindrel");
  ASSERT_TRUE(saves.ok());
  ASSERT_EQ(saves.value.size(), 20u);
  EXPECT_EQ(json::parse(saves.value.front().data)["current_level"], 22);
  EXPECT_EQ(json::parse(saves.value.back().data)["current_level"], 3);

  // A second device with older progress overwrote the copy; the operator brings back level 22.
  upload({{"current_level", 2}}, token);
  // The list was read before the level 2 upload, so its front is still level 22. That save is now
  // second newest and so still within the twenty kept.
  const auto restored = store.restore_save(user.value.id, "spindrel", saves.value.front().id, kTestNow, 20);
  ASSERT_TRUE(restored.ok());
  EXPECT_EQ(download(token)["save"]["current_level"], 22);
  // The same save id under another app must not be found: an id is valid just together with its
  // app.
  EXPECT_EQ(store.restore_save(user.value.id, "other-game", saves.value.front().id, kTestNow, 20).status,
            wendlass::StoreStatus::not_found);
}

// Runs each test above once per backend. The PostgreSQL runs are skipped in SetUp when no cluster
// URL is set.
INSTANTIATE_TEST_SUITE_P(Backends, SaveTest, testing::Values(Backend::sqlite, Backend::postgres), backend_name);

} // namespace
} // namespace wendlass_test

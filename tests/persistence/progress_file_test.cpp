/*
 * Checks how progress is saved and loaded: the exact bytes written, the values taken from damaged
 * or odd files, what is left after a failed write, and when a save also starts an upload. A test
 * that needs a file writes it first. Then start_only() stops after loading, while boot() goes on
 * into the level. Tests that inject a write fault switch it off again before they save normally.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/files/files.h"
#include "engine/net/http_client.h"
#include "tests/images/images_fixture.h"

namespace {
// Reads in binary so that comparisons see the bytes as stored. A file that cannot be opened gives
// an empty text.
std::string read_real(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
}  // namespace

class ProgressFile : public ImagesFixture {};

TEST_F(ProgressFile, FirstStartWritesTheStartValuesInTheFileFormat) {
  add_packaged_png("default", "a.png");
  boot();
  // The format has its keys in alphabetical order, tabs for indents, an empty list on one line and
  // no line break at the end.
  const std::string expected =
      "{\n"
      "\t\"active_pack_ids\": [\n\t\t\"default\"\n\t],\n"
      "\t\"completed_level_ids\": [],\n"
      "\t\"completed_rack_ids\": [],\n"
      "\t\"current_level\": 1,\n"
      "\t\"debt_balance\": 0,\n"
      "\t\"discovered_image_paths\": [],\n"
      "\t\"highest_level\": 1,\n"
      "\t\"money\": 500,\n"
      "\t\"saved_gallery_paths\": []\n"
      "}";
  EXPECT_EQ(read_real(user("spindrel_save.json")), expected);
}

TEST_F(ProgressFile, RoundTripIsByteForByte) {
  add_packaged_png("default", "a.png");
  boot();
  // All the values set here differ from the start values, so a field that was not saved or not
  // read back would show.
  game->current_level = 4;
  game->highest_level = 9;
  game->money = -30;
  game->debt_balance = 15;
  // This one list is written under two keys, so 3 and 5 appear again below as completed_rack_ids.
  game->completed_level_ids = engine::Json::array({"3", "5"});
  game->discovered_image_paths = {"res://image_packs/default/a.png", "user://server_packs/x/b.png"};
  game->saved_gallery_paths = {"user://server_packs/x/b.png"};
  game->_save_progress();
  const std::string written = read_real(user("spindrel_save.json"));
  const std::string expected =
      "{\n"
      "\t\"active_pack_ids\": [\n\t\t\"default\"\n\t],\n"
      "\t\"completed_level_ids\": [\n\t\t\"3\",\n\t\t\"5\"\n\t],\n"
      "\t\"completed_rack_ids\": [\n\t\t\"3\",\n\t\t\"5\"\n\t],\n"
      "\t\"current_level\": 4,\n"
      "\t\"debt_balance\": 15,\n"
      "\t\"discovered_image_paths\": [\n\t\t\"res://image_packs/default/a.png\",\n"
      "\t\t\"user://server_packs/x/b.png\"\n\t],\n"
      "\t\"highest_level\": 9,\n"
      "\t\"money\": -30,\n"
      "\t\"saved_gallery_paths\": [\n\t\t\"user://server_packs/x/b.png\"\n\t]\n"
      "}";
  EXPECT_EQ(written, expected);

  // A second run reads it back and writes the very same bytes.
  tree.reset();
  game.reset();
  // The loaded values are checked before the first level start has had a chance to change them.
  start_only();
  EXPECT_EQ(game->current_level, 4);
  EXPECT_EQ(game->highest_level, 9);
  EXPECT_EQ(game->money, -30);
  EXPECT_EQ(game->debt_balance, 15);
  // Now the level does start, and saving after it must still give the same bytes.
  frames(1);
  game->_save_progress();
  EXPECT_EQ(read_real(user("spindrel_save.json")), written);
}

// One file text and the values expected after loading it. The name becomes part of the test's
// name, so it must be unique and use only letters, digits and underscores. file is a bare pointer,
// so the text behind it must outlive the case.
struct LoadCase {
  const char* name;
  const char* file;
  std::int64_t current_level, highest_level, money, debt;
  std::vector<std::string> completed;
};

class ProgressLoad : public ImagesFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ProgressLoad, ReadsWithItsFallbacks) {
  const LoadCase& c = GetParam();
  write_progress(c.file);
  start_only();  // reads the file; the first level start has not run yet
  EXPECT_EQ(game->current_level, c.current_level);
  EXPECT_EQ(game->highest_level, c.highest_level);
  EXPECT_EQ(game->money, c.money);
  EXPECT_EQ(game->debt_balance, c.debt);
  // The expected ids are all texts, so a number in the file has to be turned into one to match.
  engine::Json expected = engine::Json::array();
  for (const auto& s : c.completed) expected.push_back(s);
  EXPECT_EQ(game->completed_level_ids, expected);
}

// A valid current_level stands before 100000 brackets that are never closed. The case expects
// level 1, so nothing may be kept from a file that fails to parse, and the depth must not crash
// the parser.
std::string deep_nesting() {
  std::string s = "{\"current_level\": 5, \"x\": ";
  for (int i = 0; i < 100000; ++i) s += "[";
  return s;
}
// Held at namespace scope because its case stores only the pointer from c_str().
const std::string kDeep = deep_nesting();

// The older completed_rack_ids key counts only when completed_level_ids is absent: a null there
// still wins and gives an empty list. Duplicate ids and 0 are dropped. Numbers are cut toward
// zero, so 4.9 is 4 and the id 3.7 is "3". Texts are searched for a number: "3.9" gives 3, "x-12y"
// gives -12 and "none" gives 0, not the default. Other kinds give the default. Huge levels and
// amounts stop at the game's limits, while the id 1e40 stops at the largest 64-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressLoad,
    ::testing::Values(
        LoadCase{"only_rack_ids", R"({"completed_rack_ids": [3, "5", "5", 0]})", 1, 1, 500, 0, {"3", "5"}},
        LoadCase{"level_ids_null_ignores_rack_ids", R"({"completed_level_ids": null, "completed_rack_ids": [2, 4]})",
                 1, 1, 500, 0, {}},
        LoadCase{"level_ids_win_over_rack_ids", R"({"completed_level_ids": ["7"], "completed_rack_ids": [2]})", 1, 1,
                 500, 0, {"7"}},
        LoadCase{"level_zero", R"({"current_level": 0})", 1, 1, 500, 0, {}},
        LoadCase{"level_cut_toward_zero", R"({"current_level": 4.9})", 4, 4, 500, 0, {}},
        LoadCase{"highest_raised_to_current", R"({"current_level": 7, "highest_level": 3})", 7, 7, 500, 0, {}},
        LoadCase{"highest_absent", R"({"current_level": 6})", 6, 6, 500, 0, {}},
        LoadCase{"texts_as_numbers", R"({"current_level": "07", "money": "3.9", "debt_balance": "x-12y"})", 7, 7, 3,
                 -12, {}},
        LoadCase{"text_without_digits", R"({"money": "none", "highest_level": 12})", 1, 12, 0, 0, {}},
        LoadCase{"wrong_kinds_give_defaults", R"({"current_level": true, "money": null, "debt_balance": {},
                  "completed_level_ids": "3", "active_pack_ids": 5})",
                 1, 1, 500, 0, {}},
        LoadCase{"completed_entries_of_other_kinds", R"({"completed_level_ids": [true, null, [3], 3.7, "-2", 1e40]})",
                 1, 1, 500, 0, {"3", "-2", "9223372036854775807"}},
        LoadCase{"huge_numbers_held_at_the_limits",
                 R"({"current_level": 99999999999999999999999, "money": -1e300, "debt_balance": "123456789012345678901234"})",
                 Main::MAX_LEVEL, Main::MAX_LEVEL, -Main::MAX_MONEY, Main::MAX_MONEY, {}},
        LoadCase{"not_an_object", R"([1, 2, 3])", 1, 1, 500, 0, {}},
        LoadCase{"not_json", "{\"current_level\": 5", 1, 1, 500, 0, {}},
        LoadCase{"invalid_utf8", "{\"current_level\": 5, \"x\": \"\xff\xfe\"}", 1, 1, 500, 0, {}},
        LoadCase{"deep_nesting", kDeep.c_str(), 1, 1, 500, 0, {}},
        LoadCase{"empty_file", "", 1, 1, 500, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressFile, AFileAtTheLimitsStillPlaysItsLevelAndSettlesIt) {
  // Arithmetic on values at the limits must stay in range (the sanitizer build checks it).
  write_progress(R"({"current_level": 1e40, "money": 1e40, "debt_balance": -1e40})");
  // A full boot is needed here, as the level has to be built from the held values and not just
  // loaded.
  boot();
  ASSERT_EQ(game->current_level, Main::MAX_LEVEL);
  EXPECT_EQ(game->base_reward, 260 + 12 * Main::MAX_LEVEL);
  EXPECT_FALSE(game->devices.empty());
  game->debt_balance = -Main::MAX_MONEY;
  game->_complete_level();
  // A debt is taken off the money, so a negative one adds to it: the limit plus the reward, minus
  // a debt of minus the limit.
  EXPECT_EQ(game->money, Main::MAX_MONEY + game->base_reward + Main::MAX_MONEY);
  // Completing the last level goes one past MAX_LEVEL, so that limit holds for a loaded file but
  // not for this step.
  EXPECT_EQ(game->highest_level, Main::MAX_LEVEL + 1);
}

TEST_F(ProgressFile, NoFileKeepsTheStartValues) {
  start_only();
  EXPECT_EQ(game->current_level, 1);
  EXPECT_EQ(game->highest_level, 1);
  EXPECT_EQ(game->money, Main::CASH_START);
  EXPECT_TRUE(game->saved_active_pack_ids.empty());
  EXPECT_TRUE(game->completed_level_ids.empty());
}

TEST_F(ProgressFile, UnreadableFileKeepsTheStartValues) {
  std::filesystem::create_directories(user("spindrel_save.json"));  // a folder where the file belongs
  // The read fails, and the start values stand just as they do with no file at all.
  start_only();
  EXPECT_EQ(game->current_level, 1);
  EXPECT_EQ(game->money, Main::CASH_START);
}

TEST_F(ProgressFile, SavedPackIdsAreCleanedAndDeduplicated) {
  write_progress(R"({"active_pack_ids": ["Starter_Ocean", "starter-ocean", "   ", "Default", 5]})");
  start_only();
  // Ids are put in lower case with dashes before they are compared, so "Starter_Ocean" and
  // "starter-ocean" are one. The blank entry is dropped, the number 5 becomes "5", and the order
  // of first appearance is kept.
  EXPECT_EQ(game->saved_active_pack_ids, (std::vector<std::string>{"starter-ocean", "default", "5"}));
}

TEST_F(ProgressFile, PictureListsAreTakenAsTheyStand) {
  write_progress(R"({"discovered_image_paths": ["res://a.png", "res://a.png"], "saved_gallery_paths": "res://a.png"})");
  start_only();
  // Unlike pack ids, a repeated path stays twice. A single text where a list belongs gives an
  // empty list and is not wrapped into one.
  EXPECT_EQ(game->discovered_image_paths, (std::vector<std::string>{"res://a.png", "res://a.png"}));
  EXPECT_TRUE(game->saved_gallery_paths.empty());
}

TEST_F(ProgressFile, CloudNumbersInTheCompletedListAreWrittenAsHeld) {
  add_packaged_png("default", "a.png");
  boot();
  // Loading a file would turn 3 into "3", but a list set while the game runs may mix kinds, and
  // saving keeps them apart.
  game->completed_level_ids = engine::Json::array({3, "5"});
  game->_save_progress();
  engine::Json data = engine::parse_json(read_real(user("spindrel_save.json")));
  EXPECT_EQ(data["completed_level_ids"], engine::Json::array({3, "5"}));
  EXPECT_EQ(data["completed_rack_ids"], data["completed_level_ids"]);
  // The same nine keys as in the first-start file, with nothing added.
  EXPECT_EQ(data.size(), 9u);
}

TEST_F(ProgressFile, AWriteThatFailsHalfWayLeavesThePreviousFileWhole) {
  add_packaged_png("default", "a.png");
  boot();
  const std::string before = read_real(user("spindrel_save.json"));
  game->money = 12345;
  // Fifty paths make the new file far longer than the fault's limit of 40, so the write breaks off
  // partway and not at its start or end.
  game->discovered_image_paths.assign(50, "res://image_packs/default/a.png");
  engine::files::testing::fail_writes_after(40);
  game->_save_progress();
  // -1 turns the fault off. It has to come before the later save, which would otherwise fail as
  // well.
  engine::files::testing::fail_writes_after(-1);
  EXPECT_EQ(read_real(user("spindrel_save.json")), before);
  // Nothing half-written is left beside it either.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(data_dir())) {
    // The service client's device id file is written at start-up, before the fault.
    if (e.path().filename() == "wendlass_device_id.txt") continue;
    files += e.is_regular_file() ? 1 : 0;
  }
  // Only the save file may be counted; a temporary file left behind would make two.
  EXPECT_EQ(files, 1);

  // The next write goes through.
  game->_save_progress();
  // The failed save did not undo the value in memory, so the next one carries it to disk.
  EXPECT_NE(read_real(user("spindrel_save.json")).find("12345"), std::string::npos);
}

TEST_F(ProgressFile, AWriteUploadsOnlyWhenSignedInAndTheChannelIsFree) {
  add_packaged_png("default", "a.png");
  boot();
  // A fresh channel with nothing in flight; what it sends stays on the fixture's silent port.
  game->wl_http = std::make_shared<engine::HttpClient>();
  struct Case {
    const char* token;
    const char* pending_before;
    std::int64_t money;
    const char* pending_after;
  };
  // The pending name is set by hand to act as a running request. The uploading case stands last
  // because it leaves a real request on the channel.
  const Case cases[] = {
      {"", "", 101, ""},                      // signed out: never an upload
      {"tok", "library", 102, "library"},     // a request runs: the file is written, no upload
      {"tok", "", 103, "save_post"},          // signed in, channel free: the cloud copy follows
  };
  for (const Case& c : cases) {
    game->wl_token = c.token;
    game->wl_pending_request = c.pending_before;
    game->money = c.money;
    game->_save_progress();
    engine::Json data = engine::parse_json(read_real(user("spindrel_save.json")));
    // The money differs in each round, so a file left from the round before cannot pass.
    EXPECT_EQ(data["money"], c.money) << c.money;
    EXPECT_EQ(game->wl_pending_request, c.pending_after) << c.money;
  }
}

TEST_F(ProgressFile, AnUnwritableFileIsSkippedWithoutAnUpload) {
  add_packaged_png("default", "a.png");
  boot();
  game->wl_http = std::make_shared<engine::HttpClient>();
  // Signed in with a free channel, a save would normally upload, so the failed write is the one
  // thing left to hold it back.
  game->wl_token = "tok";
  game->wl_pending_request.clear();
  const std::string before = read_real(user("spindrel_save.json"));
  game->money = 4242;
  // With a limit of 0 the write fails at once, unlike the partial write tested above.
  engine::files::testing::fail_writes_after(0);
  game->_save_progress();
  engine::files::testing::fail_writes_after(-1);
  EXPECT_EQ(read_real(user("spindrel_save.json")), before);
  EXPECT_EQ(game->wl_pending_request, "");
  // The game keeps the new amount although neither the file nor the cloud has it.
  EXPECT_EQ(game->money, 4242);
}

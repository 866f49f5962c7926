// The driver run as a program, headless: how a broken script stops, that a
// headless run refuses screenshots, the documented keys of the dump, and how
// it copes with a missing font or a machine without OpenGL.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/json.h"
#include "tests/tools/child_process.h"

namespace {

namespace fs = std::filesystem;
using tools_test::ChildEnv;
using tools_test::ChildResult;

// The driver's path in the build folder, joined to the build directory macro at compile time, so
// the tests do not depend on the working directory.
const std::string kShot = SPINDREL_BINARY_DIR "/tools/shot/spindrel-shot";

// Each test gets its own folder for the script, the files it writes and the driver's user data, so
// no run sees what another one saved.
class ShotDriver : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = tools_test::fresh_temp_dir("shot-driver"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (fs::path(dir_) / name).string(); }
  // Runs the driver on `script` (the data folder is this test's own).
  ChildResult run(const std::string& script, const ChildEnv& env = {}) {
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the driver starts.
    std::ofstream(path("script.txt")) << script;
    ChildEnv e = env;
    // Added last, so it wins over an XDG_DATA_HOME in the caller's environment: run_child applies
    // the entries in order and overwrites.
    e.set.emplace_back("XDG_DATA_HOME", path("xdg"));
    return tools_test::run_child({kShot, path("script.txt")}, e, 60);
  }
  std::string dir_;
};

// Counts newline characters, so a count of 1 means exactly one terminated line.
int line_count(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(ShotDriver, ABadLineStopsTheRunWithItsNumber) {
  struct Case {
    const char* script;
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"headless\n\n# a comment\nsize 320 200\nwobble 3\nframes 1\n", "line 5", "unknown command 'wobble'"},
      {"headless\nframes lots\n", "line 2", "usage: frames"},
      {"headless\nsize 320\n", "line 2", "usage: size"},
      {"headless\nframes 1\nlevel 3\n", "line 3", "before the first command"},
      {"size 320 200\nheadless\n", "line 2", "headless must be the first line"},
      {"headless\nframes 1\ntap-port 999\n", "line 3", "no port 999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ChildResult r = run(c.script);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // One line also proves that the run stopped there, with no further complaints from later
    // lines.
    EXPECT_EQ(line_count(r.err), 1) << r.err;
  }
}

TEST_F(ShotDriver, HeadlessRunRefusesAScreenshot) {
  ChildResult r = run("headless\nframes 1\nshot " + path("frame.png") + "\ndump " + path("after.json") + "\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("headless"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(path("frame.png")));
  EXPECT_FALSE(fs::exists(path("after.json"))) << "the run goes on after a refused line";
}

// The assertion leaves only this helper, so the calling test goes on; a missing key is reported by
// name and the remaining keys are still checked.
void expect_keys(const engine::Json& object, std::initializer_list<const char*> keys, const std::string& where) {
  ASSERT_TRUE(object.is_object()) << where;
  for (const char* k : keys) EXPECT_TRUE(object.contains(k)) << where << " lacks " << k;
}

// A missing file reads as empty text, and callers check is_discarded() before they use the result.
engine::Json read_json(const std::string& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return engine::parse_json(s.str());
}

TEST_F(ShotDriver, DumpWritesEveryDocumentedKey) {
  ChildResult r = run("headless\nsize 1280 720\nframes 2\ndump " + path("state.json") + "\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  engine::Json d = read_json(path("state.json"));
  ASSERT_FALSE(d.is_discarded());
  expect_keys(d,
              {"current_level", "highest_level", "money", "debt_balance", "level_penalty", "base_reward",
               "level_completed", "target_device_id", "selected_cable_id", "highlighted_port_ids",
               "completed_level_ids", "devices", "ports", "cables", "rack", "ui", "scene"},
              "dump");
  // The counts are those of the first level's rack and must change with it. They are assertions
  // because the loops below would pass without checking anything on empty lists.
  ASSERT_EQ(d["devices"].size(), 5u);
  ASSERT_EQ(d["ports"].size(), 24u);
  ASSERT_EQ(d["cables"].size(), 4u);
  for (const auto& dev : d["devices"])
    expect_keys(dev, {"id", "name", "kind", "pos", "size", "port_ids", "is_faulty", "removed"}, "device");
  for (const auto& port : d["ports"]) {
    expect_keys(port, {"id", "device_id", "name", "kind", "local_pos", "world_pos", "connected_cable_id", "screen"},
                "port");
    // The rack faces the camera: every port is in front of it.
    ASSERT_TRUE(port["screen"].is_array());
    EXPECT_EQ(port["screen"].size(), 2u);
  }
  for (const auto& cable : d["cables"]) {
    expect_keys(cable, {"id", "a_port_id", "b_port_id", "kind", "color_value", "selected"}, "cable");
    // Four numbers, one for each colour component.
    EXPECT_EQ(cable["color_value"].size(), 4u);
  }
  expect_keys(d["rack"], {"position", "rotation_degrees", "scale", "visible"}, "rack");
  expect_keys(d["ui"],
              {"title", "money", "instruction", "message", "message_visible", "complete_panel_visible",
               "complete_title", "complete_body"},
              "ui");
  expect_keys(d["scene"], {"name", "children"}, "scene");
  // These values pin the start of a fresh game: the new data folder holds no saved progress, so
  // level 1 comes up with its own target and instruction.
  EXPECT_EQ(d["current_level"], 1);
  EXPECT_EQ(d["target_device_id"], 4);
  EXPECT_EQ(d["ui"]["message"], "Find the blinking red device. Reroute its cables, then pull it out.");
}

// No font: the game plays on without text and says so once.
TEST_F(ShotDriver, MissingFontIsReportedOnceAndTheGameRuns) {
  // The folder exists but is empty, so the resource lookup has a valid place to search and finds
  // no font there.
  fs::create_directories(path("no-resources"));
  ChildEnv env;
  env.set.emplace_back("SPINDREL_RESOURCE_DIR", path("no-resources"));
  // Three frames come before the tap and one after it, so the tap is handled before the state is
  // dumped.
  ChildResult r = run("headless\nframes 3\ntap-cable 0\nframes 1\ndump " + path("state.json") + "\n", env);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(line_count(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("font"), std::string::npos) << r.err;
  engine::Json d = read_json(path("state.json"));
  ASSERT_FALSE(d.is_discarded());
  // 0 is a real cable id here, the one that was tapped, and not a sign for "nothing selected".
  EXPECT_EQ(d["selected_cable_id"], 0) << "taps still reach the rack";
}

// A machine where no GL context can be made (SDL's dummy video driver has
// none): a clear line, a non-zero exit, and no hanging on.
TEST_F(ShotDriver, NoOpenGlContextStopsWithAReason) {
  ChildEnv env;
  env.set.emplace_back("SDL_VIDEODRIVER", "dummy");
  ChildResult r = run("size 320 200\nframes 1\n", env);
  EXPECT_FALSE(r.timed_out);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.err.find("no OpenGL 3.3 or OpenGL ES 3.0 context could be created"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

// Starts the game itself instead of the driver, so there is no script and no line number to
// report. It sets the data folder by hand because it does not go through run().
TEST_F(ShotDriver, GameWithoutOpenGlExitsWithOneLine) {
  ChildEnv env;
  env.set.emplace_back("SDL_VIDEODRIVER", "dummy");
  env.set.emplace_back("XDG_DATA_HOME", path("xdg"));
  ChildResult r = tools_test::run_child({SPINDREL_BINARY_DIR "/src/spindrel"}, env, 30);
  EXPECT_FALSE(r.timed_out) << "the game must not wait for a window it cannot have";
  // Exactly 1, which tells an orderly exit from a crash or a failed start: run_child reports those
  // as -1 and 127.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(line_count(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("OpenGL"), std::string::npos) << r.err;
}

}  // namespace

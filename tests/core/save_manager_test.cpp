/*
 * Saves and loads JSON files in a temporary folder to pin down the exact text written, the empty
 * object returned for unusable input, and the false result when the target cannot be replaced.
 */
#include "src/core/save_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/files/files.h"

namespace {
// Each test gets a folder with a random suffix, so runs side by side do not touch each other's
// files, and the folder is removed afterwards.
class SaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = (std::filesystem::temp_directory_path() / ("spindrel-savemanager-" + std::to_string(rd()))).string();
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};
}  // namespace

TEST_F(SaveManagerTest, WritesTabIndentedSortedAndReadsBack) {
  std::string path = dir_ + "/data.json";
  // The keys are given as b, then a, while the expected text has a first, which shows the sorting.
  engine::Json data = {{"b", std::int64_t{2}}, {"a", engine::Json::array({"x"})}};
  ASSERT_TRUE(SaveManager::save_json(path, data));
  std::ifstream f(path);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{\n\t\"a\": [\n\t\t\"x\"\n\t],\n\t\"b\": 2\n}");
  EXPECT_EQ(SaveManager::load_json(path), data);
}

TEST_F(SaveManagerTest, AnythingButAnObjectReadsAsEmpty) {
  // Valid JSON that is not an object, broken JSON and an empty file all have to load as an empty
  // object.
  const char* texts[] = {"[1,2]", "17", "{broken", ""};
  for (const char* text : texts) {
    std::string path = dir_ + "/x.json";
    std::ofstream(path) << text;
    EXPECT_EQ(SaveManager::load_json(path), engine::Json::object()) << text;
  }
  EXPECT_EQ(SaveManager::load_json(dir_ + "/missing.json"), engine::Json::object());
}

TEST_F(SaveManagerTest, AnUnwritableTargetIsSkipped) {
  std::string path = dir_ + "/folder";
  std::filesystem::create_directories(path + "/inside");  // a non-empty folder cannot be replaced
  EXPECT_FALSE(SaveManager::save_json(path, engine::Json::object()));
  // The failed save must leave the existing folder in place.
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

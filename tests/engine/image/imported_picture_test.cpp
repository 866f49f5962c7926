/*
 * Decodes a small vector picture through a temporary resource folder. One test checks the size it
 * is rasterised to, the other that an imported PNG takes its place for resource paths but not for
 * plain file paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/files/files.h"
#include "engine/image/decode.h"
#include "engine/image/encode.h"

namespace {

namespace fs = std::filesystem;

class ImportedPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("spindrel-import-" + std::to_string(rd()));
    fs::create_directories(dir_ / "pics");
    // The resource folder is shared by the whole process, so the previous one is kept here and put
    // back in TearDown.
    previous_ = engine::files::resource_dir();
    engine::files::set_resource_dir(dir_.string());
    // A portrait vector picture, 10 wide and 20 high, all red.
    std::ofstream(dir_ / "pics" / "tall.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\" viewBox=\"0 0 10 20\">"
           "<rect x=\"0\" y=\"0\" width=\"10\" height=\"20\" fill=\"#ff0000\"/></svg>";
  }
  void TearDown() override {
    engine::files::set_resource_dir(previous_);
    // With an error code the removal reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  std::string previous_;
};

TEST_F(ImportedPicture, APortraitVectorPictureIsRasterisedOnceWithItsLongerSideAtTheLimit) {
  // The height of 20 is scaled to the limit of 100, a factor of 5, so the width of 10 becomes 50.
  auto tex = engine::decode_image_file("res://pics/tall.svg", 100);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->height(), 100);
  EXPECT_EQ(tex->width(), 50);
  EXPECT_GT(tex->pixels()[0], 200);  // red
}

TEST_F(ImportedPicture, ThePackagedImportWinsOverTheVectorFile) {
  std::vector<std::uint8_t> blue(3 * 3 * 4);
  // Sets blue and alpha of each four-byte pixel; red and green keep the zero they were created
  // with.
  for (std::size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  engine::Texture imported(3, 3, blue);
  ASSERT_EQ(engine::imported_picture_path("res://pics/tall.svg"), "res://imported/pics/tall.svg.png");
  fs::create_directories(dir_ / "imported" / "pics");
  ASSERT_TRUE(engine::write_png(imported, "res://imported/pics/tall.svg.png"));

  auto tex = engine::decode_image_file("res://pics/tall.svg");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 3);
  EXPECT_EQ(tex->pixels()[2], 255);  // blue, as imported
  // The texture still names the picture that was asked for, not the PNG it was read from.
  EXPECT_EQ(tex->source_path, "res://pics/tall.svg");
  // A vector picture outside the packaged resources is always rasterised.
  auto plain = engine::decode_image_file((dir_ / "pics" / "tall.svg").string());
  ASSERT_NE(plain, nullptr);
  // The drawing is twice as high as wide, so a square 3 by 3 import would fail here.
  EXPECT_EQ(plain->width() * 2, plain->height());
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/image/decode.h"
#include "tests/images/images_fixture.h"

// Several pictures decoded side by side come back in their own slots, each
// exactly as a decode on its own gives it.
class DecodeBatch : public ImagesFixture {
 protected:
  // Every format, several times over (more files than worker threads on most
  // machines), with a missing and a broken file among them.
  std::vector<std::string> mixed_paths() {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    test_pictures::write_text(user("pics/broken.png"), "not a picture");
    for (int i = 0; i < 6; ++i) {
      std::string n = std::to_string(i);
      // Sizes differ per copy, so a picture in the wrong slot shows.
      test_pictures::write_png(user("pics/" + n + ".png"), 40 + 4 * i, 30 + 3 * i);
      test_pictures::write_bmp(user("pics/" + n + ".bmp"), 16 + 4 * i, 12 + 3 * i);
      fs::copy_file(test_pictures::fixture_path("split.jpg"), user("pics/" + n + ".jpg"));
      fs::copy_file(test_pictures::fixture_path("split.jpg"), user("pics/" + n + ".JPEG"));
      fs::copy_file(test_pictures::fixture_path("split.webp"), user("pics/" + n + ".webp"));
      fs::copy_file(test_pictures::fixture_path("split.svg"), user("pics/" + n + ".svg"));
      for (const char* ext : {".png", ".bmp", ".jpg", ".JPEG", ".webp", ".svg"})
        paths.push_back("user://pics/" + n + ext);
      if (i == 2) paths.push_back("user://pics/missing.png");
      if (i == 4) paths.push_back("user://pics/broken.png");
    }
    return paths;
  }
};

TEST_F(DecodeBatch, EverySlotHoldsItsOwnPictureAsASingleDecodeGivesIt) {
  boot();
  const std::vector<std::string> paths = mixed_paths();
  for (int max_side : {0, 24}) {
    auto batch = engine::decode_images(paths, max_side);
    ASSERT_EQ(batch.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      auto single = engine::decode_image_file(paths[i], max_side);
      if (!single) {
        EXPECT_EQ(batch[i], nullptr) << paths[i];
        continue;
      }
      ASSERT_NE(batch[i], nullptr) << paths[i] << " at " << max_side;
      EXPECT_EQ(batch[i]->width(), single->width()) << paths[i];
      EXPECT_EQ(batch[i]->height(), single->height()) << paths[i];
      EXPECT_TRUE(batch[i]->pixels() == single->pixels()) << paths[i] << " at " << max_side;
      EXPECT_EQ(batch[i]->source_path, paths[i]);
    }
  }
  // The two bad files are the only empty slots.
  auto batch = engine::decode_images(paths, 0);
  EXPECT_EQ(std::count(batch.begin(), batch.end(), nullptr), 2);
  EXPECT_TRUE(engine::decode_images({}, 0).empty());
}

TEST_F(DecodeBatch, GalleryRowsShowTheirOwnThumbnails) {
  // Saved pictures of distinct sizes; each row's picture must be its own.
  std::string list;
  for (int i = 0; i < 12; ++i) {
    std::string name = "p" + std::to_string(i) + ".png";
    add_downloaded_png("mine", name, 20 + i, 10);
    list += std::string(list.empty() ? "" : ", ") + "\"user://server_packs/mine/" + name + "\"";
  }
  write_progress("{\"saved_gallery_paths\": [" + list + "]}");
  boot();
  ASSERT_TRUE(press("Gallery"));
  frames(1);
  std::vector<int> widths;
  for (const auto& row : game->content_menu_vbox->children()) {
    std::vector<const engine::Node*> stack{row.get()};
    while (!stack.empty()) {
      const engine::Node* n = stack.back();
      stack.pop_back();
      if (auto* t = dynamic_cast<const engine::TextureRect*>(n); t && t->texture) widths.push_back(t->texture->width());
      for (const auto& c : n->children()) stack.push_back(c.get());
    }
  }
  std::vector<int> expected;
  for (int i = 0; i < 12; ++i) expected.push_back(20 + i);
  EXPECT_EQ(widths, expected);
}

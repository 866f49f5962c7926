#pragma once
// The whole game headless, with packaged packs of our own making: a fresh
// resource folder whose "image_packs" the test fills before booting.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/files.h"
#include "tests/images/picture_files.h"
#include "tests/support/game_fixture.h"

class ImagesFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    namespace fs = std::filesystem;
    res_dir_ = data_dir() + "-res";
    fs::create_directories(res_dir_ + "/image_packs");
    std::error_code ec;
    fs::create_directory_symlink(SPINDREL_BINARY_DIR "/resources/fonts", res_dir_ + "/fonts", ec);
    engine::files::set_resource_dir(res_dir_);
  }
  void TearDown() override {
    GameFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(res_dir_, ec);
    engine::files::set_resource_dir(SPINDREL_BINARY_DIR "/resources");
  }

  // Real path of a packaged file, e.g. packaged("image_packs/default/a.png").
  std::string packaged(const std::string& rel) const { return res_dir_ + "/" + rel; }
  // Real path of a per-user file.
  std::string user(const std::string& rel) const { return data_dir() + "/" + rel; }

  // Packaged pictures (tiny PNGs) under image_packs/<pack>/.
  void add_packaged_png(const std::string& pack, const std::string& name, int w = 8, int h = 6) {
    test_pictures::write_png(packaged("image_packs/" + pack + "/" + name), w, h);
  }
  void add_downloaded_png(const std::string& pack, const std::string& name, int w = 8, int h = 6) {
    test_pictures::write_png(user("server_packs/" + pack + "/" + name), w, h);
  }
  void write_progress(const std::string& text) { test_pictures::write_text(user("spindrel_save.json"), text); }
  std::string message() const { return game->message_label ? game->message_label->text : std::string(); }
  bool message_visible() const { return game->message_label && game->message_label->visible; }

  static bool inside(const engine::Node* n, const engine::Node* ancestor) {
    for (; n; n = n->parent())
      if (n == ancestor) return true;
    return false;
  }
  // Texts of the visible labels and buttons of the content menu's rows, top to bottom.
  std::vector<std::string> row_texts() {
    std::vector<std::string> out;
    std::vector<engine::Control*> controls;
    tree->visible_controls(controls);
    for (auto* c : controls) {
      if (!inside(c, game->content_menu_vbox.get())) continue;
      if (auto* l = dynamic_cast<engine::Label*>(c)) out.push_back(l->text);
      if (auto* b = dynamic_cast<engine::Button*>(c)) out.push_back(b->text);
    }
    return out;
  }

 private:
  std::string res_dir_;
};
